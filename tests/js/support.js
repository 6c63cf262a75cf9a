'use strict';
// Paths of the build the JS tests run against: build/release unless
// ZM_BUILD_DIR names another (the sanitizer run uses build/asan).
const path = require('node:path');
const fs = require('node:fs');
const { spawnSync, execFileSync } = require('node:child_process');

const root = path.join(__dirname, '..', '..');
const buildDir = process.env.ZM_BUILD_DIR || path.join(root, 'build', 'release');
const coreLibrary = path.join(buildDir, 'libzplayer2_core.so');

function loadCore() {
  return require(path.join(root, 'js', 'zplayer2_core.js')).load(coreLibrary);
}

function loadProbe() {
  return require(path.join(buildDir, 'zm_report_probe.node'));
}

let fixturesDir = process.env.ZM_FIXTURES;

// Full path of a generated media fixture; fails the test when it is missing.
function fixture(name) {
  if (!fixturesDir) {
    const env = { ...process.env };
    delete env.LD_PRELOAD; // the fixtures' ffmpeg CLI runs without a sanitizer
    const out = execFileSync('bash', [path.join(root, 'scripts', 'make_fixtures.sh')], { encoding: 'utf8', env });
    fixturesDir = out.trim().split('\n').pop();
  }
  const file = path.join(fixturesDir, name);
  if (!fs.existsSync(file)) throw new Error(`fixture ${name} missing in ${fixturesDir}`);
  return file;
}

// Runs a script in a child node with the same environment; returns
// { status, signal, stdout, stderr }.
function runNode(args, options = {}) {
  return spawnSync(process.execPath, args, {
    encoding: 'utf8',
    timeout: options.timeout || 60000,
    env: { ...process.env, ...(options.env || {}) },
  });
}

// Resolves once cond() holds, polling; rejects after timeoutMs.
async function eventually(cond, timeoutMs = 10000, what = 'condition') {
  const end = Date.now() + timeoutMs;
  while (!cond()) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
}

module.exports = { root, buildDir, coreLibrary, loadCore, loadProbe, runNode, eventually, fixture };
