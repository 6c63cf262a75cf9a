'use strict';
// Players and media items driven at random: created, played or preloaded
// (some on a server that never answers), handed over, sought, backgrounded,
// sped up, stopped, released and uninited at random moments. Every player ends with RELEASE and END once and nothing
// after; the threads go back to their count. ZM_STORM_SEED repeats a run.
const test = require('node:test');
const assert = require('node:assert');
const fs = require('node:fs');
const net = require('node:net');
const { eventually, fixture } = require('./support');
const { core, createPlayer, fileModel } = require('./player_support');

function random(seed) {
  let state = seed >>> 0 || 1;
  return () => {
    state ^= state << 13; state >>>= 0;
    state ^= state >>> 17;
    state ^= state << 5; state >>>= 0;
    return state / 4294967296;
  };
}

function threadCount() {
  return fs.readdirSync('/proc/self/task').length;
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

test('a storm of players and items ends every one cleanly', async (t) => {
  const seed = Number(process.env.ZM_STORM_SEED) || Date.now() % 1000000;
  t.diagnostic(`storm seed ${seed}`);
  const rand = random(seed);
  const pick = (list) => list[Math.floor(rand() * list.length)];

  const held = [];
  const blackHole = net.createServer((socket) => held.push(socket));
  await new Promise((resolve) => blackHole.listen(0, '127.0.0.1', resolve));
  const silentUrl = `http://127.0.0.1:${blackHole.address().port}/never.mp4`;
  const files = [fixture('player_audio_2s.m4a'), fixture('player_av_2s.mp4')];

  // One player first: its libraries and thread pools stay.
  const warm = createPlayer();
  core.native_player_play(warm.handle, fileModel(files[0]), 0, false);
  await warm.reach(4);
  await warm.finish();
  await sleep(100);
  const threadsBefore = threadCount();

  const actions = [
    (p) => core.native_player_play(p.handle, fileModel(pick([...files, silentUrl])), Math.floor(rand() * 1500), rand() < 0.5),
    (p) => core.native_player_seek(p.handle, Math.floor(rand() * 2000)),
    (p) => core.native_player_pause_render(p.handle),
    (p) => core.native_player_resume_render(p.handle),
    (p) => core.native_player_enter_background(p.handle),
    (p) => core.native_player_enter_foreground(p.handle),
    (p) => core.native_player_set_background_play_enable(p.handle, rand() < 0.5),
    (p) => core.native_player_set_speed(p.handle, pick([0.5, 1, 1.5, 2])),
    (p) => core.native_player_set_mute(p.handle, rand() < 0.5),
    (p) => core.native_player_stop(p.handle),
    (p) => core.native_media_item_start(p.item, fileModel(pick([...files, silentUrl])), 0),
    (p) => core.native_player_play_media_item(p.handle, p.item),
    (p) => core.native_media_item_pause(p.item),
    (p) => core.native_media_item_resume(p.item),
    (p) => core.native_media_item_stop(p.item),
  ];

  const players = [];
  const runs = [];
  for (let i = 0; i < 6; i++) {
    const p = createPlayer();
    p.item = core.native_media_item_init('dev', 'desk', 'zm', '5.0', 12, 1, '', () => {}, [() => {}]);
    players.push(p);
    runs.push((async () => {
      const steps = 3 + Math.floor(rand() * 10);
      for (let s = 0; s < steps; s++) {
        pick(actions)(p);
        await sleep(Math.floor(rand() * 150));
      }
      if (rand() < 0.5) core.native_player_release(p.handle);
      await sleep(Math.floor(rand() * 50));
      assert.strictEqual(core.native_player_uninit(p.handle), true);
      core.native_media_item_stop(p.item);
    })());
  }
  await Promise.all(runs);
  for (const p of players) {
    await eventually(() => p.states.includes(11), 20000, 'END');
    await sleep(20);
    const { states } = p;
    assert.strictEqual(states.filter((s) => s === 13).length, 1, `seed ${seed}: ${states}`);
    assert.strictEqual(states.filter((s) => s === 11).length, 1, `seed ${seed}: ${states}`);
    assert.deepStrictEqual(states.slice(-2), [13, 11], `seed ${seed}: ${states}`);
  }
  for (const socket of held) socket.destroy();
  blackHole.close();
  await eventually(() => threadCount() <= threadsBefore, 10000,
    `threads back to ${threadsBefore} (now ${threadCount()})`);
});
