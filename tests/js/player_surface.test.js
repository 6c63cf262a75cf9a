'use strict';
// The player's window from JS: surface ids of X windows made by the
// zm_surface tool, the view size, ratio and colour filter; what is drawn is
// read back from the windows.
const test = require('node:test');
const assert = require('node:assert');
const { fixture } = require('./support');
const { core, createPlayer, fileModel, openSurface } = require('./player_support');

const WIDTH = 160;
const HEIGHT = 120;
// The flat fixtures' colour, 0x3366CC, after YUV and back.
const COLOR = [0x33, 0x66, 0xcc];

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
