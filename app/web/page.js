// Runs inside the page's module before the game: the player's folder lives in the browser's
// persistent storage (IndexedDB), read back before main starts and written after every save.
(function () {
  const dataDir = '/trayek';
  let flushing = false;
  let again = false;

  function flush() {
    if (flushing) {
      again = true;  // one flush at a time; the next takes everything written meanwhile
      return;
    }
    flushing = true;
    FS.syncfs(false, function (err) {
      flushing = false;
      if (err) console.error('trayek: cannot keep the saved game in the browser: ' + err);
      if (Module.trayekFlushed) Module.trayekFlushed(!err);
      if (again) {
        again = false;
        flush();
      }
    });
  }

  Module.trayekPersist = flush;
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(dataDir);
    FS.mount(IDBFS, {}, dataDir);
    addRunDependency('trayek-saved-game');
    FS.syncfs(true, function (err) {
      if (err) console.error('trayek: cannot read the saved game from the browser: ' + err);
      removeRunDependency('trayek-saved-game');
    });
  });
  // Whatever the last frames wrote is kept when the tab is hidden or closed.
  if (typeof window !== 'undefined') {
    window.addEventListener('pagehide', flush);
    document.addEventListener('visibilitychange', function () {
      if (document.visibilityState === 'hidden') flush();
    });
  }
})();
