'use strict';
// Loads the native module "zplayer2-core" (libzplayer2_core.so).
//
// RTLD_DEEPBIND keeps the library's own dependencies (libcurl, OpenSSL, zlib)
// bound to the system's copies: node exports its own OpenSSL, zlib, nghttp2
// and brotli under plain names, which would otherwise win. napi_* still
// resolve to node. AddressSanitizer refuses DEEPBIND, so a process with it
// loaded gets the plain binding (no TLS there).
const fs = require('node:fs');
const os = require('node:os');
const path = require('node:path');

const loaded = new Map();

function defaultLibrary() {
  if (process.env.ZM_CORE_LIB) return process.env.ZM_CORE_LIB;
  return path.join(__dirname, '..', 'build', 'release', 'libzplayer2_core.so');
}

function sanitizerLoaded() {
  try {
    return /\/libasan[^/]*\.so/.test(fs.readFileSync('/proc/self/maps', 'utf8'));
  } catch {
    return false;
  }
}

function dlopenFlags() {
  const { RTLD_NOW, RTLD_DEEPBIND } = os.constants.dlopen;
  return sanitizerLoaded() ? RTLD_NOW : RTLD_NOW | RTLD_DEEPBIND;
}

// The module's exports; the library is loaded once per path.
function load(library = defaultLibrary()) {
  const file = path.resolve(library);
  if (!loaded.has(file)) {
    const module = { exports: {} };
    process.dlopen(module, file, dlopenFlags());
    loaded.set(file, module.exports);
  }
  return loaded.get(file);
}

module.exports = { load, defaultLibrary, sanitizerLoaded };
