// Where a running game's frame goes in headless Chromium: the WebGL calls the page makes per
// frame (draws with and without blending, texture uploads, state changes) and the time the
// browser's GPU thread spends per frame, for the game and for a bare canvas in the same run.
//   NODE_PATH=build-web/node/node_modules node bench/web/profile.js <vantro-server> <site>
"use strict";
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const puppeteer = require("puppeteer-core");
const { startServer } = require("../../tests/web/vantro-server.js");

const [serverBin, site, query = ""] = process.argv.slice(2);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Counts every WebGL call by name; draws are split by the blending in force.
function countCalls() {
  window.glCounts = {};
  window.glUploadBytes = 0;
  window.glFrame = 0;
  window.glDraws = [];
  window.glSizes = new Map();
  const ids = new Map();
  const wrap = (proto) => {
    for (const name of Object.getOwnPropertyNames(proto)) {
      const d = Object.getOwnPropertyDescriptor(proto, name);
      if (!d || typeof d.value !== "function" || name === "constructor") continue;
      const f = d.value;
      proto[name] = function (...a) {
        let key = name;
        if (name === "bufferSubData" || name === "bufferData") {
          const src = name === "bufferData" ? a[1] : a[2];
          const at = name === "bufferData" ? 0 : a[1];
          ++window.glFrame;  // SDL sends a frame's vertices in one upload
          if (src && src.buffer) {
            const bytes = new Uint8Array(src.buffer, src.byteOffset, src.byteLength);
            const need = at + bytes.length;
            if (!window.glVbo || window.glVbo.length < need) { const n = new Uint8Array(need); if (window.glVbo) n.set(window.glVbo.subarray(0, Math.min(window.glVbo.length, need))); window.glVbo = n; }
            window.glVbo.set(bytes, at);
          }
        }
        if (name === "vertexAttribPointer" && a[0] === 0) window.glPos = { stride: a[4] || 8, offset: a[5] };
        if (name === "drawArrays" || name === "drawElements") {
          const blended = this.isEnabled(this.BLEND);
          key += blended ? " blended" : " opaque";
          key += " mode" + a[0];
          // The pixels the draw covers: its triangles' area in the canvas's pixels.
          if (name === "drawArrays" && a[0] === this.TRIANGLES && window.glVbo && window.glPos) {
            const f = new DataView(window.glVbo.buffer);
            let area = 0;
            for (let i = a[1]; i + 2 < a[1] + a[2]; i += 3) {
              const p = [0, 1, 2].map((k) => { const o = window.glPos.offset + (i + k) * window.glPos.stride; return [f.getFloat32(o, true), f.getFloat32(o + 4, true)]; });
              area += Math.abs((p[1][0] - p[0][0]) * (p[2][1] - p[0][1]) - (p[2][0] - p[0][0]) * (p[1][1] - p[0][1])) / 2;
            }
            const k2 = blended ? "blended" : "opaque";
            const tex = this.getParameter(this.TEXTURE_BINDING_2D);
            if (tex && !ids.has(tex)) ids.set(tex, ids.size + 1);
            if (window.glDraws.length < 4000) window.glDraws.push({ frame: window.glFrame, blended, area: Math.round(area), tex: tex ? ids.get(tex) : 0, size: window.glSizes.get(tex) || "?", tris: a[2] / 3 });
            window.glFill = window.glFill || {};
            window.glFill[k2] = (window.glFill[k2] || 0) + area;
          }
        }
        if (name === "texImage2D" || name === "texSubImage2D") {
          const sub = name === "texSubImage2D";
          const w = a.length >= 9 ? a[sub ? 4 : 3] : 0;
          const h = a.length >= 9 ? a[sub ? 5 : 4] : 0;
          window.glUploadBytes += w * h * 4;
          if (!sub && w) window.glSizes.set(this.getParameter(this.TEXTURE_BINDING_2D), w + "x" + h);
        }
        window.glCounts[key] = (window.glCounts[key] || 0) + 1;
        return f.apply(this, a);
      };
    }
  };
  wrap(WebGLRenderingContext.prototype);
  if (window.WebGL2RenderingContext) wrap(WebGL2RenderingContext.prototype);
}

