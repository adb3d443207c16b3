// The page around the game (run before the game's own code, inside its Module):
// - reads the address's parameters: ?scene=NAME|URL.json&replay=URL&store=memory&seed=K&dt=S&headless=N
// - keeps the record store in IndexedDB (IDBFS at /data), synced after each committed write,
//   and holds a Web Lock on it so that a second tab is told the game is already open;
// - fetches a replay script, which the game plays as the desktop's --replay does, and writes the
//   run's result into <pre id="result"> when the script quits;
// - fills the screen at the device's pixel ratio, offers full screen, keeps the page still.
(function () {
  const params = new URLSearchParams(window.location.search);
  const notice = document.getElementById('notice');
  const canvas = document.getElementById('canvas');
  const say = (text) => { notice.textContent = text; notice.hidden = !text; };
  const memoryStore = params.get('store') === 'memory';
  const args = [];
  // A scene is a name of the game's, or the address of a scene file (relative to the page).
  const scene = params.get('scene');
  const sceneFile = scene !== null && scene.endsWith('.json') ? scene : null;
  if (sceneFile) args.push('--scene', '/page-scenes/' + sceneFile.replace(/^.*\//, ''));
  else if (scene !== null) args.push('--scene', scene);
  if (params.has('seed')) args.push('--seed', params.get('seed'));
  if (params.has('dt')) args.push('--dt', params.get('dt'));
  if (params.has('headless')) args.push('--headless-frames', params.get('headless'));
  if (memoryStore) args.push('--fresh-store');
  const replay = params.get('replay');
  if (replay !== null) args.push('--replay', '/replay.txt');

  Module.arguments = args;
  Module.canvas = canvas;
  Module.parking = { firstFrameMs: null, syncs: 0, syncing: false, result: null };
  Module.print = (text) => console.log(text);
  Module.printErr = (text) => console.error(text);
  Module.setStatus = () => {};

  // One sync at a time, and one more when writes came while it ran.
  let again = false;
  Module.parkingSyncStore = function () {
    const state = Module.parking;
    if (state.syncing) { again = true; return; }
    state.syncing = true;
    FS.syncfs(false, (err) => {
      state.syncing = false;
      if (err) console.error('Records: the browser did not keep the last write: ' + err);
      else state.syncs++;
      if (again) { again = false; Module.parkingSyncStore(); }
    });
  };

  Module.parkingEvent = function (event, detail) {
    if (event === 'started') say('');
    if (event === 'first-frame') Module.parking.firstFrameMs = performance.now();
    if (event === 'failed') say('The game cannot start: ' + detail);
    if (event === 'quit') {
      if (detail) {
        Module.parking.result = detail;
        document.getElementById('result').textContent = detail;
      } else {
        say('The game has ended. Reload the page to play again.');
      }
    }
  };

  // The store is this browser's for this page: one tab at a time writes it.
  function holdStoreLock() {
    if (!navigator.locks) return Promise.resolve(true);
    return new Promise((resolve) => {
      navigator.locks.request('parking-records', { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        return lock ? new Promise(() => {}) : undefined;  // held while the page lives
      });
    });
  }

  function syncIn() {
    FS.mkdir('/data');
    FS.mount(IDBFS, {}, '/data');
    return new Promise((resolve, reject) =>
      FS.syncfs(true, (err) => (err ? reject(new Error('IndexedDB: ' + err)) : resolve())));
  }

  async function fetchText(address) {
    const answer = await fetch(new URL(address, window.location.href));
    if (!answer.ok) throw new Error(address + ' answered ' + answer.status);
    return answer.text();
  }

  async function fetchSceneFile() {
    FS.mkdir('/page-scenes');
    FS.writeFile('/page-scenes/' + sceneFile.replace(/^.*\//, ''), await fetchText(sceneFile));
  }

  async function fetchReplay() {
    FS.writeFile('/replay.txt', await fetchText(replay));
  }

  async function setUp() {
    if (!memoryStore) {
      if (!(await holdStoreLock())) {
        say('The game is already open in another tab of this browser. Play there, or close it ' +
            'and reload this page.');
        return false;
      }
      await syncIn();
    }
    if (sceneFile) await fetchSceneFile();
    if (replay !== null) await fetchReplay();
    return true;
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    Module.addRunDependency('parking-page');
    setUp().then((go) => { if (go) Module.removeRunDependency('parking-page'); })
      .catch((e) => say('The game cannot start: ' + e.message));
  });

  document.getElementById('fullscreen').addEventListener('click', () => {
    const page = document.documentElement;
    const request = page.requestFullscreen || page.webkitRequestFullscreen;
    if (document.fullscreenElement) document.exitFullscreen();
    else if (request) {
      Promise.resolve(request.call(page)).then(() => {
        if (screen.orientation && screen.orientation.lock)
          screen.orientation.lock('landscape').catch(() => {});
      }).catch(() => {});
    }
    canvas.focus();
  });
  // No page gestures: pinch zoom, double-tap zoom and pull-to-refresh stay out of the game.
  for (const type of ['touchmove', 'gesturestart', 'dblclick'])
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  window.addEventListener('load', () => canvas.focus());
})();
