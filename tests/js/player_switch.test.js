'use strict';
// Quality switches requested from JS: the start report, refusals, and a
// seamless switch that plays on to the end.
const test = require('node:test');
const assert = require('node:assert');
const { eventually, fixture } = require('./support');
const { core, NOTIFY, createPlayer } = require('./player_support');

function renditionModel() {
  const element = (height, isSelected) => ({
    url: fixture(`switch_${height}.mp4`), userType: 'main', backupUrl: '', referer: '', urlType: 0,
    quality: height, videoRenderType: 0, isSelected,
  });
  return { isLive: false, streamElements: [element(180, true), element(360, false)], subtitleElements: [] };
}

test('a seamless switch is reported started and the play goes on past its position', async () => {
  const p = createPlayer();
  assert.strictEqual(core.native_player_play(p.handle, renditionModel(), 3000, false), true);
  await p.reach(4);
  assert.strictEqual(core.native_player_switch_quality(p.handle, 'main', 0, 360, false), true);
  await eventually(() => p.of(NOTIFY.QUALITY_SWITCH_START).length === 1, 20000, 'the start');
  assert.deepStrictEqual(p.of(NOTIFY.QUALITY_SWITCH_START)[0], ['main', 0, 180, 360]);
  // The new quality takes over some 8 s on; the play goes on past that.
  await eventually(() => p.of(NOTIFY.PROGRESS).some(([ms]) => ms >= 12500), 30000, 'progress past the switch');
  assert.deepStrictEqual(p.of(NOTIFY.QUALITY_SWITCH_FAILED), []);
  await p.finish();
});

test('an unknown quality fails with the playing one', async () => {
  const p = createPlayer();
  core.native_player_play(p.handle, renditionModel(), 0, false);
  await p.reach(4);
  assert.strictEqual(core.native_player_switch_quality(p.handle, 'main', 0, 999, true), true);
  await eventually(() => p.of(NOTIFY.QUALITY_SWITCH_FAILED).length === 1, 20000, 'the failure');
  assert.deepStrictEqual(p.of(NOTIFY.QUALITY_SWITCH_FAILED)[0], ['main', 0, 180, 999]);
  await p.finish();
});