async function gpuTimePerFrame(browser, page, seconds, framesOf) {
  await page.tracing.start({ categories: ["gpu", "viz", "cc", "disabled-by-default-gpu.service", "toplevel"] });
  const f0 = await framesOf(), t0 = Date.now();
  await sleep(seconds * 1000);
  const f1 = await framesOf(), t1 = Date.now();
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString());
  const threads = {};
  for (const e of trace.traceEvents) if (e.ph === "M" && e.name === "thread_name") threads[e.pid + ":" + e.tid] = e.args.name;
  const byThread = {};
  const byName = {};
  for (const e of trace.traceEvents) {
    if (e.ph !== "X" || !e.dur) continue;
    const t = threads[e.pid + ":" + e.tid] || "?";
    if (!/Gpu|Viz|Compositor/i.test(t)) continue;
    if (e.name === "ThreadControllerImpl::RunTask" || e.name === "ThreadPool_RunTask")
      byThread[t] = (byThread[t] || 0) + e.dur;
    else if (/Gpu/.test(t)) byName[e.name] = (byName[e.name] || 0) + e.dur;
  }
  const frames = f1 - f0;
  const fps = frames / ((t1 - t0) / 1000);
  return { fps, frames, byThread, byName };
}

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "vantro-web-profile-"));
  const { server, url } = await startServer(serverBin, site, dir, ["--no-access-log"]);
  const browser = await puppeteer.launch({ executablePath: process.env.VANTRO_CHROMIUM || "/usr/bin/chromium", headless: true,
    userDataDir: path.join(dir, "profile"),
    args: ["--no-sandbox", "--use-gl=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
           "--autoplay-policy=no-user-gesture-required"] });
  const show = (label, r) => {
    console.log(`${label}: ${r.fps.toFixed(1)} fps`);
    const per = (us) => (us / 1000 / Math.max(r.frames, 1)).toFixed(2);
    for (const [t, us] of Object.entries(r.byThread).sort((a, b) => b[1] - a[1]).slice(0, 6))
      console.log(`  thread ${t.padEnd(28)} busy ${per(us)} ms per frame`);
    for (const [n, us] of Object.entries(r.byName).sort((a, b) => b[1] - a[1]).slice(0, process.env.PROFILE_NAMES ? 14 : 0))
      console.log(`    ${n.slice(0, 60).padEnd(60)} ${per(us)} ms per frame`);
  };
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 540, height: 960 });
    await page.evaluateOnNewDocument(countCalls);
    let home = false;
    page.on("console", (m) => { if (m.text().includes("home screen is on screen")) home = true; });
    await page.goto(url + "/play/?autoplay" + query, { waitUntil: "load" });
    for (let i = 0; i < 600 && !home; ++i) await sleep(50);
    await sleep(3500);
    const frames = () => page.evaluate(() => JSON.parse(Module.UTF8ToString(Module._vantro_state())).frameCount);
    await page.evaluate(() => { window.glDraws = []; });
    const c0 = await page.evaluate(() => ({ c: { ...window.glCounts }, b: window.glUploadBytes, f: { ...(window.glFill || {}) } }));
    const g0 = await frames();
    await sleep(2000);
    const c1 = await page.evaluate(() => ({ c: { ...window.glCounts }, b: window.glUploadBytes, f: { ...(window.glFill || {}) } }));
    const g1 = await frames();
    const n = Math.max(g1 - g0, 1);
    console.log(`WebGL calls per frame over ${n} frames (uploads ${((c1.b - c0.b) / n / 1024).toFixed(1)} KiB, ` +
                `fill per frame in screens of 540x960: opaque ${(((c1.f.opaque || 0) - (c0.f.opaque || 0)) / n / 518400).toFixed(2)}, blended ${(((c1.f.blended || 0) - (c0.f.blended || 0)) / n / 518400).toFixed(2)}):`);
    for (const [k, v] of Object.entries(c1.c).map(([k, v]) => [k, v - (c0.c[k] || 0)]).filter(([, v]) => v > 0).sort((a, b) => b[1] - a[1]))
      console.log(`  ${k.padEnd(40)} ${(v / n).toFixed(2)}`);
    const draws = await page.evaluate(() => { const f = window.glDraws[window.glDraws.length - 1].frame - 1; return window.glDraws.filter((d) => d.frame === f); });
    console.log("one frame's draws (texture, triangles, pixels covered):");
    for (const d of draws) console.log(`  ${d.blended ? "blended" : "opaque "} tex ${String(d.tex).padStart(3)} ${d.size.padStart(9)} tris ${String(d.tris).padStart(4)} ${String(d.area).padStart(7)} px`);
    const canvas = await page.evaluate(() => {
      const c = document.getElementById("canvas");
      const gl = c.getContext("webgl2") || c.getContext("webgl");
      return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, dpr: devicePixelRatio,
               attrs: gl && gl.getContextAttributes(), version: gl && gl.getParameter(gl.VERSION) };
    });
    console.log("canvas: " + JSON.stringify(canvas));
    show("game", await gpuTimePerFrame(browser, page, 3, frames));
    await page.close();

    const blank = await browser.newPage();
    await blank.setViewport({ width: 540, height: 960 });
    await blank.setContent("<canvas id=c width=540 height=960></canvas>");
    await blank.evaluate(() => {
      const gl = document.getElementById("c").getContext("webgl");
      window.frames_ = 0;
      const tick = () => {
        gl.clearColor((window.frames_ % 60) / 60, 0.2, 0.3, 1);
        gl.clear(gl.COLOR_BUFFER_BIT);
        ++window.frames_;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    });
    await sleep(500);
    show("bare canvas", await gpuTimePerFrame(browser, blank, 3, () => blank.evaluate(() => window.frames_)));
    // What a full-canvas textured picture costs this browser: k of them per frame, with and without blending.
    for (const [k, blend] of [[1, false], [2, false], [3, false], [1, true], [2, true], [3, true]]) {
      const ref = await browser.newPage();
      await ref.setViewport({ width: 540, height: 960 });
      await ref.setContent("<canvas id=c width=540 height=960></canvas>");
      await ref.evaluate((k, blend) => {
        const gl = document.getElementById("c").getContext("webgl", { alpha: false });
        const sh = (type, src) => { const s = gl.createShader(type); gl.shaderSource(s, src); gl.compileShader(s); return s; };
        const prog = gl.createProgram();
        gl.attachShader(prog, sh(gl.VERTEX_SHADER, "attribute vec2 p; varying vec2 uv; void main() { uv = p * 0.5 + 0.5; gl_Position = vec4(p, 0, 1); }"));
        gl.attachShader(prog, sh(gl.FRAGMENT_SHADER, "precision mediump float; varying vec2 uv; uniform sampler2D t; void main() { gl_FragColor = texture2D(t, uv); }"));
        gl.linkProgram(prog);
        gl.useProgram(prog);
        const buf = gl.createBuffer();
        gl.bindBuffer(gl.ARRAY_BUFFER, buf);
        gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1]), gl.STATIC_DRAW);
        gl.enableVertexAttribArray(0);
        gl.vertexAttribPointer(0, 2, gl.FLOAT, false, 0, 0);
        const px = new Uint8Array(540 * 960 * 4);
        for (let i = 0; i < px.length; ++i) px[i] = (i * 7) & 255;
        gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, 540, 960, 0, gl.RGBA, gl.UNSIGNED_BYTE, px);
        for (const p of [gl.TEXTURE_MIN_FILTER, gl.TEXTURE_MAG_FILTER]) gl.texParameteri(gl.TEXTURE_2D, p, gl.LINEAR);
        for (const p of [gl.TEXTURE_WRAP_S, gl.TEXTURE_WRAP_T]) gl.texParameteri(gl.TEXTURE_2D, p, gl.CLAMP_TO_EDGE);
        if (blend) { gl.enable(gl.BLEND); gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA); }
        window.frames_ = 0;
        const tick = () => { for (let i = 0; i < k; ++i) gl.drawArrays(gl.TRIANGLES, 0, 6); ++window.frames_; requestAnimationFrame(tick); };
        requestAnimationFrame(tick);
      }, k, blend);
      await sleep(500);
      show(`${k} full-canvas picture(s) ${blend ? "blended" : "opaque"}`, await gpuTimePerFrame(browser, ref, 3, () => ref.evaluate(() => window.frames_)));
      await ref.close();
    }
  } finally {
    await browser.close();
    server.kill("SIGTERM");
    fs.rmSync(dir, { recursive: true, force: true });
  }
})().catch((e) => { console.error("web profile: " + e.stack); process.exit(1); });
