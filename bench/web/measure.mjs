// The browser build beside the desktop program, in one run: frames per second of the shipped
// test level ("Test Environment") at the same size and full resolution, both drawn in software
// (Chromium's SwiftShader, the desktop's Mesa llvmpipe under Xvfb); the time from opening the
// page to the first frame of the splash and of the main menu; and the sizes of what the page
// loads. Run by bench/web/run, which builds both first.
//
//   node bench/web/measure.mjs DESKTOP_PROGRAM [--frames 600] [--out build/bench/web.json]
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fail, openPage, root, startBrowser, viewport } from "../../tests/web/browser.mjs";

const program = process.argv[2];
const options = { frames: "600", out: path.join(root, "build", "bench", "web.json") };
for (let i = 3; i < process.argv.length; i += 2) {
  options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
}
const fpsLine = /(\d+) frames in ([\d.]+) s of real time: ([\d.]+) frames per second/;
const size = `${viewport.width}x${viewport.height}`;

function desktopFps() {
  const args = ["-a", "-s", `-screen 0 ${size}x24`, program, "Test Environment", "--windowed",
                "--frames", options.frames, "--size", size, "--render-scale", "1"];
  const text = execFileSync("xvfb-run", args, { encoding: "utf8", stdio: ["ignore", "pipe", "pipe"] });
  const match = text.match(fpsLine) || fail("the desktop program printed no frame rate:\n" + text);
  return Number(match[3]);
}

async function browserFigures(context, url) {
  const page = await openPage(context, url);
  const splash = await page.waitForLine(/First frame of 'Splash' at (\d+) ms/, 60);
  const menu = await page.waitForLine(/First frame of 'Main Menu' at (\d+) ms/, 60);
  await page.close();
  const level = await openPage(context, url + "?scene=Test%20Environment&render-scale=1&frames=" +
                                     options.frames);
  const line = await level.waitForLine(fpsLine, 600);
  await level.close();
  return { splash: Number(splash[1]), menu: Number(menu[1]), fps: Number(line[3]) };
}

const desktop = desktopFps();
const { url, context, close } = await startBrowser(path.join(root, "build", "web"));
let browser;
try {
  browser = await browserFigures(context, url);
} finally {
  await close();
}
const bytes = (file) => fs.statSync(path.join(root, "build", "web", file)).size;
const results = {
  level: "Test Environment",
  size,
  frames: Number(options.frames),
  desktopFps: desktop,
  browserFps: browser.fps,
  // How much longer a frame takes in the browser; the goal is at most 1.5.
  frameTimeRatio: desktop / browser.fps,
  pageToSplashFirstFrameMs: browser.splash,
  pageToMainMenuFirstFrameMs: browser.menu,
  wasmBytes: bytes("koravelle.wasm"),
  jsBytes: bytes("koravelle.js"),
  contentPackageBytes: bytes("koravelle.data"),
};
fs.mkdirSync(path.dirname(options.out), { recursive: true });
fs.writeFileSync(options.out, JSON.stringify(results, null, 2) + "\n");
console.log(JSON.stringify(results, null, 2));
