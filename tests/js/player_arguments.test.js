'use strict';
// Every registered player function over bad handles and arguments: the
// refusal value, nothing touched, no crash.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { eventually, fixture, runNode, root, coreLibrary } = require('./support');
const { core, initArgs, createPlayer, fileModel } = require('./player_support');

// name, extra arguments, result on success, result when refused.
const FUNCTIONS = [
  ['native_player_uninit', [], true, false],
  ['native_player_play', [{ streamElements: [] }, 0, false], undefined, false],
  ['native_player_seek', [0], true, false],
  ['native_player_pause_render', [], true, false],
  ['native_player_resume_render', [], true, false],
  ['native_player_stop', [], true, false],
  ['native_player_set_seek_mode', [1], true, false],
  ['native_player_release', [], true, false],
  ['native_player_surface_id', [0n], true, false],
  ['native_player_surface_size', [160, 120], true, false],
  ['native_player_set_mute', [true], true, false],
  ['native_player_enter_background', [], undefined, false],
  ['native_player_enter_foreground', [], undefined, false],
  ['native_player_set_background_play_enable', [false], undefined, false],
  ['native_player_set_decoder_type', [1], true, false],
  ['native_player_set_speed', [1.5], true, false],
  ['native_player_set_blind_type', [2], true, false],
  ['native_player_set_render_ratio', [3], true, false],
  ['native_player_switch_quality', ['main', 0, 360, true], true, false],
  ['native_player_set_sei_enable', [true], true, false],
  ['native_player_shoot_video', [], true, false],
  ['native_player_set_start_action', [0], true, false],
  ['native_player_sync_network_type', [1], undefined, false],
  ['native_player_set_video_data_callback_enable', [true], true, false],
  ['native_player_set_audio_data_callback_enable', [true], true, false],
  ['native_player_set_video_data_callback_type', [2], true, false],
];

test('the functions are registered in table order, not enumerable', () => {
  const names = Object.getOwnPropertyNames(core);
  const order = ['native_player_init', ...FUNCTIONS.map(([name]) => name)];
  const registered = names.filter((n) => order.includes(n));
  assert.deepStrictEqual(registered, order.filter((n) => registered.includes(n)));
  assert.deepStrictEqual(names.slice(0, 2), ['native_player_init', 'native_player_uninit']);
  assert.deepStrictEqual(Object.keys(core), []);
});

test('bad handles are refused without touching anything', async () => {
  const stale = createPlayer();
  await stale.reach(1);
  core.native_player_uninit(stale.handle);
  await stale.reach(11);
  const address = BigInt.asUintN(64, stale.handle);
  const badHandles = [
    ['none', undefined],
    ['a string', 'player'],
    ['0n', 0n],
    ['a Number', Number(address)],
    ['a negative BigInt', -1n],
    ['a BigInt past 64 bits', (1n << 64n) + address],
    ['an object', {}],
    ['stale after uninit', stale.handle],
  ];
  for (const [name, extra, , refused] of FUNCTIONS) {
    for (const [what, handle] of badHandles) {
      const args = handle === undefined ? [] : [handle, ...extra];
      assert.strictEqual(core[name](...args), refused, `${name} with ${what}`);
    }
  }
  const seen = stale.states.length;
  await new Promise((r) => setTimeout(r, 50));
  assert.strictEqual(stale.states.length, seen);
});

test('a released player refuses stop and release; uninit still ends it', async () => {
  const p = createPlayer();
  await p.reach(1);
  assert.strictEqual(core.native_player_release(p.handle), true);
  await p.reach(11);
  assert.strictEqual(core.native_player_release(p.handle), false);
  assert.strictEqual(core.native_player_stop(p.handle), false);
  for (const [name, extra] of FUNCTIONS) {
    if (name === 'native_player_uninit' || name === 'native_player_release') continue;
    core[name](p.handle, ...extra); // no crash, whatever it answers
  }
  assert.strictEqual(core.native_player_uninit(p.handle), true);
  assert.deepStrictEqual(p.states, [1, 13, 11]);
});

test('init without a state function or a notify array makes nothing', () => {
  const notify = new Array(40).fill(() => {});
  assert.strictEqual(core.native_player_init(...initArgs(), 'not a function', notify), undefined);
  assert.strictEqual(core.native_player_init(...initArgs(), () => {}, {}), undefined);
  assert.strictEqual(core.native_player_init(), undefined);
});

test('non-string init texts and odd log directories give a working player', async () => {
  const p = createPlayer({ deviceId: 42, localDir: 17, model: 'x'.repeat(2000) });
  await p.reach(1);
  await p.finish();
});

test('a live player takes any network type and answers undefined', async () => {
  const p = createPlayer();
  await p.reach(1);
  for (const type of [0, 1, 2, 5, -1, 2 ** 40 + 1, 'WIFI', 1n, undefined]) {
    assert.strictEqual(core.native_player_sync_network_type(p.handle, type), undefined, `type ${type}`);
  }
  await p.finish();
});

test('a player logs into its local directory', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zm-js-log-'));
  const p = createPlayer({ localDir: dir, logLevel: 5 });
  await p.reach(1);
  await p.finish();
  const files = fs.readdirSync(path.join(dir, 'log'));
  assert.strictEqual(files.length, 1);
  assert.match(files[0], /^\d{4}-\d{2}-\d{2}-\d+\.txt$/);
  const mode = fs.statSync(path.join(dir, 'log')).mode & 0o777;
  assert.strictEqual(mode, 0o700);
  const text = fs.readFileSync(path.join(dir, 'log', files[0]), 'utf8');
  assert.match(text, /post_low_priority=/);
  assert.match(text, /ZPlayer2 Version 2\.0\.0/);
  fs.rmSync(dir, { recursive: true });
});

// Plays the audio sample with the mute argument given, in a child whose
// audio device writes what it played to a WAV file; the peak sample.
function playedPeak(muteArgument) {
  const wav = path.join(os.tmpdir(), `zm-js-mute-${process.pid}-${typeof muteArgument}.wav`);
  const script = `
    const core = require(${JSON.stringify(path.join(root, 'js', 'zplayer2_core.js'))}).load(${JSON.stringify(coreLibrary)});
    const notify = new Array(40).fill(() => {});
    let h;
    h = core.native_player_init('d','m','x','1',1,'1','a','1','',1,'', (s) => {
      if (s === 7 || s === 10) { core.native_player_release(h); core.native_player_uninit(h); }
    }, notify);
    core.native_player_set_mute(h, ${JSON.stringify(muteArgument)});
    core.native_player_play(h, ${JSON.stringify(fileModel(fixture('player_audio_2s.m4a')))}, 0, false);
  `;
  const run = runNode(['-e', script], { env: { ZM_OHAUDIO_WAV: wav } });
  assert.strictEqual(run.status, 0, run.stderr);
  const bytes = fs.readFileSync(wav);
  fs.rmSync(wav);
  let peak = 0;
  for (let i = 44; i + 1 < bytes.length; i += 2) peak = Math.max(peak, Math.abs(bytes.readInt16LE(i)));
  return peak;
}

test('mute takes the number 1 as true and the text "true" as false', () => {
  assert.strictEqual(playedPeak(1), 0);
  assert.ok(playedPeak('true') > 1000);
});
