'use strict';
// Callback latency from a native report to its JS handler: through the
// module's report holder (a 13002 progress report to notify function 4)
// against a bare thread-safe function, on an idle JS thread. Prints median
// and p99 of each and their ratio.
// Then the cost of a module call, native_player_set_sei_enable, against an
// empty Node-API function taking the same arguments.
// With a clip (1080p video and sound) and an X display: the same latencies
// again while a player of the module plays the clip into a zm_surface
// window, against the idle ones; and the time to first frame, the play call
// until the 10002 handler (notify function 38) runs in JS, against the C++
// host player (zm_first_frame_bench) for the same file and window size, the
// sides taking turns round by round.
// Usage: node bench/js_callbacks/report_latency.js [build dir] [clip] [count] [rounds]
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const { spawn, spawnSync } = require('node:child_process');

const buildDir = process.argv[2] || path.join(__dirname, '..', '..', 'build', 'release');
const clip = process.argv[3] || '';
const count = Number(process.argv[4] || 5000);
const rounds = Number(process.argv[5] || 5);
const bench = require(path.join(buildDir, 'zm_callback_bench.node'));
const WINDOW = [640, 360];
const STATE = { PLAYING: 4, COMPLETED: 7, MISTAKE: 10, END: 11 };

function nowNs() {
  return process.hrtime.bigint(); // CLOCK_MONOTONIC on Linux
}

function measure(start) {
  return new Promise((resolve) => {
    const latencies = [];
    const handler = (sent) => {
      latencies.push(Number(nowNs() - BigInt(sent)));
      if (latencies.length === count) resolve(latencies);
    };
    start(handler);
  });
}

function stats(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (q) => sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
  return { median: at(0.5) / 1000, p99: at(0.99) / 1000 };
}

function ratio(a, b) {
  return (a / b).toFixed(2);
}

// Both sides' latencies: the bare thread-safe function, then the holder.
async function latencies() {
  const notify = new Array(40).fill(() => {});
  const bare = stats(await measure((handler) => bench.bare(handler, count)));
  const held = stats(await measure((handler) => {
    notify[4] = handler;
    bench.holder(notify, count);
  }));
  return { bare, held };
}

