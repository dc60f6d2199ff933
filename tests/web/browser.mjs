// What the browser test and the browser benchmark share: scripts/serve on a loopback port,
// Debian's Chromium headless with software WebGL2, pages whose console lines can be waited for,
// and a reader of the PNG screenshots it takes.
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import zlib from "node:zlib";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

export const root = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "..", "..");
export const viewport = { width: 960, height: 540 };
/// As a phone's screen: two device pixels to a CSS pixel.
export const pixelRatio = 2;

export function fail(message) {
  throw new Error(message);
}

/// Chromium from KORAVELLE_CHROMIUM or the PATH.
function findChromium() {
  if (process.env.KORAVELLE_CHROMIUM) {
    return process.env.KORAVELLE_CHROMIUM;
  }
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  fail("no Chromium on the PATH (scripts/setup installs Debian's chromium)");
}

/// Starts scripts/serve on a free loopback port; resolves to the page's address and the server.
function serve(folder) {
  return new Promise((resolve, reject) => {
    const server = spawn(path.join(root, "scripts", "serve"),
                         ["--port", "0", "--folder", folder],
                         { stdio: ["ignore", "pipe", "inherit"] });
    server.on("error", reject);
    server.on("exit", (code) => reject(new Error(`scripts/serve ended with status ${code}`)));
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const line = text.split("\n")[0];
      if (text.includes("\n")) {
        resolve({ url: line.trim(), server });
      }
    });
  });
}

/// The RGBA pixels of a PNG (8 bits a channel, RGB or RGBA, not interlaced).
export function decodePng(buffer) {
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString("ascii", offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6) || body[12] !== 0) {
        fail("the screenshot is a PNG of a kind this reader does not take");
      }
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === "IDAT") {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 4);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0;
      const b = previous[x];
      const c = x >= channels ? previous[x - channels] : 0;
      let add = 0;
      if (filter === 1) add = a;
      else if (filter === 2) add = b;
      else if (filter === 3) add = (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a);
        const pb = Math.abs(p - b);
        const pc = Math.abs(p - c);
        add = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + add) & 0xff;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) pixels[(y * width + x) * 4 + k] = line[x * channels + k];
      pixels[(y * width + x) * 4 + 3] = channels === 4 ? line[x * channels + 3] : 255;
    }
    previous = line;
  }
  return { width, height, pixels };
}

/// How much of a picture is not its commonest colour, and how many colours it has (in steps of
/// 8 per channel): a blank or one-colour frame has almost none of either.
export function looks(png) {
  const counts = new Map();
  for (let i = 0; i < png.pixels.length; i += 4) {
    const key = ((png.pixels[i] >> 3) << 10) | ((png.pixels[i + 1] >> 3) << 5) | (png.pixels[i + 2] >> 3);
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const most = Math.max(...counts.values());
  return { colours: counts.size, other: 1 - most / (png.width * png.height) };
}

/// A page whose console lines are kept, with a way to wait for one.
export async function openPage(context, address) {
  const page = await context.newPage();
  const lines = [];
  const waiters = [];
  page.on("console", (message) => {
    const text = message.text();
    lines.push(text);
    for (const waiter of [...waiters]) {
      const match = text.match(waiter.pattern);
      if (match) {
        waiters.splice(waiters.indexOf(waiter), 1);
        waiter.resolve(match);
      }
    }
  });
  page.on("pageerror", (error) => lines.push("page error: " + error.message));
  page.waitForLine = (pattern, seconds) => {
    const seen = lines.map((line) => line.match(pattern)).find((m) => m);
    if (seen) return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const waiter = { pattern, resolve };
      waiters.push(waiter);
      setTimeout(() => {
        if (waiters.includes(waiter)) {
          reject(new Error(`no console line matching ${pattern} within ${seconds} s; the last lines:\n` +
                           lines.slice(-15).join("\n")));
        }
      }, seconds * 1000);
    });
  };
  page.lines = lines;
  page.state = async () =>
    JSON.parse(await page.evaluate(() => Module.UTF8ToString(Module._koravelle_page_state())));
  // Every task that held the page's thread for 50 ms or more, from the start of the page.
  await page.addInitScript(() => {
    window.koravelleLongTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        window.koravelleLongTasks.push({ start: entry.startTime, duration: entry.duration });
      }
    }).observe({ type: "longtask", buffered: true });
  });
  const opened = Date.now();
  await page.goto(address);
  page.opened = opened;
  return page;
}

/// The load of a level opened with ?level=N: waits until "Game Play" and its environment are in
/// place with their navigation mesh and the page has drawn a second of frames after it, and
/// returns the longest task of the page's thread from its first frame to then (the page's own
/// start is not a level load), with the environment's name, and the time a frame took in the
/// second that follows (what a long task of an ordinary frame is, on this software renderer).
export async function levelLoad(page, seconds) {
  const placed = await page.waitForLine(/Scenes in place: 'Game Play', '([^']+)' at (\d+) ms/, seconds);
  const navigated = await until("the environment's navigation mesh", seconds, () =>
    page.lines.map((line) =>
      line.match(/Navigation mesh \d+ in place at (\d+) ms.*: (\d+) tiles from baked files, (\d+) built/))
      .find((m) => m && Number(m[1]) >= Number(placed[2])));
  const loaded = Number(navigated[1]);
  await until("a second of frames after the load", 30,
              () => page.evaluate((end) => performance.now() > end, loaded + 1000));
  const before = await page.state();
  await new Promise((resolve) => setTimeout(resolve, 2000));
  const after = await page.state();
  const longest = await page.evaluate((end) => {
    const frames = performance.getEntriesByName("koravelle-frames")[0].startTime;
    return Math.max(0, ...window.koravelleLongTasks
      .filter((task) => task.start >= frames && task.start <= end)
      .map((task) => task.duration));
  }, loaded + 1000);
  return { environment: placed[1], loadedMs: loaded, longestTaskMs: Math.round(longest),
           tilesBaked: Number(navigated[2]), tilesBuilt: Number(navigated[3]),
           frameMsAfter: Math.round(2000 / Math.max(1, after.frames - before.frames)) };
}

export async function until(what, seconds, check) {
  const end = Date.now() + seconds * 1000;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) fail(`${what} did not happen within ${seconds} s`);
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
}



/// Serves `folder` and opens Chromium on a fresh profile, with a page of `size` CSS pixels at
/// `ratio` device pixels each; close() ends both.
export async function startBrowser(folder, { size = viewport, ratio = pixelRatio } = {}) {
  const { url, server } = await serve(folder);
  const userData = fs.mkdtempSync(path.join(os.tmpdir(), "koravelle-chromium-"));
  const context = await chromium.launchPersistentContext(userData, {
    executablePath: findChromium(),
    headless: true,
    // Chromium's sandbox cannot start as root; everyone else keeps it.
    chromiumSandbox: process.getuid?.() !== 0,
    viewport: size,
    deviceScaleFactor: ratio,
    hasTouch: true,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
           "--disable-background-networking", "--disable-component-update", "--disable-sync",
           // WebGL2 drawn on the processor, as there is no GPU here.
           "--use-angle=swiftshader", "--enable-unsafe-swiftshader"],
  });
  const close = async () => {
    await context.close();
    server.removeAllListeners("exit");
    server.kill();
    fs.rmSync(userData, { recursive: true, force: true });
  };
  return { url, context, close };
}
