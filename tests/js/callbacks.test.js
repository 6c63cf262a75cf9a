'use strict';
// Reports posted from a native thread through the module's thread-safe
// functions reach the right JS function with the right arguments.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { loadProbe, eventually, runNode, buildDir } = require('./support');

const probe = loadProbe();

function recorder(count = 40) {
  const calls = [];
  const notify = [];
  for (let i = 0; i < count; i++) notify.push((...args) => calls.push({ index: i, args }));
  const states = [];
  return { calls, states, notify, state: (s) => states.push(s) };
}

// code, values posted, index called, arguments JS receives.
const PLAYER_CASES = [
  [40002, [5000], 0, [5000]],
  [40101, ['main', 1, 'http://h/a.m3u8', -5], 1, ['main', 1, 'http://h/a.m3u8', -5]],
  [40103, ['main', 1, 'http://h/a', 2], 2, ['main', 1, 'http://h/a', 2]],
  [40104, ['main', 1, 'http://h/a', 7, 3], 3, ['main', 1, 'http://h/a', 7, 3]],
  [13002, [1234], 4, [1234]],
  [13000, [], 5, []],
  [13001, [], 6, []],
  [80001, [25], 7, [25]],
  [80002, [2 ** 40], 8, [2 ** 40]],
  [80000, [100, 2000], 9, [100, 2000]],
  [40010, ['main', 1, 720, 9], 10, ['main', 1, 720, 9]],
  [11004, ['main', 1, 720, 1080], 11, ['main', 1, 720, 1080]],
  [40012, ['main', 1, 720, 9], 12, ['main', 1, 720, 9]],
  [40013, ['main', 1, 720, 9], 13, ['main', 1, 720, 9]],
  [40014, ['main', 1, 720], 14, ['main', 1, 720]],
  [100000, [1.5], 15, [1.5]],
  [50005, [30], 16, [30]],
  [40120, [86], 17, [86]],
  [70003, [], 20, []],
  [61001, [], 24, []],
  [61002, [], 25, []],
  [11007, [], 23, []],
  [11008, [640, 360], 26, [640, 360]],
  [12009, [true], 27, [true]],
  [14001, ['cue text'], 28, ['cue text']],
  [14002, ['English'], 29, ['English']],
  [14003, [false], 30, [false]],
  [14004, [true], 30, [true]],
  [14005, ['English', true], 31, ['English', true]],
  [14006, ['English', false], 32, ['English', false]],
  [50007, [1], 35, [1]],
  [50008, [1, -11], 36, [1, -11]],
  [90000, ['PlayerSeekCommand', 13], 37, ['PlayerSeekCommand', 13]],
  [10002, [321], 38, [321]],
  [12051, [1, 2], 39, [1, 2]],
];

test('every player code calls its function with its arguments', async () => {
  const r = recorder();
  const id = probe.create('player', r.state, r.notify);
  for (const [code, values] of PLAYER_CASES) assert.ok(probe.emit(id, code, values), String(code));
  await eventually(() => r.calls.length === PLAYER_CASES.length, 10000, 'all reports');
  PLAYER_CASES.forEach(([code, , index, args], i) => {
    assert.strictEqual(r.calls[i].index, index, `code ${code}`);
    assert.deepStrictEqual(r.calls[i].args, args, `code ${code}`);
  });
  probe.release(id);
});

test('byte payloads arrive as Uint8Arrays, empty ones too', async () => {
  const r = recorder();
  const id = probe.create('player', r.state, r.notify);
  const jpeg = Buffer.from([0xff, 0xd8, 0xff, 0xd9]);
  probe.emit(id, 11006, [jpeg, 64, 48, 4]);
  probe.emit(id, 11005, [Buffer.alloc(0)]);
  probe.emit(id, 11009, [2, 2, 3, Buffer.from([1, 2, 3, 4, 5, 6])]);
  probe.emit(id, 12010, [44100, 1, 2, 3, Buffer.from([9, 8])]);
  await eventually(() => r.calls.length === 4);
  const [shot, sei, video, audio] = r.calls;
  assert.strictEqual(shot.index, 22);
  assert.ok(shot.args[0] instanceof Uint8Array);
  assert.deepStrictEqual([...shot.args[0]], [...jpeg]);
  assert.deepStrictEqual(shot.args.slice(1), [64, 48, 4]);
  assert.strictEqual(sei.index, 21);
  assert.ok(sei.args[0] instanceof Uint8Array);
  assert.strictEqual(sei.args[0].length, 0);
  assert.strictEqual(video.index, 34);
  assert.deepStrictEqual([video.args[0], video.args[1], video.args[2], [...video.args[3]]], [2, 2, 3, [1, 2, 3, 4, 5, 6]]);
  assert.strictEqual(audio.index, 33);
  assert.deepStrictEqual([...audio.args[4]], [9, 8]);
  probe.release(id);
});

