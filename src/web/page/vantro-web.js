// Starts the game on this page: the canvas, the progress of the download, and the command
// line. The game talks to the server that served the page unless ?server= says otherwise;
// ?lang=, ?date=, ?seed= and ?autoplay pass through to the game as on the desktop.
(function () {
  var query = new URLSearchParams(window.location.search);
  var args = ["--server", query.get("server") || window.location.origin];
  ["lang", "date", "seed"].forEach(function (name) {
    var v = query.get(name);
    if (v) args.push("--" + name, v);
  });
  if (query.has("autoplay")) args.push("--autoplay");
  if (query.has("fps")) args.push("--fps");

  var statusBox = document.getElementById("status");
  var statusText = document.getElementById("status-text");
  var statusBar = document.getElementById("status-bar");
  var canvas = document.getElementById("canvas");
  canvas.addEventListener("webglcontextlost", function (e) {
    statusText.textContent = "The graphics were lost: reload the page.";
    statusBox.style.display = "";
    e.preventDefault();
  });

  window.Module = {
    canvas: canvas,
    arguments: args,
    print: function (text) { console.log(text); },
    printErr: function (text) { console.log(text); },
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || "");
      if (m) statusBar.style.width = Math.round(100 * m[1] / m[2]) + "%";
      if (!text) statusBox.style.display = "none";
    },
    onAbort: function (what) {
      statusBox.style.display = "";
      statusBox.className = "failed";
      statusText.textContent = "The game stopped: " + what;
    },
  };
  window.addEventListener("error", function (e) {
    if (Module.onAbort && !statusBox.className) Module.onAbort(e.message);
  });
})();
