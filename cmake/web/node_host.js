// Programs run under node on the host's own files (build tools and tests). This emscripten hands
// file times to node in milliseconds where node takes seconds, so every time set landed centuries
// ahead; the times are put right before the program starts.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var utime = FS.utime;
  FS.utime = function (path, atime, mtime) {
    return utime(path, atime / 1000, mtime / 1000);
  };
});
