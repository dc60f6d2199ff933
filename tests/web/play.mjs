// The browser build in headless Chromium: level 0 loads without holding the page, the bot plays
// from the splash through the menus to level 0's reward panel, fingers on the on-screen joystick
// move the player, and a reload of the page keeps the stored level. Run by scripts/test (through tests/web/run) when Chromium and
// emscripten are installed; it serves build/web with scripts/serve on a loopback port.
//
//   tests/web/run [--folder build/web] [--only load|bot|touch|reload]
import fs from "node:fs";
import path from "node:path";
import { decodePng, fail, levelLoad, looks, openPage, pixelRatio, root, startBrowser, until,
         viewport } from "./browser.mjs";

const options = { folder: path.join(root, "build", "web"), only: "" };
for (let i = 2; i < process.argv.length; i += 2) {
  options[process.argv[i].replace(/^--/, "")] = process.argv[i + 1];
}

const results = {};
const cases = {
  // The bot from the splash through the menus to level 0's reward panel; the frame shows the
  // game, not a blank canvas.
  async bot(context, url) {
    const page = await openPage(context, url + "?bot=1");
    await page.waitForLine(/First frame of 'Main Menu'/, 60);
    // Level 0 opens level 1 as its reward panel comes up; the bot reads it for a second.
    await page.waitForLine(/current level 0, unlocked up to level 1\./, 300);
    const shot = await page.screenshot({ type: "png" });
    fs.mkdirSync(path.join(root, "build", "web-test"), { recursive: true });
    fs.writeFileSync(path.join(root, "build", "web-test", "reward.png"), shot);
    const seen = looks(decodePng(shot));
    if (seen.colours < 16 || seen.other < 0.05) {
      fail(`the frame after level 0 looks blank: ${seen.colours} colours, ` +
           `${(seen.other * 100).toFixed(1)} % not the commonest one`);
    }
    await until("storing the progress", 20, () => page.evaluate(() => Module.koravelleStored()));
    // A component that threw (a thread the page cannot start, say) leaves the game half made
    // even when the level still completes.
    const thrown = page.lines.filter((line) => /Exception in |^page error/.test(line));
    if (thrown.length > 0) {
      fail(`the page reported errors:\n${thrown.join("\n")}`);
    }
    results.reward = seen;
    return page;
  },

  // Fingers: one holds the joystick pushed forward while another drags across the look pad, and
  // the player walks and the camera turns. Then the page is turned upright and the game follows
  // its size.
  async touch(context, url) {
    const page = await openPage(context, url + "?level=0");
    const cdp = await context.newCDPSession(page);
    const touch = (type, points) => cdp.send("Input.dispatchTouchEvent", {
      type, touchPoints: points.map(([x, y, id]) => ({ x, y, id, radiusX: 4, radiusY: 4, force: 1 })),
    });
    await page.waitForLine(/First frame of 'Game Play'/, 60);
    // The joystick counts as there once a finger could take it up: the level's opening fade
    // and any panel over it are gone.
    const state = await until("the joystick", 60, async () => {
      const s = await page.state();
      return s.joystick && s.player ? s : null;
    });
    const [left, top, width, height] = state.joystick;
    const stick = [left + width / 2, top + height / 2];
    // Upper right: the look pad's half of the screen, clear of the map and the buttons.
    const look = [viewport.width - 360, 120];
    const before = state;
    await touch("touchStart", [[...stick, 2], [...look, 3]]);
    for (let step = 1; step <= 30; ++step) {
      // The stick is pushed up and held there; the other finger drags across the look pad.
      await touch("touchMove", [[stick[0], stick[1] - Math.min(step * 10, 100), 2],
                                [look[0] - step * 10, look[1], 3]]);
      await new Promise((resolve) => setTimeout(resolve, 50));
    }
    const after = await page.state();
    await touch("touchEnd", []);
    const moved = Math.hypot(after.player[0] - before.player[0], after.player[2] - before.player[2]);
    if (moved < 0.5) {
      fail(`the player moved ${moved.toFixed(2)} m with the joystick held forward for 1.5 s`);
    }
    const turned = Math.acos(Math.max(-1, Math.min(1,
      before.camera[0] * after.camera[0] + before.camera[2] * after.camera[2]))) * 180 / Math.PI;
    // Walking alone turns the following camera by a few degrees; the drag turns it by tens.
    if (turned < 15) {
      fail(`the camera turned ${turned.toFixed(1)} degrees while a second finger dragged the look pad`);
    }
    results.touchMoved = moved;
    results.touchTurnedDegrees = turned;
    // Turned upright, as a phone is: the game draws at the new size in device pixels.
    await page.setViewportSize({ width: viewport.height, height: viewport.width });
    const wanted = [viewport.height * pixelRatio, viewport.width * pixelRatio];
    await until(`the screen to become ${wanted.join("x")}`, 10, async () => {
      const s = await page.state();
      return s.screen[0] === wanted[0] && s.screen[1] === wanted[1];
    });
    await page.close();
  },

  // Levels 0 and 3 with their environments load a slice a frame: no task holds the page's thread
  // for long. A frame of this software renderer may take near 100 ms by itself, so only a gross
  // regression fails (the whole load in one task took about 400 ms, some ten ordinary frames);
  // bench/web/run reports the figure of each level. Every tile of their navigation meshes comes from the baked files: the
  // page's maths places the geometry as the desktop's does.
  async load(context, url) {
    results.load = {};
    for (const level of [0, 3]) {
      const page = await openPage(context, url + "?level=" + level);
      const load = await levelLoad(page, 60);
      results.load[level] = load;
      // The bound follows the machine: five of its ordinary frames, and never under 250 ms.
      const bound = Math.max(250, 5 * load.frameMsAfter);
      if (load.longestTaskMs > bound) {
        fail(`loading level ${level} with '${load.environment}' held the page for ` +
             `${load.longestTaskMs} ms in one task (at most ${bound} ms here, five ordinary ` +
             `frames of ${load.frameMsAfter} ms)`);
      }
      if (load.tilesBuilt !== 0 || load.tilesBaked === 0) {
        fail(`level ${level}'s navigation mesh: ${load.tilesBaked} tiles from baked files, ` +
             `${load.tilesBuilt} built; every tile should come from the baked files`);
      }
      await page.close();
    }
  },

  // The level stored by the bot's run is there after a reload of the page.
  async reload(context, url, page) {
    page = page || (await cases.bot(context, url));
    await page.close();
    const again = await openPage(context, url);
    const line = await again.waitForLine(/After 1 frames .*current level (\d+), unlocked up to level (\d+)\./, 60);
    if (Number(line[2]) < 1) {
      fail(`after a reload the unlocked level is ${line[2]}, not the 1 that level 0 opened`);
    }
    await again.close();
  },
};

const { url, context, close } = await startBrowser(options.folder);
let failed = 0;
try {
  const order = options.only ? [options.only] : ["load", "touch", "bot", "reload"];
  let botPage = null;
  for (const name of order) {
    const started = Date.now();
    try {
      if (name === "bot") botPage = await cases.bot(context, url);
      else if (name === "reload") await cases.reload(context, url, botPage);
      else await cases[name](context, url);
      console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(0)} s)`);
    } catch (error) {
      ++failed;
      console.log(`FAIL ${name}: ${error.message}`);
    }
  }
} finally {
  await close();
}
console.log(JSON.stringify(results));
process.exit(failed === 0 ? 0 : 1);
