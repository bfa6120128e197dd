// The browser build's budgets, measured in headless Chromium against vantro-server on
// 127.0.0.1: the wasm gzipped, everything the page downloads (as sent over the wire), the
// home screen drawn after navigation, and frames per second in a running game (autoplay),
// beside what the same browser gives a bare WebGL canvas and what our software path costs.
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { startServer } = require("../../tests/web/vantro-server.js");

const [serverBin, site] = process.argv.slice(2);
const MB = 1024 * 1024;
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// One visit with an empty cache: bytes on the wire and the time to the home screen.
async function visit(browser, url) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960 });
  // How long the game's own work in each animation frame takes, beside how often the
  // browser gives it a frame: the two tell the game's cost from the compositor's.
  await page.evaluateOnNewDocument(() => {
    const raf = window.requestAnimationFrame.bind(window);
    window.vantroWork = [];
    window.requestAnimationFrame = (cb) => raf((t) => {
      const s = performance.now();
      cb(t);
      window.vantroWork.push(performance.now() - s);
    });
  });
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.setCacheDisabled", { cacheDisabled: true });
  const bytes = new Map();
  cdp.on("Network.responseReceived", (e) => bytes.set(e.requestId, { url: e.response.url, size: 0 }));
  cdp.on("Network.loadingFinished", (e) => { if (bytes.has(e.requestId)) bytes.get(e.requestId).size = e.encodedDataLength; });
  let homeAt = 0;
  const start = Date.now();
  page.on("console", (m) => { if (!homeAt && m.text().includes("Start-up: the home screen is on screen")) homeAt = Date.now(); });
  await page.goto(url, { waitUntil: "load" });
  for (let i = 0; i < 600 && !homeAt; ++i) await sleep(50);
  await sleep(500);
  return { page, files: [...bytes.values()], homeSeconds: homeAt ? (homeAt - start) / 1000 : Infinity };
}

async function framesPerSecond(page, seconds) {
  const frames = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._vantro_state())).frameCount);
  // Frame intervals as the page sees them, to report the slowest too.
  await page.evaluate(() => {
    window.vantroWork = [];
    window.vantroGaps = [];
    let last = performance.now();
    const tick = (t) => { window.vantroGaps.push(t - last); last = t; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
  });
  const f0 = await frames(), t0 = Date.now();
  await sleep(seconds * 1000);
  const f1 = await frames(), t1 = Date.now();
  const gaps = await page.evaluate(() => window.vantroGaps.slice(5).sort((a, b) => a - b));
  const p99 = gaps.length ? gaps[Math.floor(gaps.length * 0.99)] : 0;
  const work = await page.evaluate(() => window.vantroWork.slice().sort((a, b) => a - b));
  const at = (q) => (work.length ? work[Math.floor(work.length * q)] : 0);
  return { fps: (f1 - f0) / ((t1 - t0) / 1000), p99, workMedian: at(0.5), workP90: at(0.9) };
}

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vantro-web-bench-"));
  const { server, url } = await startServer(serverBin, site, dir, ["--no-access-log"]);
  const browser = await puppeteer.launch({ executablePath: process.env.VANTRO_CHROMIUM || "/usr/bin/chromium", headless: true,
    userDataDir: path.join(dir, "profile"),
    args: ["--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
           "--autoplay-policy=no-user-gesture-required"] });
  try {
    const homes = [];
    let last;
    for (let i = 0; i < 3; ++i) {
      if (last) await last.page.close();
      last = await visit(browser, url + "/play/?autoplay");
      homes.push(last.homeSeconds);
    }
    homes.sort((a, b) => a - b);
    const wasm = last.files.find((f) => f.url.endsWith(".wasm"));
    const total = last.files.reduce((s, f) => s + f.size, 0);
    await sleep(3000);  // the bot starts a free-play game
    const run = await framesPerSecond(last.page, 5);
    const rows = [
      ["wasm, gzipped", (wasm ? wasm.size : NaN) / MB, 2, "MB", (v, b) => v <= b],
      ["all downloads", total / MB, 12, "MB", (v, b) => v <= b],
      ["home screen after navigation (median of 3)", homes[1], 3, "s", (v, b) => v <= b],
      ["frames per second in a running game", run.fps, 60, "fps", (v, b) => v >= b * 0.95],
    ];
    console.log("web budgets (headless Chromium, software WebGL, 127.0.0.1)");
    for (const [name, value, budget, unit, ok] of rows) {
      console.log(`  ${name.padEnd(44)} ${value.toFixed(2).padStart(8)} ${unit.padEnd(4)} budget ${String(budget).padStart(3)} ${unit.padEnd(4)}` +
                  ` ratio ${(value / budget).toFixed(2)}  ${ok(value, budget) ? "within" : "OVER"}`);
    }
    console.log(`  slowest 1% of frame intervals: ${run.p99.toFixed(1)} ms; the game's work per frame: median ` +
                `${run.workMedian.toFixed(1)} ms, 90th percentile ${run.workP90.toFixed(1)} ms ` +
                `(${(run.workMedian / (1000 / 60)).toFixed(2)} of a 60 fps frame)`);
    console.log("  downloads: " + last.files.filter((f) => f.size > 10000)
                  .map((f) => path.basename(new URL(f.url).pathname) + " " + (f.size / MB).toFixed(2) + " MB").join(", "));
    // What this browser gives any page here: a canvas of the game's size cleared by WebGL in
    // every frame. The game's rate against it tells the game's cost from the machine's.
    const blank = await browser.newPage();
    await blank.setViewport({ width: 540, height: 960 });
    await blank.setContent("<canvas id=c width=540 height=960></canvas>");
    const ceiling = await blank.evaluate((ms) => new Promise((resolve) => {
      const gl = document.getElementById("c").getContext("webgl");
      let frames = 0, first = 0;
      const tick = (t) => {
        if (!first) first = t;
        gl.clearColor((frames % 60) / 60, 0.2, 0.3, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
        ++frames;
        if (t - first < ms) requestAnimationFrame(tick);
        else resolve((frames - 1) / ((t - first) / 1000));
      };
      requestAnimationFrame(tick);
    }), 5000);
    await blank.close();
    console.log(`  this browser's own ceiling (a WebGL canvas of that size cleared each frame): ${ceiling.toFixed(1)} fps; ` +
                `the game runs at ${(run.fps / ceiling).toFixed(2)} of it`);
    // The same game through our software path, in the same run: what WebGL saves the page.
    await last.page.close();
    last = await visit(browser, url + "/play/?autoplay&renderer=software");
    await sleep(3000);
    const soft = await framesPerSecond(last.page, 5);
    console.log(`  software path beside WebGL: ${soft.fps.toFixed(1)} fps against ${run.fps.toFixed(1)}; the game's work ` +
                `per frame ${soft.workMedian.toFixed(1)} ms against ${run.workMedian.toFixed(1)} ms ` +
                `(ratio ${(soft.workMedian / Math.max(run.workMedian, 0.01)).toFixed(1)})`);
  } finally {
    await browser.close();
    server.kill("SIGTERM");
    fs.rmSync(dir, { recursive: true, force: true });
  }
})().catch((e) => { console.error("web bench: " + e.message); process.exit(1); });
