// The browser build beside the desktop program, in one run: frames per second of the shipped
// test level ("Test Environment") at the same size in pixels and full resolution, both drawn in
// software (Chromium's SwiftShader, the desktop's Mesa llvmpipe under Xvfb); the time from
// opening the page to the first frame of the splash and of the main menu; the longest task that
// held the page's thread while levels 0 and 3 loaded, with the time their load took; and the
// sizes of what the page loads. Both pace their frames to 60 a second, so a figure of 60 says
// only that the frame took less than its 16.7 ms; the size is large enough for software drawing
// to take longer. Run by bench/web/run, which builds both first.
//
//   node bench/web/measure.mjs --desktop "LINE" [--frames 600] [--size 1920x1080]
//                              [--out build/bench/web.json]
//
// LINE is the desktop program's own closing line for the same level, frames and size
// ("600 frames in 10.0 s of real time: 60.0 frames per second, ..."), which bench/web/run gets
// from it under xvfb-run.
import fs from "node:fs";
import path from "node:path";
import { fail, levelLoad, openPage, root, startBrowser } from "../../tests/web/browser.mjs";

const options = { desktop: "", frames: "600", size: "1920x1080",
                  out: path.join(root, "build", "bench", "web.json") };
for (let i = 2; i < process.argv.length; i += 2) {
  options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
}
const fpsLine = /(\d+) frames in ([\d.]+) s of real time: ([\d.]+) frames per second/;
const size = options.size;
const [width, height] = size.split("x").map(Number);

async function browserFigures(context, url) {
  const page = await openPage(context, url);
  const splash = await page.waitForLine(/First frame of 'Splash' at (\d+) ms/, 60);
  const menu = await page.waitForLine(/First frame of 'Main Menu' at (\d+) ms/, 60);
  await page.close();
  const level = await openPage(context, url + "?scene=Test%20Environment&render-scale=1&frames=" +
                                     options.frames);
  const line = await level.waitForLine(fpsLine, 600);
  await level.close();
  // The longest task of each level's load ("Game Play" with its environment), beside what an
  // ordinary frame of the level takes on this software renderer.
  const loads = {};
  for (const number of [0, 3]) {
    const page = await openPage(context, url + "?level=" + number);
    loads[number] = await levelLoad(page, 120);
    await page.close();
  }
  return { splash: Number(splash[1]), menu: Number(menu[1]), fps: Number(line[3]), loads };
}

const desktopLine = options.desktop.match(fpsLine) ||
  fail("--desktop: expected the desktop program's frame rate line, got: " + options.desktop);
const desktop = Number(desktopLine[3]);
// One device pixel to a CSS pixel, so that both draw the same number of pixels.
const { url, context, close } = await startBrowser(path.join(root, "build", "web"),
                                                   { size: { width, height }, ratio: 1 });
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
  levelLoads: browser.loads,
};
fs.mkdirSync(path.dirname(options.out), { recursive: true });
fs.writeFileSync(options.out, JSON.stringify(results, null, 2) + "\n");
console.log(JSON.stringify(results, null, 2));
