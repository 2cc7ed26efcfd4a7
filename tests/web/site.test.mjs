// The site in headless Chromium: ?still=N pictures read from the canvas equal intro_capture's
// frame N (frames around a page turn and a colour-mode change); the intro's first 10 s of sound as
// Web Audio gets it are 400 ms of silence and then fcplay's render, and the sound ends with the
// intro; Space asks for full screen and back, Escape ends the intro and the page says so, the left
// button ends it and the right does not.
// Usage: node site.test.mjs SITE_DIR INTRO_CAPTURE FCPLAY SONG
import test from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {openSession, fcplayWav, newPage, canvasRgb, recordPresents, recordSound, soundBytes}
  from './browser.mjs';

const [siteDir, introCapture, fcplay, song] = process.argv.slice(2);
if (!siteDir || !introCapture || !fcplay || !song) {
  console.error('usage: node site.test.mjs SITE_DIR INTRO_CAPTURE FCPLAY SONG');
  process.exit(2);
}
if (!fs.existsSync(path.join(siteDir, 'intro-module.wasm'))) {
  console.error(`no site in ${siteDir}: build it with scripts/build_web.sh`);
  process.exit(1);
}

const {site, browser, work, close} = await openSession(siteDir, 'site-test-');
test.after(close);

// The capture tool's frame n as RGB bytes.
function capturedRgb(n) {
  const png = path.join(work, `${n}.png`);
  execFileSync(introCapture, ['--frame', String(n), '--out', png]);
  return execFileSync('convert', [png, '-depth', '8', 'rgb:-'], {maxBuffer: 1 << 22});
}

// fcplay's render of `seconds` of the song: its WAV file's sample bytes.
function renderedSong(seconds) {
  return fcplayWav(fcplay, song, '--seconds', String(seconds)).subarray(44);
}

function firstDifference(a, b) {
  for (let i = 0; i < a.length; ++i)
    if (a[i] !== b[i]) return `pixel (${(i / 3 | 0) % 640}, ${(i / 3 / 640) | 0})`;
  return 'none';
}

// Opens the intro, clicks "click to start" and waits for the intro's own frames.
async function startIntro({sound = false} = {}) {
  const page = await newPage(browser);
  await recordPresents(page);
  if (sound) await recordSound(page);
  await page.goto(site.url);
  await page.waitForFunction(() => window.presentTimes.length >= 1);  // the start line
  await page.mouse.click(400, 300);
  await page.waitForFunction(() => window.presentTimes.length >= 4);
  return page;
}

const presents = (page) => page.evaluate(() => window.presentTimes.length);
async function ended(page) {
  await page.locator('#status', {hasText: 'ended'}).waitFor({state: 'visible'});
  await page.locator('#screen').waitFor({state: 'hidden'});
}

test('still frames equal the capture tool\'s frames', async () => {
  const page = await newPage(browser);
  // 360/361: the first page turn; 480/481: colour mode 1 to 2; 961: mode 3.
  for (const n of [1, 360, 361, 480, 481, 961]) {
    await page.goto(`${site.url}index.html?still=${n}`);
    await page.waitForFunction((title) => document.title === title, `frame ${n}`);
    const box = await page.locator('#screen').boundingBox();
    assert.deepEqual(box, {x: 0, y: 0, width: 640, height: 480}, 'canvas 1:1 at the top-left');
    const shown = await canvasRgb(page);
    const expected = capturedRgb(n);
    assert.equal(shown.length, expected.length);
    assert.ok(shown.equals(expected), `frame ${n} differs, first at ${firstDifference(shown, expected)}`);
  }
  await page.goto(`${site.url}index.html?still=0`);
  assert.equal(await page.locator('#status').textContent(), 'still=0: frames run from 1 to 100000000');
  await page.context().close();
});

test('the intro\'s sound is 400 ms of silence, then fcplay\'s render; it ends with the intro', async () => {
  const leadIn = 70560, seconds = 10;
  const page = await startIntro({sound: true});
  const heard = await soundBytes(page, seconds * 44100);
  assert.ok(heard.length > 0, 'the recording began after the ring\'s first byte');
  const expected = Buffer.concat([Buffer.alloc(leadIn), renderedSong(seconds - leadIn / 176400)]);
  assert.equal(heard.length, expected.length);
  const at = heard.findIndex((byte, i) => byte !== expected[i]);
  assert.equal(at, -1, `the sound differs from byte ${at} (${(at / 176400).toFixed(3)} s) on`);
  await page.mouse.click(400, 300);
  await ended(page);
  await page.waitForFunction(() => window.soundRecord.tap.context.state === 'closed');
  await page.context().close();
});

test('Space asks for full screen and back; Escape ends the intro', async () => {
  const page = await startIntro();
  await page.keyboard.press('Space');
  await page.waitForFunction(() => document.fullscreenElement === document.getElementById('screen'));
  await page.keyboard.press('Space');
  await page.waitForFunction(() => document.fullscreenElement === null);
  await page.keyboard.press('Escape');
  await ended(page);
  const after = await presents(page);
  await page.waitForTimeout(200);
  assert.equal(await presents(page), after, 'no frame after the end');
  await page.context().close();
});

test('the left button ends the intro, the right one does not', async () => {
  const page = await startIntro();
  await page.mouse.click(400, 300, {button: 'right'});
  const before = await presents(page);
  await page.waitForFunction((n) => window.presentTimes.length >= n + 10, before);
  assert.ok(await page.locator('#status').isHidden(), 'still running after the right button');
  await page.mouse.click(400, 300);
  await ended(page);
  await page.context().close();
});