test('codes without a function, and missing or non-function entries, call nothing', async () => {
  const r = recorder();
  r.notify[4] = undefined;
  r.notify[6] = 'not a function';
  r.notify.length = 30; // no entries from 30 on
  const id = probe.create('player', r.state, r.notify);
  for (const code of [12050, 40100, 13002, 13001, 14004, 100001]) probe.emit(id, code, [1]);
  probe.emit(id, 13000, []);
  await eventually(() => r.calls.length === 1);
  assert.deepStrictEqual(r.calls, [{ index: 5, args: [] }]);
  probe.release(id);
});

test('states arrive in order as ints', async () => {
  const r = recorder();
  const id = probe.create('player', r.state, r.notify);
  for (const s of [1, 2, 4, 6, 4, 7, 13, 11]) probe.state(id, s);
  await eventually(() => r.states.length === 8);
  assert.deepStrictEqual(r.states, [1, 2, 4, 6, 4, 7, 13, 11]);
  probe.release(id);
});

test('a media item calls function 0 for refused commands only', async () => {
  const r = recorder(1);
  const id = probe.create('item', r.state, r.notify);
  probe.emit(id, 40002, [5000]);
  probe.emit(id, 40101, ['main', 1, 2]);
  probe.emit(id, 90000, ['MediaItemPauseChangeStateCommand', 104]);
  probe.state(id, 100);
  await eventually(() => r.calls.length === 1 && r.states.length === 1);
  assert.deepStrictEqual(r.calls, [{ index: 0, args: ['MediaItemPauseChangeStateCommand', 104] }]);
  assert.deepStrictEqual(r.states, [100]);
  probe.release(id);
});

test('after release reports are refused; the ones queued before still arrive', async () => {
  const r = recorder();
  const id = probe.create('player', r.state, r.notify);
  assert.ok(probe.emit(id, 13002, [1]));
  assert.ok(probe.state(id, 13));
  probe.release(id);
  assert.strictEqual(probe.emit(id, 13002, [2]), false);
  assert.strictEqual(probe.state(id, 11), false);
  await eventually(() => r.calls.length === 1 && r.states.length === 1);
  assert.deepStrictEqual(r.calls[0].args, [1]);
  assert.deepStrictEqual(r.states, [13]);
});

const probePath = path.join(buildDir, 'zm_report_probe.node');

function childScript(body) {
  return `const probe = require(${JSON.stringify(probePath)});\n${body}`;
}

test('a throwing handler is logged; later reports still come, also under the strict policy', () => {
  const script = childScript(`
    const seen = [];
    const notify = [];
    for (let i = 0; i < 40; i++) notify.push(() => {});
    notify[4] = (p) => { seen.push(p); if (p === 1) throw new Error('handler broke'); };
    notify[6] = () => { seen.push('end'); probe.release(id); console.log(JSON.stringify(seen)); };
    const id = probe.create('player', () => { throw 'state broke'; }, notify);
    probe.state(id, 4);
    probe.emit(id, 13002, [1]);
    probe.emit(id, 13002, [2]);
    probe.emit(id, 13001, []);
  `);
  for (const flags of [[], ['--force-node-api-uncaught-exceptions-policy']]) {
    const run = runNode([...flags, '-e', script]);
    assert.strictEqual(run.status, 0, `${flags} ${run.stderr}`);
    assert.deepStrictEqual(JSON.parse(run.stdout.trim()), [1, 2, 'end']);
    assert.match(run.stderr, /handler broke/);
    assert.match(run.stderr, /state broke/);
  }
});

test('a released holder lets node exit; one kept unref\'d does not hold it', () => {
  const released = runNode(['-e', childScript(`
    const id = probe.create('player', () => {}, []);
    probe.emit(id, 13001, []);
    probe.release(id);
  `)], { timeout: 20000 });
  assert.strictEqual(released.status, 0, released.stderr);
  const unrefd = runNode(['-e', childScript(`
    const id = probe.create('item', () => {}, [() => {}]);
    probe.keepAlive(id, false);
  `)], { timeout: 20000 });
  assert.strictEqual(unrefd.status, 0, unrefd.stderr);
  assert.strictEqual(unrefd.signal, null);
});

// The reader native_player_init uses, over the same kinds of arguments.
test('the init arguments give the device, the app and the version', () => {
  assert.deepStrictEqual({ ...probe.identity('id-1', 'Desk', 'Maker', '5.1', 14, '2.0.0', 'com.app', '3.2', 'me') }, {
    platform: 'harmony', deviceId: 'id-1', model: 'Desk', maker: 'Maker', os: '5.1', api: 14, sdk: '2.0.0',
    appId: 'com.app', appVersion: '3.2', author: 'me',
  });
  const odd = probe.identity('x'.repeat(2000), 42, null, undefined, 'twelve', {}, 'app', 7n, 'me');
  assert.strictEqual(odd.deviceId, 'x'.repeat(1023));
  assert.deepStrictEqual([odd.model, odd.maker, odd.os, odd.api, odd.sdk, odd.appVersion], ['', '', '', 0, '', '']);
});
