// Runs before the game: reads the page's parameters, mounts the profile folder on IndexedDB
// and loads it, so the game starts with the records a player had.
Module["quirnelParams"] = Object.fromEntries(new URLSearchParams(location.search));
Module["quirnelDebug"] = Module["quirnelParams"]["debug"] === "1";
Module["preRun"] = Module["preRun"] || [];
Module["preRun"].push(function () {
  FS.mkdir("/profile");
  Module["quirnelStorage"] = "unavailable";
  if (typeof indexedDB === "undefined") return;
  try {
    FS.mount(IDBFS, {}, "/profile");
  } catch (e) {
    return;
  }
  addRunDependency("quirnel-profile");
  var settled = false;
  var settle = function (state) {
    if (settled) return;
    settled = true;
    Module["quirnelStorage"] = state;
    removeRunDependency("quirnel-profile");
  };
  // Some private modes never answer: the game starts without saved records after a while.
  var timer = setTimeout(function () { settle("unavailable"); }, 4000);
  try {
    FS.syncfs(true, function (err) {
      clearTimeout(timer);
      if (err && Module["quirnelDebug"]) console.warn("quirnel: no saved records", err);
      settle(err ? "unavailable" : "ok");
    });
  } catch (e) {
    clearTimeout(timer);
    settle("unavailable");
  }
});
