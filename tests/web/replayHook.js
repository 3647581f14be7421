// SPDX-License-Identifier: MIT
// Test-only: run before the page's own script (puppeteer's evaluateOnNewDocument), it lets an address
// feed a recorded input to the game as the simulator does. The published page has no such entry.
//   ?replay=URL      the input script
//   &shownEvery=N    one frame in N is drawn (default 8)
//   &frames=N        stop after frame N; the canvas of that frame is kept in window.komorebiPicture
//   &keep=1          the replay's progress is kept as a player's is
(() => {
  const query = new URLSearchParams(location.search);
  const replay = query.get('replay');
  if (!replay) return;
  let module;
  Object.defineProperty(window, 'Module', {
    configurable: true,
    get() { return module; },
    set(value) {
      // The glue assigns the same object again.
      if (value === module) return;
      module = value;
      Object.assign(value.komorebiRequest, {
        replay: '/replay.txt',
        shownEvery: query.get('shownEvery') || '',
        keep: query.get('keep') || '',
        frames: query.get('frames') || '',
      });
      value.preRun.push(() => {
        value.addRunDependency('replay');
        fetch(replay).then((answer) => {
          if (!answer.ok) throw new Error(`${replay}: ${answer.status} ${answer.statusText}`);
          return answer.text();
        }).then((text) => {
          value.FS.writeFile('/replay.txt', text);
          value.removeRunDependency('replay');
        }).catch((error) => { throw error; });
      });
      const hear = value.komorebiHear;
      value.komorebiHear = (what, detail) => {
        if (what === 'frame-limit') window.komorebiPicture = value.canvas.toDataURL('image/png');
        hear.call(value, what, detail);
      };
    },
  });
})();
