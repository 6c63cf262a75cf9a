'use strict';
// Playing over loopback HTTP and HLS from our test server, and an HTTP 404.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const readline = require('node:readline');
const { spawn } = require('node:child_process');
const { root, fixture } = require('./support');
const { core, NOTIFY, createPlayer, fileModel } = require('./player_support');

// Our scripted server over the fixtures, on a port of its own choosing.
async function startServer() {
  const rootDir = path.dirname(fixture('player_audio_2s.m4a'));
  const server = spawn('python3', [path.join(root, 'tests', 'servers', 'http_server.py'), '--root', rootDir],
    { stdio: ['pipe', 'pipe', 'inherit'] });
  const lines = readline.createInterface({ input: server.stdout });
  const url = await new Promise((resolve, reject) => {
    lines.once('line', (line) => {
      const match = /^READY (http:\/\/127\.0\.0\.1:\d+)/.exec(line);
      if (match) resolve(match[1]); else reject(new Error(`server said ${line}`));
    });
    server.once('exit', (code) => reject(new Error(`server exited ${code}`)));
  });
  return { url, stop: () => server.stdin.end() };
}

test('HTTP and HLS play to COMPLETED; a 404 reports its URL, then MISTAKE', async (t) => {
  const server = await startServer();
  t.after(() => server.stop());
  const cases = [
    ['audio only over HTTP', `${server.url}/player_audio_2s.m4a`, 1, 2000],
    ['audio and video over HTTP', `${server.url}/player_av_2s.mp4`, 0, 2000],
    ['audio and video over HLS', `${server.url}/net_hls/index.m3u8`, 0, 4000],
  ];
  for (const [what, url, urlType, duration] of cases) {
    const p = createPlayer();
    assert.strictEqual(core.native_player_play(p.handle, fileModel(url, { urlType }), 0, false), true, what);
    await p.reach(7, 30000);
    await p.finish();
    assert.deepStrictEqual(p.states, [1, 2, 4, 7, 13, 11], what);
    const [opened] = p.of(NOTIFY.STREAM_OPENED)[0];
    assert.ok(Math.abs(opened - duration) <= 150, `${what}: duration ${opened}`);
    const progress = p.of(NOTIFY.PROGRESS).map(([ms]) => ms);
    assert.ok(progress[progress.length - 1] >= duration - 600, `${what}: progress ${progress}`);
  }

  const p = createPlayer();
  const missing = `${server.url}/no/such.mp4`;
  core.native_player_play(p.handle, fileModel(missing), 0, false);
  await p.reach(10, 30000);
  await p.finish();
  assert.deepStrictEqual(p.states, [1, 2, 10, 13, 11]);
  const errors = p.of(NOTIFY.OPEN_ERROR);
  assert.ok(errors.length >= 1);
  assert.deepStrictEqual(errors[0].slice(0, 3), ['main', 1, missing]);
});
