'use strict';
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');
const { eventually, fixture } = require('./support');
const { core, NOTIFY, createPlayer, fileModel } = require('./player_support');

test('an audio file plays to COMPLETED, then releases and ends once', async () => {
  const p = createPlayer();
  assert.strictEqual(typeof p.handle, 'bigint');
  assert.strictEqual(core.native_player_play(p.handle, fileModel(fixture('player_audio_2s.m4a')), 0, false), true);
  await p.reach(7);
  assert.strictEqual(core.native_player_release(p.handle), true);
  assert.strictEqual(core.native_player_uninit(p.handle), true);
  await eventually(() => p.states.includes(11));
  assert.deepStrictEqual(p.states, [1, 2, 4, 7, 13, 11]);
  assert.ok(p.of(NOTIFY.BUFFERING_END).length >= 1, 'buffered before playing');
  const [duration] = p.of(NOTIFY.STREAM_OPENED)[0];
  assert.ok(duration >= 1900 && duration <= 2100, `duration ${duration}`);
  const progress = p.of(NOTIFY.PROGRESS).map(([ms]) => ms);
  assert.ok(progress.length > 2);
  for (let i = 1; i < progress.length; i++) assert.ok(progress[i] >= progress[i - 1], `${progress}`);
  assert.ok(progress[progress.length - 1] >= 1500, `last progress ${progress[progress.length - 1]}`);
  // Closed: later calls are refused, nothing more arrives.
  const seen = p.states.length;
  assert.strictEqual(core.native_player_uninit(p.handle), false);
  assert.strictEqual(core.native_player_stop(p.handle), false);
  await new Promise((r) => setTimeout(r, 50));
  assert.strictEqual(p.states.length, seen);
});

test('start action 1 holds the first frame as 6, resumed by resume_render; a pause sends nothing', async () => {
  const p = createPlayer();
  core.native_player_set_start_action(p.handle, 1);
  core.native_player_play(p.handle, fileModel(fixture('player_audio_2s.m4a')), 0, false);
  await p.reach(6);
  core.native_player_resume_render(p.handle);
  await p.reach(7);
  await p.finish();
  assert.deepStrictEqual(p.states, [1, 2, 6, 4, 7, 13, 11]);
});

test('the model\'s selected subtitle is downloaded into the local directory and parsed', async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'zm-js-subtitle-'));
  const srt = path.join(dir, 'source.srt');
  fs.writeFileSync(srt, '1\n00:00:00,000 --> 00:00:01,000\nHello\n\n');
  const p = createPlayer({ localDir: dir });
  const model = fileModel(fixture('player_audio_2s.m4a'));
  model.subtitleElements = [
    { name: 'en', url: `file://${srt}`, backupUrl: '', isSelected: true },
    { name: 'fr', url: `file://${dir}/none.srt`, backupUrl: '', isSelected: false },
  ];
  core.native_player_play(p.handle, model, 0, false);
  const heard = () => [NOTIFY.SUBTITLE_LOADED, NOTIFY.SUBTITLE_PARSED, NOTIFY.SUBTITLE_CHANGED]
    .every((index) => p.of(index).length >= 1);
  await eventually(heard, 20000, 'subtitle reports');
  assert.deepStrictEqual(p.of(NOTIFY.SUBTITLE_LOADED), [['en', true]]);
  assert.deepStrictEqual(p.of(NOTIFY.SUBTITLE_PARSED), [['en', true]]);
  // The cues are ready for the canvas; their texts come only while shown.
  assert.deepStrictEqual(p.of(NOTIFY.SUBTITLE_CHANGED), [['en']]);
  assert.ok(fs.existsSync(path.join(dir, 'subtitle')));
  await p.reach(7);
  await p.finish();
  assert.ok(!fs.existsSync(path.join(dir, 'subtitle')), 'the release removes the cache');
  fs.rmSync(dir, { recursive: true });
});

test('a missing file reports 40101 with its URL, then MISTAKE', async () => {
  const p = createPlayer();
  const missing = '/nonexistent/zm/missing.m4a';
  core.native_player_play(p.handle, fileModel(missing), 0, false);
  await p.reach(10);
  const errors = p.of(NOTIFY.OPEN_ERROR);
  assert.ok(errors.length >= 1);
  assert.strictEqual(errors[0][0], 'main');
  assert.strictEqual(errors[0][2], missing);
  await p.finish();
});

test('uninit before release releases first; a second uninit is refused', async () => {
  const p = createPlayer();
  await p.reach(1);
  assert.strictEqual(core.native_player_uninit(p.handle), true);
  assert.deepStrictEqual(p.states, [1, 13, 11].slice(0, p.states.length));
  await eventually(() => p.states.includes(11));
  assert.strictEqual(core.native_player_uninit(p.handle), false);
});

test('background without background play pauses rendering; the foreground resumes', async () => {
  const p = createPlayer();
  core.native_player_set_background_play_enable(p.handle, false);
  core.native_player_set_start_action(p.handle, 1);
  core.native_player_play(p.handle, fileModel(fixture('player_audio_2s.m4a')), 0, false);
  await p.reach(6);
  core.native_player_resume_render(p.handle);
  await eventually(() => p.states.filter((s) => s === 4).length === 1);
  assert.strictEqual(core.native_player_enter_background(p.handle), undefined);
  await eventually(() => p.states.filter((s) => s === 6).length === 2);
  assert.strictEqual(core.native_player_enter_foreground(p.handle), undefined);
  await p.reach(7);
  await p.finish();
  assert.deepStrictEqual(p.states, [1, 2, 6, 4, 6, 4, 7, 13, 11]);
});

test('with background play on, the background changes nothing', async () => {
  const p = createPlayer();
  core.native_player_play(p.handle, fileModel(fixture('player_audio_2s.m4a')), 0, false);
  await p.reach(4);
  core.native_player_enter_background(p.handle);
  core.native_player_enter_foreground(p.handle);
  await p.reach(7);
  await p.finish();
  assert.deepStrictEqual(p.states, [1, 2, 4, 7, 13, 11]);
});

test('handlers that record and then throw still see COMPLETED, also under the strict policy', () => {
  const { runNode, root, coreLibrary } = require('./support');
  const path = require('node:path');
  const script = `
    const core = require(${JSON.stringify(path.join(root, 'js', 'zplayer2_core.js'))}).load(${JSON.stringify(coreLibrary)});
    const seen = [];
    const notify = [];
    for (let i = 0; i < 40; i++) notify.push(() => { seen.push(i); throw new Error('notify ' + i); });
    let h;
    h = core.native_player_init('d','m','x','1',1,'1','a','1','',1,'', (s) => {
      seen.push('s' + s);
      if (s === 7) { core.native_player_release(h); core.native_player_uninit(h); }
      if (s === 11) console.log(JSON.stringify(seen));
      throw new Error('state ' + s);
    }, notify);
    core.native_player_play(h, ${JSON.stringify(fileModel(fixture('player_audio_2s.m4a')))}, 0, false);
  `;
  for (const flags of [[], ['--force-node-api-uncaught-exceptions-policy']]) {
    const run = runNode([...flags, '-e', script]);
    assert.strictEqual(run.status, 0, `${flags} ${run.stderr}`);
    const seen = JSON.parse(run.stdout.trim());
    assert.deepStrictEqual(seen.filter((x) => typeof x === 'string'), ['s1', 's2', 's4', 's7', 's13', 's11']);
    assert.ok(seen.includes(4), 'progress reports came');
    assert.match(run.stderr, /state 7/);
  }
});
