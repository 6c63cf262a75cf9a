'use strict';
// Screenshots and raw picture and sound data reaching the application.
const test = require('node:test');
const assert = require('node:assert');
const { fixture } = require('./support');
const { core, NOTIFY, createPlayer, fileModel } = require('./player_support');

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
