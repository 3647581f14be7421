// SPDX-License-Identifier: MIT
// The page around the game: language, scaling, fullscreen, touch, the browser's storage, and
// the address's requests (?lang=ja|en, ?pack=NAME).
'use strict';

(function () {
  const query = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const stage = document.getElementById('stage');
  const notice = document.getElementById('notice');
  const loading = document.getElementById('loading');
  const heard = [];
  window.komorebiHeard = heard;

  // The page's own words follow the game's edition: the address's choice, else the browser's language.
  const browserLang = navigator.language || '';
  const asked = query.get('lang');
  const remembered = (() => { try { return localStorage.getItem('komorebi.lang'); } catch (e) { return null; } })();
  const pageLang = asked === 'ja' || asked === 'en' ? asked
    : remembered === 'ja' || remembered === 'en' ? remembered
    : /^ja(\b|[-_])/i.test(browserLang) ? 'ja' : 'en';
  document.documentElement.lang = pageLang;
  for (const element of document.querySelectorAll('[data-en]')) {
    element.textContent = element.getAttribute('data-' + pageLang);
  }
  document.title = pageLang === 'ja' ? 'すすめ！コモレビ' : 'Susume! Komorebi';
  const words = (en, ja) => (pageLang === 'ja' ? ja : en);

  const languageSwitch = document.getElementById('language');
  languageSwitch.value = pageLang;
  languageSwitch.addEventListener('change', () => {
    try { localStorage.setItem('komorebi.lang', languageSwitch.value); } catch (e) { /* the address carries it */ }
    const next = new URLSearchParams(location.search);
    next.set('lang', languageSwitch.value);
    location.search = next.toString();
  });

  function say(text, fatal) {
    notice.textContent = text;
    notice.hidden = false;
    notice.classList.toggle('fatal', !!fatal);
  }

  // Nothing runs without WebAssembly; the game draws through the 2D canvas, so WebGL is not needed.
  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    loading.hidden = true;
    say(words('This browser cannot run the game: it has no WebAssembly (or it is turned off). ' +
              'Please use a current Firefox, Chrome, Edge or Safari.',
              'このブラウザーではゲームを動かせません（WebAssembly がないか、無効です）。' +
              '最新の Firefox・Chrome・Edge・Safari をお使いください。'), true);
    return;
  }
  if (!document.createElement('canvas').getContext('2d')) {
    loading.hidden = true;
    say(words('This browser cannot draw the game (no canvas).', 'このブラウザーではゲームを表示できません。'), true);
    return;
  }

  // Crisp pixels: the largest whole multiple of 640 x 480 that fits, else a sharp fit.
  function fit() {
    const room = stage.getBoundingClientRect();
    const whole = Math.floor(Math.min(room.width / 640, room.height / 480));
    const scale = whole >= 1 ? whole : Math.min(room.width / 640, room.height / 480);
    canvas.style.width = Math.floor(640 * scale) + 'px';
    canvas.style.height = Math.floor(480 * scale) + 'px';
  }
  // The room changes with the window, fullscreen, and a notice appearing above the help line;
  // watched once the game has made its window (before, SDL would take the scaled size for its own).
  function watchRoom() {
    fit();
    if (typeof ResizeObserver === 'function') new ResizeObserver(fit).observe(stage);
    window.addEventListener('resize', fit);
    document.addEventListener('fullscreenchange', fit);
  }

  document.getElementById('fullscreen').addEventListener('click', () => {
    if (document.fullscreenElement) document.exitFullscreen();
    else if (stage.requestFullscreen) stage.requestFullscreen().catch(() => {});
    canvas.focus();
  });
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  canvas.addEventListener('mousedown', () => canvas.focus());

  // Browsers let a page's sound start only in answer to the player: a click, a key, the end of a
  // tap. The tap's clicks below are the page's own, which do not count, so the sound is woken here
  // by the player's own events, as often as it takes.
  function wakeSound(event) {
    const context = window.Module && Module.SDL2 && Module.SDL2.audioContext;
    if (event.isTrusted && context && context.state === 'suspended') context.resume();
  }
  for (const kind of ['mousedown', 'keydown', 'touchend']) window.addEventListener(kind, wakeSound, true);

  // Touch: a tap is the left button (a square), a long press or a two-finger tap the right one
  // (a triangle). SDL's own touch handling is kept out so each touch is exactly one click.
  const longPressMs = 450;
  let touch = null;
  function click(button, x, y) {
    const options = { bubbles: true, cancelable: true, clientX: x, clientY: y, button, buttons: 1 << (button === 2 ? 1 : 0) };
    canvas.dispatchEvent(new MouseEvent('mousemove', options));
    canvas.dispatchEvent(new MouseEvent('mousedown', options));
    canvas.dispatchEvent(new MouseEvent('mouseup', Object.assign({}, options, { buttons: 0 })));
  }
  function stopTouch(event) {
    if (event.target !== canvas) return false;
    event.preventDefault();
    event.stopImmediatePropagation();
    return true;
  }
  window.addEventListener('touchstart', (event) => {
    if (!stopTouch(event)) return;
    const first = event.touches[0];
    if (event.touches.length >= 2) {
      if (touch) clearTimeout(touch.timer);
      touch = { x: first.clientX, y: first.clientY, done: true };
      click(2, first.clientX, first.clientY);
      return;
    }
    const started = { x: first.clientX, y: first.clientY, done: false };
    started.timer = setTimeout(() => {
      started.done = true;
      click(2, started.x, started.y);
    }, longPressMs);
    touch = started;
    canvas.dispatchEvent(new MouseEvent('mousemove', { bubbles: true, clientX: first.clientX, clientY: first.clientY }));
  }, { capture: true, passive: false });
  window.addEventListener('touchmove', (event) => {
    if (!stopTouch(event) || !touch) return;
    touch.x = event.touches[0].clientX;
    touch.y = event.touches[0].clientY;
  }, { capture: true, passive: false });
  window.addEventListener('touchend', (event) => {
    if (!stopTouch(event) || !touch) return;
    clearTimeout(touch.timer);
    if (!touch.done && event.touches.length === 0) click(0, touch.x, touch.y);
    if (event.touches.length === 0) touch = null;
  }, { capture: true, passive: false });
  window.addEventListener('touchcancel', (event) => {
    if (!stopTouch(event) || !touch) return;
    clearTimeout(touch.timer);
    touch = null;
  }, { capture: true, passive: false });

  // The player's files: IndexedDB behind /save, read before the game starts and written back
  // after every change. A refusal (private mode, a quota, storage turned off) is said once.
  const storage = { usable: false, told: false, busy: false, again: false };
  function refused(error) {
    storage.usable = false;
    if (storage.told) return;
    storage.told = true;
    console.warn('komorebi: the browser refused its storage:', error);
    say(words('Your browser does not let this page keep anything: the game plays, but progress and settings are forgotten when the page closes.',
              'ブラウザーが保存を許可していないため、進み具合と設定はページを閉じると消えます（ゲームは遊べます）。'));
    heard.push(['storage-refused', String(error)]);
  }
  storage.flush = function () {
    if (!storage.usable) return;
    if (storage.busy) { storage.again = true; return; }
    storage.busy = true;
    Module.FS.syncfs(false, (error) => {
      storage.busy = false;
      if (error) { refused(error); return; }
      heard.push(['saved', '']);
      if (storage.again) { storage.again = false; storage.flush(); }
    });
  };

  function mountSave() {
    const FS = Module.FS;
    try {
      FS.mkdir('/save');
      FS.mount(Module.IDBFS, {}, '/save');
    } catch (error) {
      refused(error);
      return;
    }
    Module.addRunDependency('save');
    try {
      FS.syncfs(true, (error) => {
        if (error) refused(error);
        else storage.usable = true;
        Module.removeRunDependency('save');
      });
    } catch (error) {
      refused(error);
      Module.removeRunDependency('save');
    }
  }

  // Most of the game's files are not needed by the logo and the title: they are fetched once the
  // first frame is drawn. A frame that needs one before they are all here waits (webPlatform.cpp).
  function fetchLaterData() {
    const ok = (answer) => {
      if (!answer.ok) throw new Error(answer.url + ': ' + answer.status + ' ' + answer.statusText);
      return answer;
    };
    Promise.all([
      fetch('komorebi-later.json').then(ok).then((answer) => answer.json()),
      fetch('komorebi-later.data').then(ok).then((answer) => answer.arrayBuffer()),
    ]).then(([listing, body]) => {
      const bytes = new Uint8Array(body);
      for (const file of listing.files) {
        Module.FS.mkdirTree(file.filename.slice(0, file.filename.lastIndexOf('/')));
        Module.FS.writeFile(file.filename, bytes.subarray(file.start, file.end));
      }
      Module.komorebiLaterData = 'done';
      heard.push(['later-data', String(bytes.length)]);
    }).catch((error) => {
      Module.komorebiLaterData = 'failed';
      say(words('Part of the game could not be loaded (' + error.message + '). Please reload the page.',
                'ゲームの一部を読み込めませんでした（' + error.message + '）。ページを再読み込みしてください。'), true);
    });
  }

  let firstFrame = null;
  window.Module = {
    canvas,
    komorebiStorage: storage,
    komorebiLaterData: 'loading',
    komorebiRequest: {
      lang: asked === 'ja' || asked === 'en' ? asked : (remembered || ''),
      browserLang,
      pack: query.get('pack') || '',
    },
    komorebiHear(what, detail) {
      if (what === 'exit') say(words('The game has ended. Reload the page to play again.', 'ゲームを終了しました。もう一度遊ぶにはページを再読み込みしてください。'));
      heard.push([what, detail]);
      console.log('komorebi:' + what + ' ' + detail);
    },
    preRun: [mountSave],
    onRuntimeInitialized() {
      loading.hidden = true;
      // After SDL has made its window, so that it keeps the canvas at the game's own size.
      setTimeout(watchRoom, 0);
      canvas.focus();
    },
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    setStatus: () => {},
    onAbort(what) {
      say(words('The game stopped: ', 'ゲームが止まりました: ') + what, true);
    },
  };

  // When the first picture reaches the canvas, and how many have since (the benchmark reads them).
  const put = CanvasRenderingContext2D.prototype.putImageData;
  let presented = 0;
  CanvasRenderingContext2D.prototype.putImageData = function (...args) {
    if (this.canvas === canvas && presented++ === 0) {
      firstFrame = performance.now();
      heard.push(['first-frame', String(firstFrame)]);
      setTimeout(fetchLaterData, 0);
    }
    return put.apply(this, args);
  };
  window.komorebiFirstFrame = () => firstFrame;
  window.komorebiPresented = () => presented;

  const glue = document.createElement('script');
  glue.src = 'komorebi.js';
  glue.onerror = () => say(words('The game could not be loaded.', 'ゲームを読み込めませんでした。'), true);
  document.body.appendChild(glue);
})();
