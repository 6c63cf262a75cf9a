'use strict';
// Screenshots and raw picture and sound data reaching the application.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { execFileSync } = require('node:child_process');
const { eventually, fixture } = require('./support');
const { core, NOTIFY, createPlayer, fileModel, openSurface } = require('./player_support');

const WIDTH = 160;
const HEIGHT = 120;
// The flat fixture's 0x3366CC, and as BT.601 studio-range Y, U, V.
const RGB = [0x33, 0x66, 0xcc];
const YUV = [100, 180, 98];
const TOLERANCE = 12;

function near(got, want, what) {
  for (let i = 0; i < want.length; i++) {
    assert.ok(Math.abs(got[i] - want[i]) <= TOLERANCE, `${what}: ${Array.from(got)} against ${want}`);
  }
}

// A JPEG decoded by Debian's ffmpeg CLI into RGB rows, top first.
function decodeJpeg(jpeg) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zm-shot-'));
  try {
    const file = path.join(dir, 'shot.jpg');
    fs.writeFileSync(file, jpeg);
    const env = { ...process.env };
    delete env.LD_PRELOAD;
    delete env.LD_LIBRARY_PATH;
    return execFileSync('/usr/bin/ffmpeg', ['-nostdin', '-loglevel', 'error', '-i', file,
      '-f', 'rawvideo', '-pix_fmt', 'rgb24', '-'], { env, maxBuffer: 64 << 20 });
  } finally {
    fs.rmSync(dir, { recursive: true, force: true });
  }
}

// Holds the flat fixture's first frame in a window of the picture's size.
async function holdFirstFrame(surface, before = () => {}) {
  const p = createPlayer();
  assert.strictEqual(core.native_player_surface_id(p.handle, surface.id), true);
  assert.strictEqual(core.native_player_surface_size(p.handle, WIDTH, HEIGHT), true);
  core.native_player_set_start_action(p.handle, 1);
  before(p);
  core.native_player_play(p.handle, fileModel(fixture('player_color_av_2s.mp4'), { urlType: 0 }), 0, false);
  await p.reach(6);
  return p;
}

test('a screenshot comes as a JPEG of the picture on screen at the reported size', async () => {
  const surface = await openSurface(WIDTH, HEIGHT);
  try {
    const p = await holdFirstFrame(surface);
    assert.strictEqual(core.native_player_shoot_video(p.handle), true);
    await eventually(() => p.of(NOTIFY.SHOT).length === 1, 20000, 'the screenshot');
    const [jpeg, width, height, format] = p.of(NOTIFY.SHOT)[0];
    assert.deepStrictEqual([width, height, format], [WIDTH, HEIGHT, 1]);
    assert.ok(jpeg instanceof Uint8Array);
    const rgb = decodeJpeg(jpeg);
    assert.strictEqual(rgb.length, width * height * 3, 'decodes at the reported size');
    for (const [x, y] of [[2, 2], [width / 2, height / 2], [width - 3, height - 3]]) {
      const at = (y * width + x) * 3;
      near(rgb.subarray(at, at + 3), RGB, `pixel ${x},${y}`);
    }
    core.native_player_resume_render(p.handle);
    await p.reach(7);
    await p.finish();
    assert.strictEqual(p.of(NOTIFY.SHOT).length, 1, 'one request, one screenshot');
    assert.strictEqual(p.of(NOTIFY.SHOT_FAILED).length, 0);
  } finally {
    await surface.close();
  }
});

test('raw picture data comes in each asked layout at the frame\'s size', async () => {
  const pixels = WIDTH * HEIGHT;
  const centre = (HEIGHT / 2) * WIDTH + WIDTH / 2;
  const chroma = (HEIGHT / 4) * WIDTH + WIDTH / 2;
  const cases = [
    { name: 'I420', type: 1, bytes: pixels * 3 / 2, check: (d) => near([d[centre], d[pixels + chroma / 2], d[pixels * 5 / 4 + chroma / 2]], YUV, 'Y U V') },
    { name: 'NV21', type: 2, bytes: pixels * 3 / 2, check: (d) => near([d[centre], d[pixels + chroma + 1], d[pixels + chroma]], YUV, 'Y U V') },
    { name: 'RGBA', type: 3, bytes: pixels * 4, check: (d) => near(d.subarray(centre * 4, centre * 4 + 3), RGB, 'RGB') },
  ];
  const surface = await openSurface(WIDTH, HEIGHT);
  try {
    for (const c of cases) {
      const p = await holdFirstFrame(surface, (q) => {
        assert.strictEqual(core.native_player_set_video_data_callback_type(q.handle, c.type), true);
        assert.strictEqual(core.native_player_set_video_data_callback_enable(q.handle, true), true);
      });
      core.native_player_resume_render(p.handle);
      await eventually(() => p.of(NOTIFY.VIDEO_DATA).length >= 3, 20000, `${c.name} frames`);
      await p.finish();
      for (const [width, height, type, data] of p.of(NOTIFY.VIDEO_DATA)) {
        assert.deepStrictEqual([width, height, type, data.length], [WIDTH, HEIGHT, c.type, c.bytes], c.name);
      }
      c.check(p.of(NOTIFY.VIDEO_DATA).at(-1)[3]);
    }
  } finally {
    await surface.close();
  }
});

// The tone's frequency from the sign changes of the first of two channels.
function toneHz(samples, sampleRate) {
  let changes = 0;
  for (let i = 2; i < samples.length; i += 2) changes += (samples[i] >= 0) !== (samples[i - 2] >= 0);
  return changes / 2 / (samples.length / 2 / sampleRate);
}

test('raw sound comes as the fixture\'s tone, 16-bit stereo, only while the callback is on', async () => {
  for (const enabled of [true, false]) {
    const p = createPlayer();
    assert.strictEqual(core.native_player_set_audio_data_callback_enable(p.handle, enabled), true);
    core.native_player_play(p.handle, fileModel(fixture('player_audio_2s.m4a')), 0, false);
    await p.reach(7);
    await p.finish();
    const blocks = p.of(NOTIFY.AUDIO_DATA);
    if (!enabled) {
      assert.strictEqual(blocks.length, 0);
      continue;
    }
    assert.ok(blocks.length > 0);
    const [sampleRate] = blocks[0];
    const parts = [];
    for (const [rate, isS16, channels, isStereo, data] of blocks) {
      assert.deepStrictEqual([rate, isS16, channels, isStereo], [sampleRate, 1, 2, 1]);
      assert.ok(data instanceof Uint8Array && data.length % 4 === 0);
      parts.push(data);
    }
    const all = new Uint8Array(parts.reduce((n, part) => n + part.length, 0));
    let at = 0;
    for (const part of parts) { all.set(part, at); at += part.length; }
    const samples = new Int16Array(all.buffer);
    const seconds = samples.length / 2 / sampleRate;
    assert.ok(Math.abs(seconds - 2) < 0.2, `${seconds} s of sound`);
    const hz = toneHz(samples, sampleRate);
    assert.ok(Math.abs(hz - 440) < 10, `${hz} Hz`);
  }
});
