'use strict';
// Callback latency from a native report to its JS handler: through the
// module's report holder (a 13002 progress report to notify function 4)
// against a bare thread-safe function, on an idle JS thread. Prints median
// and p99 of each and their ratio.
// Then the cost of a module call, native_player_set_sei_enable, against an
// empty Node-API function taking the same arguments.
// Usage: node bench/js_callbacks/report_latency.js [build dir] [count]
const path = require('node:path');

const buildDir = process.argv[2] || path.join(__dirname, '..', '..', 'build', 'release');
const count = Number(process.argv[3] || 5000);
const bench = require(path.join(buildDir, 'zm_callback_bench.node'));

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

(async () => {
  const notify = new Array(40).fill(() => {});
  const bare = stats(await measure((handler) => bench.bare(handler, count)));
  const held = stats(await measure((handler) => {
    notify[4] = handler;
    bench.holder(notify, count);
  }));
  console.log(`reports: ${count} each, idle JS thread`);
  console.log(`bare thread-safe function: median ${bare.median.toFixed(1)} us, p99 ${bare.p99.toFixed(1)} us`);
  console.log(`module holder (13002):     median ${held.median.toFixed(1)} us, p99 ${held.p99.toFixed(1)} us`);
  console.log(`ratio holder/bare: median ${(held.median / bare.median).toFixed(2)}, p99 ${(held.p99 / bare.p99).toFixed(2)}`);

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
})();
