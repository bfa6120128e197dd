// The browser build in Debian's headless Chromium, served by a real vantro-server on
// 127.0.0.1: the page draws the home screen; Play, a stage and a tap that scores; a reload
// keeps the gems; the leaderboards come from the server that served the page.
//
//   node --test browser.test.js      (VANTRO_SERVER_BIN and VANTRO_WEB_SITE set by CTest)
"use strict";
const { test, before, after } = require("node:test");
const assert = require("node:assert");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { startServer } = require("./vantro-server.js");

const SERVER = process.env.VANTRO_SERVER_BIN;
const SITE = process.env.VANTRO_WEB_SITE;
const CHROMIUM = process.env.VANTRO_CHROMIUM || "/usr/bin/chromium";
const TAP_MS = 80;  // a press with no gap between down and up is read as nothing
const MENU_SETTLE_MS = 1000;  // menus slide in; a press during the slide may miss

let server, serverUrl, browser, page, workDir, freshGems;
let serverOutput = () => "";  // the server's log, access lines included
const log = [];

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Polls `check` until it gives a truthy value; fails with `what` after `ms`.
async function until(what, check, ms = 20000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await check();
    if (v) return v;
    if (Date.now() > end) throw new Error("timed out waiting for " + what + "\nlast page lines:\n" + log.slice(-15).join("\n"));
    await sleep(50);
  }
}

const state = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._vantro_state())));

async function locate(name) {
  const at = await page.evaluate((n) => Module.ccall("vantro_locate", "string", ["string"], [n]), name);
  if (!at) return null;
  const [x, y] = at.split(",").map(Number);
  // The game's screen pixels are the canvas's: the test page is 9:16 at one pixel per point.
  return { x, y };
}

async function tapAt(p) {
  await page.mouse.move(p.x, p.y);
  await page.mouse.down();
  await sleep(TAP_MS);
  await page.mouse.up();
}

// Taps the named element once the menu that holds it has come to rest.
async function tap(name) {
  await until("element " + name, () => locate(name));
  await sleep(MENU_SETTLE_MS);
  await tapAt(await locate(name));
}

async function openGame(query = "") {
  log.length = 0;  // each page's own lines
  page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960 });
  page.on("console", (m) => log.push(m.text()));
  page.on("pageerror", (e) => log.push("page error: " + e.message));
  await page.goto(serverUrl + "/play/" + query, { waitUntil: "load" });
  await until("the home screen", () => log.some((l) => l.includes("Start-up: the home screen is on screen")), 60000);
  // The page's recent frame interval, for taps timed to land in the next frame.
  await page.evaluate(() => {
    let last = performance.now(), interval = 1 / 60;
    const tick = (t) => { interval = 0.8 * interval + 0.2 * Math.min((t - last) / 1000, 0.25); last = t; requestAnimationFrame(tick); };
    requestAnimationFrame(tick);
    window.frameSeconds = () => interval;
  });
}

before(async () => {
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), "vantro-web-test-"));
  let output;
  ({ server, url: serverUrl, output } = await startServer(SERVER, SITE, workDir));
  serverOutput = output;
  browser = await puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    userDataDir: path.join(workDir, "profile"),  // IndexedDB survives a reload
    args: ["--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
           "--autoplay-policy=no-user-gesture-required", "--disable-background-timer-throttling",
           "--disable-renderer-backgrounding"],
  });
  await openGame();
});

after(async () => {
  if (browser) await browser.close();
  if (server) server.kill("SIGTERM");
  fs.rmSync(workDir, { recursive: true, force: true });
});

