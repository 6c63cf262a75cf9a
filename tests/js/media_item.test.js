'use strict';
// Media items from JS: preloading, the hand-over to a player, refusals after
// stop, and node exiting by itself around them.
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { eventually, fixture, runNode, root, coreLibrary } = require('./support');
const { core, createPlayer, fileModel } = require('./player_support');

function createItem() {
  const states = [];
  const refused = [];
  const handle = core.native_media_item_init('dev', 'desk', 'zm', '5.0', 12, 2, '',
    (s) => states.push(s), [(name, state) => refused.push([name, state])]);
  return {
    handle, states, refused,
    async reach(state) {
      await eventually(() => states.includes(state), 20000, `item state ${state} (seen ${states})`);
    },
  };
}

test('a preloaded item is handed over and plays to COMPLETED; then it refuses', async () => {
  const item = createItem();
  assert.strictEqual(typeof item.handle, 'bigint');
  // A preloaded item plays with picture and sound (an audio-only one is refused).
  assert.strictEqual(core.native_media_item_start(item.handle, fileModel(fixture('player_av_2s.mp4'), { urlType: 0 }), 0), true);
  await item.reach(102);
  const p = createPlayer();
  assert.strictEqual(core.native_player_play_media_item(p.handle, item.handle), true);
  await p.reach(7);
  assert.deepStrictEqual(p.states, [1, 12, 4, 7]);
  assert.ok(item.states.every((s) => s >= 100 && s <= 108), `${item.states}`);
  assert.ok(item.states.includes(107), `used: ${item.states}`);
  // Handed over already: a second hand-over has nothing to give.
  assert.strictEqual(core.native_player_play_media_item(p.handle, item.handle), false);
  // A used item stays used: its stop ends its loop without a state.
  assert.strictEqual(core.native_media_item_stop(item.handle), true);
  await eventually(() => core.native_media_item_pause(item.handle) === false, 20000, 'item stopped');
  for (const name of ['native_media_item_pause', 'native_media_item_resume', 'native_media_item_used']) {
    assert.strictEqual(core[name](item.handle), false, name);
  }
  assert.ok(!item.states.includes(104), `${item.states}`);
  await p.finish();
});

test('pause and resume a loading item; a second start is refused', async () => {
  const item = createItem();
  core.native_media_item_start(item.handle, fileModel(fixture('player_audio_2s.m4a')), 0);
  await item.reach(102);
  assert.strictEqual(core.native_media_item_start(item.handle, fileModel(fixture('player_audio_2s.m4a')), 0), false);
  assert.strictEqual(core.native_media_item_pause(item.handle), true);
  await item.reach(103);
  assert.strictEqual(core.native_media_item_resume(item.handle), true);
  await eventually(() => item.states.filter((s) => s === 102).length === 2);
  core.native_media_item_stop(item.handle);
  await item.reach(104);
});

test('item functions refuse bad handles, a player\'s among them', async () => {
  const p = createPlayer();
  const item = createItem();
  for (const handle of [undefined, 0n, 1, 'item', p.handle, -5n]) {
    for (const name of ['native_media_item_stop', 'native_media_item_pause', 'native_media_item_resume',
      'native_media_item_used']) {
      assert.strictEqual(core[name](handle), false, `${name} ${handle}`);
    }
    assert.strictEqual(core.native_media_item_start(handle, fileModel('x'), 0), false);
    assert.strictEqual(core.native_player_play_media_item(p.handle, handle), false);
    assert.strictEqual(core.native_player_play_media_item(handle, item.handle), false);
  }
  // A player function given the item's handle.
  assert.strictEqual(core.native_player_stop(item.handle), false);
  assert.strictEqual(core.native_media_item_init('a', 'b', 'c', 'd', 1, 1, '', 'no', []), undefined);
  await p.finish();
});

test('node exits by itself with an item never started, and with one started and stopped', () => {
  const loader = JSON.stringify(path.join(root, 'js', 'zplayer2_core.js'));
  const lib = JSON.stringify(coreLibrary);
  const unstarted = runNode(['-e', `
    const core = require(${loader}).load(${lib});
    core.native_media_item_init('d','m','x','1',1,1,'', () => {}, [() => {}]);
  `], { timeout: 20000 });
  assert.strictEqual(unstarted.status, 0, unstarted.stderr);
  const stopped = runNode(['-e', `
    const core = require(${loader}).load(${lib});
    const states = [];
    const h = core.native_media_item_init('d','m','x','1',1,1,'', (s) => {
      states.push(s);
      if (s === 102) core.native_media_item_stop(h);
    }, [() => {}]);
    core.native_media_item_start(h, ${JSON.stringify(fileModel(fixture('player_audio_2s.m4a')))}, 0);
    process.on('exit', () => console.log(JSON.stringify(states)));
  `], { timeout: 20000 });
  assert.strictEqual(stopped.status, 0, stopped.stderr);
  const states = JSON.parse(stopped.stdout.trim());
  assert.strictEqual(states[states.length - 1], 104, `${states}`);
});
