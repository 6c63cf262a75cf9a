'use strict';
// A player of the module driven the way an application does, recording
// every state and report.
const path = require('node:path');
const readline = require('node:readline');
const { spawn } = require('node:child_process');
const { loadCore, eventually, buildDir } = require('./support');

const core = loadCore();

// Notify function index -> names the tests use.
const NOTIFY = {
  STREAM_OPENED: 0, OPEN_ERROR: 1, PROGRESS: 4, BUFFERING_START: 5, BUFFERING_END: 6,
  SPEED: 15, DECODE_TYPE: 16, SHOT: 22, SHOT_FAILED: 23, SEEK_FAILED: 24, SEEK_DONE: 25, MUTE: 27,
  SUBTITLE_CHANGED: 29, SUBTITLE_LOADED: 31, SUBTITLE_PARSED: 32,
  AUDIO_DATA: 33, VIDEO_DATA: 34, NOT_ALLOWED: 37, FIRST_FRAME: 38, QUALITY_SWITCH_START: 10,
  QUALITY_SWITCH_FAILED: 12,
};

function initArgs(overrides = {}) {
  const a = {
    deviceId: 'dev', model: 'desk', maker: 'zm', os: '5.0', api: 12, sdk: '2.0.0',
    appId: 'app', appVersion: '1.0', author: 'me', logLevel: 2, localDir: '', ...overrides,
  };
  return [a.deviceId, a.model, a.maker, a.os, a.api, a.sdk, a.appId, a.appVersion, a.author,
    a.logLevel, a.localDir];
}

function createPlayer(options = {}) {
  const states = [];
  const events = [];
  const notify = [];
  for (let i = 0; i < 40; i++) notify.push((...args) => events.push({ index: i, args }));
  const handle = core.native_player_init(...initArgs(options), (s) => states.push(s), notify);
  return {
    handle, states, events,
    of(index) { return events.filter((e) => e.index === index).map((e) => e.args); },
    async reach(state, timeoutMs = 20000) {
      await eventually(() => states.includes(state), timeoutMs, `state ${state} (seen ${states})`);
    },
    async finish() {
      core.native_player_release(handle);
      core.native_player_uninit(handle);
      await eventually(() => states.includes(11), 20000, 'END');
    },
  };
}

function fileModel(file, extra = {}) {
  return {
    isLive: false,
    streamElements: [{ url: file, userType: 'main', backupUrl: '', referer: '', urlType: 1,
      quality: 0, videoRenderType: 0, isSelected: true, ...extra }],
    subtitleElements: [],
  };
}

// A window of the tool: its surface id, and the colour at a point.
async function openSurface(width = 160, height = 120) {
  const child = spawn(path.join(buildDir, 'tools', 'zm_surface'), [String(width), String(height)], {
    stdio: ['pipe', 'pipe', 'inherit'],
  });
  const lines = readline.createInterface({ input: child.stdout });
  const waiting = [];
  lines.on('line', (line) => waiting.shift()(line));
  const next = () => new Promise((resolve) => waiting.push(resolve));
  const id = BigInt(await next());
  return {
    id,
    async pixel(x = width / 2, y = height / 2) {
      const answer = next();
      child.stdin.write(`pixel ${x} ${y}\n`);
      const value = parseInt(await answer, 16);
      return [(value >> 16) & 0xff, (value >> 8) & 0xff, value & 0xff];
    },
    async shows(color) {
      const end = Date.now() + 20000;
      for (;;) {
        const got = await this.pixel();
        if (got.every((c, i) => Math.abs(c - color[i]) <= 16)) return true;
        if (Date.now() > end) return false;
        await new Promise((r) => setTimeout(r, 20));
      }
    },
    close() {
      child.stdin.end();
      return new Promise((resolve) => child.on('exit', resolve));
    },
  };
}

module.exports = { core, NOTIFY, initArgs, createPlayer, fileModel, openSurface };
