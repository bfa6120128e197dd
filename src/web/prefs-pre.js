// Runs before the game starts: mounts the IndexedDB-backed data folder and loads what an
// earlier visit stored there, tells the game the browser's languages, where its pictures
// and sounds are, and any renderer the address asks for.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("vantro-data");
  FS.syncfs(true, function (err) {
    if (err) console.error("Could not load the saved game from IndexedDB:", err);
    removeRunDependency("vantro-data");
  });
  // "pl-PL" is "pl_PL" to the game, as in a Linux locale; the first is the one wanted.
  var langs = (navigator.languages && navigator.languages.length ? navigator.languages : [navigator.language || ""])
    .filter(function (l) { return !!l; })
    .map(function (l) { return l.replace(/-/g, "_"); });
  if (langs.length) ENV.LANGUAGE = langs.join(":");
  ENV.VANTRO_ASSETS = "/assets";
  // ?renderer=gpu or ?renderer=software overrides the game's own choice, as the desktop's
  // VANTRO_RENDERER does.
  var query = new URLSearchParams(window.location.search);
  var renderer = query.get("renderer");
  if (renderer === "gpu" || renderer === "software") ENV.VANTRO_RENDERER = renderer;
  // The Chinese font is big (5 MB): only a page in Chinese loads it, before the game starts.
  var asked = query.get("lang") || langs[0] || "";
  if (/^zh/i.test(asked)) {
    addRunDependency("vantro-cjk-font");
    fetch("fonts/wqy-microhei.ttc").then(function (r) {
      if (!r.ok) throw new Error("HTTP " + r.status);
      return r.arrayBuffer();
    }).then(function (data) {
      FS.mkdirTree("/usr/share/fonts/truetype/wqy");
      FS.writeFile("/usr/share/fonts/truetype/wqy/wqy-microhei.ttc", new Uint8Array(data));
    }).catch(function (err) {
      console.error("No Chinese font, Chinese texts use the Latin one:", err);
    }).finally(function () { removeRunDependency("vantro-cjk-font"); });
  }
});
