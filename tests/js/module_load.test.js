'use strict';
const test = require('node:test');
const assert = require('node:assert');
const path = require('node:path');
const { loadCore, coreLibrary, root, runNode } = require('./support');

test('the module loads and defines its functions, not enumerable', () => {
  const core = loadCore();
  const names = Object.getOwnPropertyNames(core);
  assert.ok(names.includes('native_media_item_log'));
  for (const name of names) {
    const descriptor = Object.getOwnPropertyDescriptor(core, name);
    assert.strictEqual(typeof descriptor.value, 'function', name);
    assert.strictEqual(descriptor.enumerable, false, name);
    assert.strictEqual(descriptor.writable, false, name);
  }
  assert.deepStrictEqual(Object.keys(core), []);
});

test('loading twice in one process gives the same exports', () => {
  const loader = require(path.join(root, 'js', 'zplayer2_core.js'));
  assert.strictEqual(loader.load(coreLibrary), loader.load(coreLibrary));
});

test('the item log functions take anything and do nothing', () => {
  const core = loadCore();
  for (const args of [[], [1], ['x', {}, 5n], [undefined, null]]) {
    assert.strictEqual(core.native_media_item_set_log_level(...args), undefined);
    assert.strictEqual(core.native_media_item_log(...args), undefined);
  }
});

test('the module keeps the system OpenSSL and zlib beside node\'s own', () => {
  // With DEEPBIND the library's dependencies bind to the system's copies; a
  // plain load would bind libcurl to node's exported OpenSSL.
  const script = `
    const core = require(${JSON.stringify(path.join(root, 'js', 'zplayer2_core.js'))});
    core.load(${JSON.stringify(coreLibrary)});
    const maps = require('fs').readFileSync('/proc/self/maps', 'utf8');
    console.log(JSON.stringify({
      ssl: /libssl\\.so/.test(maps), z: /libz\\.so/.test(maps), asan: core.sanitizerLoaded() }));
  `;
  const run = runNode(['-e', script]);
  assert.strictEqual(run.status, 0, run.stderr);
  const seen = JSON.parse(run.stdout.trim());
  assert.ok(seen.ssl, 'system libssl mapped');
  assert.ok(seen.z, 'system zlib mapped');
});

test('the binding lives in the module only; node binds its napi calls', () => {
  const { execFileSync } = require('node:child_process');
  const undefinedIn = (file) => execFileSync('nm', ['-D', '--undefined-only', file], { encoding: 'utf8' });
  const engine = path.join(path.dirname(coreLibrary), 'libzplayer2_engine.so');
  assert.doesNotMatch(undefinedIn(engine), /\bnapi_/);
  const module = undefinedIn(coreLibrary);
  for (const name of ['napi_module_register', 'napi_define_properties', 'napi_create_threadsafe_function']) {
    assert.match(module, new RegExp(`\\bU ${name}\\b`));
  }
});