test("the page loads and draws the home screen", async () => {
  const s = await state();
  freshGems = s.gemsValue;
  assert.strictEqual(s.scene, "game");
  assert.strictEqual(s.overlays.homeScreen, true);
  // WebGL draws, not our software path on the page's one thread, unless the address asks.
  assert.ok(log.some((l) => l.includes("Window open, drawing with the opengles2 renderer")), log.join("\n"));
  // Drawn, not blank: what the browser shows holds many colours.
  const shot = await page.screenshot({ encoding: "base64" });
  if (process.env.VANTRO_WEB_SHOT) fs.writeFileSync(process.env.VANTRO_WEB_SHOT, Buffer.from(shot, "base64"));
  const colours = await page.evaluate(async (png) => {
    const img = new Image();
    img.src = "data:image/png;base64," + png;
    await img.decode();
    const copy = document.createElement("canvas");
    copy.width = 54; copy.height = 96;
    copy.getContext("2d").drawImage(img, 0, 0, 54, 96);
    const px = copy.getContext("2d").getImageData(0, 0, 54, 96).data;
    const seen = new Set();
    for (let i = 0; i < px.length; i += 4) seen.add((px[i] >> 4) + "," + (px[i + 1] >> 4) + "," + (px[i + 2] >> 4));
    return seen.size;
  }, shot);
  assert.ok(colours > 20, "the canvas shows only " + colours + " colours");
  assert.ok(!log.some((l) => l.startsWith("page error")), log.filter((l) => l.startsWith("page error")).join("\n"));
});

test("Play, a stage, and a tap at the right moment scores", async () => {
  await tap("playButton");
  await until("the stage menu", async () => (await state()).overlays.levelMenu);
  await tap("Hearts");
  await tap("2 colors");
  await until("a game running", async () => !(await state()).isGameOver);
  const before = (await state()).scoreValue;
  // The ball waits; tap when the segment that will be under it on landing is its colour.
  // The tap is read in the next frame: the wheel turns on for about one frame more.
  await until("a moment when a tap scores",
              () => page.evaluate(() => Module._vantro_tap_would_score(14, frameSeconds()) === 1), 15000);
  await tapAt({ x: 270, y: 600 });
  await until("the score to rise", async () => (await state()).scoreValue > before, 10000);
});

test("a reload keeps the gems", async () => {
  // The game stores what a game earned when it ends: lose it, let the countdown run out.
  const synced = await page.evaluate(() => Module.vantroSyncs || 0);
  await until("a moment when a tap misses",
              () => page.evaluate(() => Module._vantro_tap_would_miss(14, frameSeconds()) === 1), 15000);
  await tapAt({ x: 270, y: 600 });
  await until("the results", async () => (await state()).overlays.results, 30000);
  const gems = (await state()).gemsValue;
  assert.notStrictEqual(gems, freshGems, "the game earned gems");
  await until("the saved game in IndexedDB",
              () => page.evaluate((n) => !Module.vantroSyncing && (Module.vantroSyncs || 0) > n, synced));
  await page.close();
  await openGame();
  const after = await state();
  assert.strictEqual(after.gemsValue, gems);
});

test("the leaderboards load from the server that served the page", async () => {
  await until("the home screen buttons", async () => (await state()).overlays.homeScreen);
  await tap("leaderBoards");
  await until("the leaderboards screen", async () => (await state()).overlays.leaderBoards);
  await until("a leaderboard request answered by the serving server",
              () => / GET \/activate\/lb\.php 200 /.test(serverOutput()), 20000);
  assert.ok(!log.some((l) => /lb\.php/.test(l) && /error|fail/i.test(l)), log.join("\n"));
});

test("a reply past its cap is stopped and logged, as on the desktop", async () => {
  // A server that answers every request with 3 MB, to a page that was told to use it.
  const http = require("node:http");
  const flood = http.createServer((req, res) => {
    res.setHeader("Access-Control-Allow-Origin", "*");
    res.end("A".repeat(3 << 20));
  });
  await new Promise((r) => flood.listen(0, "127.0.0.1", r));
  try {
    await page.close();
    await openGame("?server=" + encodeURIComponent("http://127.0.0.1:" + flood.address().port));
    await tap("leaderBoards");
    await until("the capped reply's log line", () => log.some((l) => /^http: the reply of .* passed \d+ bytes; transfer stopped$/.test(l)), 20000);
    assert.ok(!log.some((l) => l.startsWith("page error")), log.join("\n"));
  } finally {
    flood.close();
  }
});
