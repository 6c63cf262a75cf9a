'use strict';
// The player's window from JS: surface ids of X windows made by the
// zm_surface tool, the view size, ratio and colour filter; what is drawn is
// read back from the windows.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const readline = require('node:readline');
const { spawn } = require('node:child_process');
const { buildDir, fixture } = require('./support');
const { core, createPlayer, fileModel } = require('./player_support');

const WIDTH = 160;
const HEIGHT = 120;
// The flat fixtures' colour, 0x3366CC, after YUV and back.
const COLOR = [0x33, 0x66, 0xcc];

// A window of the tool: its surface id, and the colour at a point.
async function openSurface() {
  const child = spawn(path.join(buildDir, 'tools', 'zm_surface'), [String(WIDTH), String(HEIGHT)], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const lines = readline.createInterface({ input: child.stdout });
  const waiting = [];
  lines.on('line', (line) => waiting.shift()(line));
  const next = () => new Promise((resolve) => waiting.push(resolve));
  const id = BigInt(await next());
  return {
    id,
    async pixel(x = WIDTH / 2, y = HEIGHT / 2) {
      const answer = next();
      child.stdin.write(`pixel ${x} ${y}\n`);
      const value = parseInt(await answer, 16);
      return [(value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff];
    },
    async shows(color) {
      const end = Date.now() + 20000;
      for (;;) {
        const got = await this.pixel();
        if (got.every((c, i) => Math.abs(c - color[i]) <= 16)) return true;
        if (Date.now() > end) return false;
        await new Promise((r) => setTimeout(r, 20));
      }
    },
    close() {
      child.stdin.end();
      return new Promise((resolve) => child.on('exit', resolve));
    },
  };
}

test('the picture follows the surface from one window to another; no window or a bogus one plays on', async () => {
  const first = await openSurface();
  const second = await openSurface();
  const p = createPlayer();
  assert.strictEqual(core.native_player_surface_id(p.handle, first.id), true);
  assert.strictEqual(core.native_player_surface_size(p.handle, WIDTH, HEIGHT), true);
  assert.strictEqual(core.native_player_play(p.handle,
    fileModel(fixture('player_video_outlasts_audio.mp4'), { urlType: 0 }), 0, false), true);
  await p.reach(4);
  assert.ok(await first.shows(COLOR), `first window: ${await first.pixel()}`);
  assert.strictEqual(core.native_player_surface_id(p.handle, second.id), true);
  assert.ok(await second.shows(COLOR), `second window: ${await second.pixel()}`);
  // No window: 0n, 0, and Numbers that name no id exactly.
  for (const none of [0n, 0, -1, 1.5, 2 ** 53 + 2, 'a string', (1n << 64n) + second.id]) {
    assert.strictEqual(core.native_player_surface_id(p.handle, none), true, `${none}`);
  }
  // An id that names no window behaves like none.
  assert.strictEqual(core.native_player_surface_id(p.handle, 0x1ffffff0n), true);
  await p.reach(7);
  assert.deepStrictEqual(p.states, [1, 2, 4, 7]);
  await p.finish();
  await first.close();
  await second.close();
});

test('the view size refuses sizes below 1; ratio and colour filter are taken in every state', async () => {
  const p = createPlayer();
  await p.reach(1);
  for (const [width, height] of [[0, 720], [1280, 0], [-5, 5]]) {
    assert.strictEqual(core.native_player_surface_size(p.handle, width, height), false, `${width}x${height}`);
  }
  assert.strictEqual(core.native_player_surface_size(p.handle, 1280, 720), true);
  for (const ratio of [1, 2, 3, 4, 5, 99]) assert.strictEqual(core.native_player_set_render_ratio(p.handle, ratio), true);
  for (const type of [0, 1, 2, 3, 7]) assert.strictEqual(core.native_player_set_blind_type(p.handle, type), true);
  await p.finish();
  assert.deepStrictEqual(p.states, [1, 13, 11]);
});

test('a colour filter changes what is on screen', async () => {
  const window = await openSurface();
  const p = createPlayer();
  core.native_player_surface_id(p.handle, window.id);
  core.native_player_surface_size(p.handle, WIDTH, HEIGHT);
  core.native_player_play(p.handle, fileModel(fixture('player_video_outlasts_audio.mp4'), { urlType: 0 }), 0, false);
  await p.reach(4);
  assert.ok(await window.shows(COLOR));
  core.native_player_set_blind_type(p.handle, 1);
  const end = Date.now() + 20000;
  let changed = false;
  while (!changed && Date.now() < end) {
    const got = await window.pixel();
    changed = got.some((c, i) => Math.abs(c - COLOR[i]) > 24);
    if (!changed) await new Promise((r) => setTimeout(r, 20));
  }
  assert.ok(changed, `${await window.pixel()}`);
  await p.finish();
  await window.close();
});
