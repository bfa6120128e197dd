// A vantro-server of this build on 127.0.0.1 at a port the system picks, serving the web
// build from `site`, for the browser tests and the web bench.
"use strict";
const { spawn } = require("node:child_process");
const path = require("node:path");

// Resolves to { server, url, output } once the server says where it serves; output() is
// everything it has written so far (its log, access lines included).
function startServer(bin, site, dir, extraArgs = []) {
  const server = spawn(bin, ["--listen", "127.0.0.1:0", "--db", "sqlite:" + path.join(dir, "server.db"), "--web-dir", site,
                             ...extraArgs],
                       { env: { ...process.env, VANTRO_HASH_SALT: "browsertestsalt0123456789" }, stdio: ["ignore", "pipe", "pipe"] });
  let out = "";
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("vantro-server did not start:\n" + out)), 20000);
    const read = (d) => {
      out += d;
      const m = /serving http:\/\/127\.0\.0\.1:(\d+)/.exec(out);
      if (m) {
        clearTimeout(timer);
        resolve({ server, url: "http://127.0.0.1:" + m[1], output: () => out });
      }
    };
    server.stdout.on("data", read);
    server.stderr.on("data", read);
    server.on("exit", (code) => reject(new Error("vantro-server ended with " + code + ":\n" + out)));
  });
}

module.exports = { startServer };
