'use strict';
// node examples/play.js [file|URL]
// Plays a file or URL through the module as an application would: prints
// every state change and progress report, releases and uninits at
// COMPLETED and exits 0; at MISTAKE it exits 1 with the error's code and text.
// Without an argument it plays a generated sample.
const path = require('node:path');
const { execFileSync } = require('node:child_process');

const root = path.join(__dirname, '..');
const core = require(path.join(root, 'js', 'zplayer2_core.js')).load(
  process.env.ZM_CORE_LIB || path.join(root, 'build', 'release', 'libzplayer2_core.so'));

const STATE_NAMES = {
  1: 'INIT', 2: 'PREPARE', 4: 'PLAYING', 6: 'PAUSED_RENDER', 7: 'COMPLETED', 8: 'SEEKING',
  9: 'STOPPED', 10: 'MISTAKE', 11: 'END', 12: 'MEDIA_ITEM_PREPARE', 13: 'RELEASE',
};

function sample() {
  const out = execFileSync('bash', [path.join(root, 'scripts', 'make_fixtures.sh')], { encoding: 'utf8' });
  return path.join(out.trim().split('\n').pop(), 'player_av_2s.mp4');
}

const input = process.argv[2] || sample();
const started = Date.now();
let lastError = null;

function say(text) {
  console.log(`${String(Date.now() - started).padStart(6)} ms  ${text}`);
}

const notify = new Array(40).fill(() => {});
notify[0] = (duration) => say(`opened, duration ${duration} ms`);
notify[1] = (userType, urlType, url, error) => {
  lastError = { code: 40101, text: `open failed (${error}) for ${url}` };
  say(`error 40101: ${lastError.text}`);
};
notify[4] = (position) => say(`progress ${position} ms`);
notify[5] = () => say('buffering');
notify[6] = () => say('buffered');
notify[16] = (type) => say(`video decoding ${{ 30: 'hardware', 1: 'software', 2: 'none' }[type] || type}`);
notify[35] = (type) => {
  lastError = { code: 50007, text: `decoder ${type} did not open` };
  say(`error 50007: ${lastError.text}`);
};
notify[36] = (type, error) => {
  lastError = { code: 50008, text: `decoder ${type} failed (${error})` };
  say(`error 50008: ${lastError.text}`);
};
notify[38] = (ms) => say(`first frame after ${ms} ms`);

let player = null;
let exitCode = null;

function finish(code) {
  if (exitCode !== null) return;
  exitCode = code;
  core.native_player_release(player);
  core.native_player_uninit(player);
}

function onState(state) {
  say(`state ${state} ${STATE_NAMES[state] || ''}`);
  if (state === 7) finish(0);
  if (state === 10) finish(1);
}

// States and reports travel separately: the error report of a failed play
// may come after its MISTAKE, but always before node runs out of work.
process.on('exit', () => {
  if (exitCode === 1) {
    const error = lastError || { code: 10, text: 'playback failed' };
    console.error(`playback failed: code ${error.code}: ${error.text}`);
  }
  process.exitCode = exitCode === null ? 1 : exitCode;
});

player = core.native_player_init('example', 'desktop', 'zplayer2', '1', 1, '1', 'play.js', '1', '',
  2, '', onState, notify);
say(`playing ${input}`);
const isUrl = /^[a-z][a-z0-9+.-]*:\/\//i.test(input);
core.native_player_play(player, {
  isLive: false,
  streamElements: [{
    url: isUrl ? input : path.resolve(input), userType: 'main', backupUrl: '', referer: '',
    urlType: 0, quality: 0, videoRenderType: 0, isSelected: true,
  }],
  subtitleElements: [],
}, 0, false);