function printLatencies({ bare, held }) {
  console.log(`bare thread-safe function: median ${bare.median.toFixed(1)} us, p99 ${bare.p99.toFixed(1)} us`);
  console.log(`module holder (13002):     median ${held.median.toFixed(1)} us, p99 ${held.p99.toFixed(1)} us`);
  console.log(`ratio holder/bare: median ${ratio(held.median, bare.median)}, p99 ${ratio(held.p99, bare.p99)}`);
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// A window of the zm_surface tool; null without one.
function openWindow() {
  const tool = path.join(buildDir, 'tools', 'zm_surface');
  if (!process.env.DISPLAY || !fs.existsSync(tool)) return Promise.resolve(null);
  const child = spawn(tool, WINDOW.map(String), { stdio: ['pipe', 'pipe', 'inherit'] });
  return new Promise((resolve) => {
    readline.createInterface({ input: child.stdout }).once('line', (id) => resolve({ child, id: BigInt(id) }));
    child.once('error', () => resolve(null));
  });
}

// A player of the module drawing into the window: resolves `firstFrame`
// with the milliseconds from the play call to the 10002 handler.
function startPlayer(core, window, file) {
  const states = [];
  const waiters = [];
  const notify = new Array(40).fill(() => {});
  let playCalled = 0n;
  let resolveFirst;
  const firstFrame = new Promise((resolve) => { resolveFirst = resolve; });
  notify[38] = () => resolveFirst(Number(nowNs() - playCalled) / 1e6);
  const onState = (state) => {
    states.push(state);
    if (state === STATE.MISTAKE) resolveFirst(-1);
    for (const w of waiters.filter((x) => x.state === state)) w.resolve();
  };
  const handle = core.native_player_init('bench', 'desk', 'zm', '1', 1, '1', 'bench', '1', '', 1, '',
    onState, notify);
  core.native_player_surface_id(handle, window.id);
  core.native_player_surface_size(handle, ...WINDOW);
  const reach = (state) => (states.includes(state) ? Promise.resolve()
    : new Promise((resolve) => waiters.push({ state, resolve })));
  playCalled = nowNs();
  core.native_player_play(handle, {
    isLive: false,
    streamElements: [{ url: file, userType: 'main', backupUrl: '', referer: '', urlType: 0,
      quality: 0, videoRenderType: 0, isSelected: true }],
    subtitleElements: [],
  }, 0, false);
  return {
    states, firstFrame, reach,
    async finish() {
      core.native_player_release(handle);
      core.native_player_uninit(handle);
      await reach(STATE.END);
    },
  };
}

function cppFirstFrame(file) {
  const exe = path.join(buildDir, 'bench', 'js_callbacks', 'zm_first_frame_bench');
  // Its decoder log is kept out of the figures unless it fails.
  const run = spawnSync(exe, [file, '1', ...WINDOW.map(String)], { encoding: 'utf8' });
  if (run.status !== 0) {
    process.stderr.write(run.stderr || '');
    throw new Error(`zm_first_frame_bench failed: ${run.status ?? run.error}`);
  }
  return Number(run.stdout.trim().split('\n').pop());
}

async function duringPlay(core, idle) {
  if (!clip || !fs.existsSync(clip)) {
    console.log('\nno clip given: no figures during a play, no first frame');
    return;
  }
  const window = await openWindow();
  if (!window) {
    console.log('\nno X display or no zm_surface: no figures during a play, no first frame');
    return;
  }
  const player = startPlayer(core, window, clip);
  await Promise.race([player.reach(STATE.PLAYING), player.reach(STATE.MISTAKE)]);
  if (!player.states.includes(STATE.PLAYING)) {
    console.log(`\nthe clip did not play (states ${player.states})`);
    await player.finish();
    window.child.stdin.end();
    return;
  }
  const busy = await latencies();
  const stillPlaying = !player.states.includes(STATE.COMPLETED);
  await player.finish();
  console.log(`\nreports: ${count} each, during a play of ${path.basename(clip)} into a ${WINDOW.join('x')} window`);
  if (!stillPlaying) console.log('(the clip ended before the reports did)');
  printLatencies(busy);
  console.log(`ratio playing/idle: bare median ${ratio(busy.bare.median, idle.bare.median)}, ` +
    `p99 ${ratio(busy.bare.p99, idle.bare.p99)}; ` +
    `holder median ${ratio(busy.held.median, idle.held.median)}, p99 ${ratio(busy.held.p99, idle.held.p99)}`);

  // The play above loaded GL and the decoders in this process, as the C++
  // side's unreported play does in its own.
  const js = [];
  const cpp = [];
  for (let round = 0; round < rounds; round++) {
    const p = startPlayer(core, window, clip);
    js.push(await p.firstFrame);
    await p.finish();
    cpp.push(cppFirstFrame(clip));
  }
  window.child.stdin.end();
  console.log(`\ntime to first frame, medians of ${rounds} rounds (play call to 10002, ${WINDOW.join('x')} window)`);
  console.log(`module from JS (handler 38): ${median(js).toFixed(1)} ms   [${js.map((v) => v.toFixed(0)).join(' ')}]`);
  console.log(`C++ host player:             ${median(cpp).toFixed(1)} ms   [${cpp.map((v) => v.toFixed(0)).join(' ')}]`);
  console.log(`ratio JS/C++: ${ratio(median(js), median(cpp))}`);
}

(async () => {
  const idle = await latencies();
  console.log(`reports: ${count} each, idle JS thread`);
  printLatencies(idle);

  const core = require(path.join(__dirname, '..', '..', 'js', 'zplayer2_core.js'))
    .load(path.join(buildDir, 'libzplayer2_core.so'));
  const player = core.native_player_init('bench', 'desk', 'zm', '1', 1, '1', 'bench', '1', '', 1, '',
    () => {}, new Array(40).fill(() => {}));
  const calls = 200000;
  const timeCalls = (fn) => {
    const rounds = [];
    for (let r = 0; r < 5; r++) {
      const start = nowNs();
      for (let i = 0; i < calls; i++) fn(player, true);
      rounds.push(Number(nowNs() - start) / calls);
    }
    return rounds.sort((a, b) => a - b)[2];
  };
  // The median of five rounds each.
  const emptyNs = timeCalls(bench.empty);
  const seiNs = timeCalls(core.native_player_set_sei_enable);
  console.log(`empty Node-API function:      ${emptyNs.toFixed(1)} ns per call`);
  console.log(`native_player_set_sei_enable: ${seiNs.toFixed(1)} ns per call`);
  console.log(`ratio set_sei_enable/empty: ${(seiNs / emptyNs).toFixed(2)}`);
  core.native_player_release(player);
  core.native_player_uninit(player);

  await duringPlay(core, idle);
})();
