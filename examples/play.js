'use strict';
// node examples/play.js [file|URL]
// Plays a file or URL through the module as an application would: prints
// every state change and progress report, releases and uninits at
// COMPLETED and exits 0; at MISTAKE it exits 1 with the error's code and text.
// Without an argument it plays a generated sample. The picture goes into a
// window of tools/zm_surface on $DISPLAY (scripts/run.sh starts Xvfb when
// there is none); without a display it plays without a window. Half-way
// through it takes one screenshot and writes it as a JPEG (build/play.jpg).
const fs = require('node:fs');
const path = require('node:path');
const readline = require('node:readline');
const { execFileSync, spawn } = require('node:child_process');

const root = path.join(__dirname, '..');
const coreLibrary = process.env.ZM_CORE_LIB || path.join(root, 'build', 'release', 'libzplayer2_core.so');
const core = require(path.join(root, 'js', 'zplayer2_core.js')).load(coreLibrary);
const WINDOW = [640, 360];
const SHOT = path.join(root, 'build', 'play.jpg');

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

let duration = 0;
let shotAsked = false;

const notify = new Array(40).fill(() => {});
notify[0] = (ms) => {
  duration = ms;
  say(`opened, duration ${ms} ms`);
};
notify[1] = (userType, urlType, url, error) => {
  lastError = { code: 40101, text: `open failed (${error}) for ${url}` };
  say(`error 40101: ${lastError.text}`);
};
notify[4] = (position) => {
  say(`progress ${position} ms`);
  if (surface && !shotAsked && duration > 0 && position >= duration / 2) {
    shotAsked = true;
    core.native_player_shoot_video(player);
  }
};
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
notify[22] = (jpeg, width, height) => {
  fs.writeFileSync(SHOT, jpeg);
  say(`screenshot ${width}x${height} written to ${SHOT}`);
};
notify[23] = () => say('screenshot failed');
notify[38] = (ms) => say(`first frame after ${ms} ms`);

let player = null;
let exitCode = null;

let surface = null;

// The application's window: the tool's X window, held while its input is open.
function openWindow() {
  const tool = path.join(path.dirname(coreLibrary), 'tools', 'zm_surface');
  if (!process.env.DISPLAY || !fs.existsSync(tool)) return Promise.resolve(null);
  const child = spawn(tool, WINDOW.map(String), { stdio: ['pipe', 'pipe', 'inherit'] });
  return new Promise((resolve) => {
    readline.createInterface({ input: child.stdout }).once('line', (id) => resolve({ child, id: BigInt(id) }));
    child.once('error', () => resolve(null));
  });
}

function finish(code) {
  if (exitCode !== null) return;
  exitCode = code;
  core.native_player_release(player);
  core.native_player_uninit(player);
  if (surface) surface.child.stdin.end();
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

openWindow().then((window) => {
  surface = window;
  player = core.native_player_init('example', 'desktop', 'zplayer2', '1', 1, '1', 'play.js', '1', '',
    2, '', onState, notify);
  if (surface) {
    say(`drawing into window ${surface.id}`);
    core.native_player_surface_id(player, surface.id);
    core.native_player_surface_size(player, ...WINDOW);
  }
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
});
