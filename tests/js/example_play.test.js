'use strict';
// The main job: examples/play.js plays to COMPLETED and exits 0 by itself,
// or exits 1 with the error's code and text.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const path = require('node:path');
const { root, runNode, fixture, coreLibrary } = require('./support');

const example = path.join(root, 'examples', 'play.js');

test('the example plays a file to COMPLETED and exits 0 by itself', () => {
  const run = runNode([example, fixture('player_audio_2s.m4a')], { env: { ZM_CORE_LIB: coreLibrary } });
  assert.strictEqual(run.status, 0, run.stderr);
  const states = [...run.stdout.matchAll(/state (\d+)/g)].map((m) => Number(m[1]));
  assert.deepStrictEqual(states, [1, 2, 4, 7, 13, 11]);
  assert.match(run.stdout, /opened, duration 2\d\d\d ms/);
});

test('the example draws a picture with sound into a window of the tool', () => {
  const run = runNode([example, fixture('player_color_av_2s.mp4')], { env: { ZM_CORE_LIB: coreLibrary } });
  assert.strictEqual(run.status, 0, run.stderr);
  assert.match(run.stdout, /drawing into window \d+/);
  assert.match(run.stdout, /first frame after \d+ ms/);
  const states = [...run.stdout.matchAll(/state (\d+)/g)].map((m) => Number(m[1]));
  assert.deepStrictEqual(states, [1, 2, 4, 7, 13, 11]);
  // The half-way screenshot as a JPEG file: the 4:3 picture fitted into the
  // 640x360 window, without the bars.
  const shot = run.stdout.match(/screenshot 480x360 written to (\S+\.jpg)/);
  assert.ok(shot, run.stdout);
  const jpeg = fs.readFileSync(shot[1]);
  assert.deepStrictEqual([jpeg[0], jpeg[1]], [0xff, 0xd8]);
});

test('the example exits 1 with the error code and text when the input cannot be opened', () => {
  const run = runNode([example, '/nonexistent/zm/none.mp4'], { env: { ZM_CORE_LIB: coreLibrary } });
  assert.strictEqual(run.status, 1);
  assert.match(run.stderr, /playback failed: code 40101: open failed \(-?\d+\) for \/nonexistent\/zm\/none\.mp4/);
});
