// SPDX-License-Identifier: MIT
// JavaScript the game's C++ calls. SDL 2.26 calls autoResumeAudioContext and dynCall, which
// this emscripten links only when something asks for them.
mergeInto(LibraryManager.library, {
  komorebi_page_ready__deps: ['$autoResumeAudioContext', '$dynCall'],
  komorebi_page_ready: function () {
    if (Module.komorebiHear) Module.komorebiHear('started', '');
  },
});
