// Measures the site in headless Chromium and prints the figures: each page's size gzip-compressed
// (html, scripts, style, modules), the time from the click to the first intro frame put into the
// canvas (several runs), and over a run of the intro the frames per second held, the longest gap
// between two frames and, given fcplay and the song, the late refills heard: the sound's 200 ms
// halves against fcplay's render. Run by hand; a busy machine makes it noisy. (The composing
// page's keys and pastes: measure_compose.mjs.)
// Usage: node measure.mjs SITE_DIR [SECONDS [FCPLAY SONG]]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {serveSite, launchChromium, newPage, recordPresents, recordSound, soundBytes, fcplayWav}
  from './browser.mjs';

const [siteDir, secondsText = '60', fcplay, songFile] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node measure.mjs SITE_DIR [SECONDS [FCPLAY SONG]]');
  process.exit(2);
}
const seconds = Number(secondsText);
const startRuns = 5;

const pages = {
  'intro page': ['index.html', 'intro-page.js', 'page.css', 'intro-module.js', 'intro-module.wasm'],
  'player page': ['player.html', 'player-page.js', 'player.css', 'player-module.js',
                  'player-module.wasm'],
  'composing page': ['compose.html', 'compose-page.js', 'player.css', 'compose.css',
                     'codemirror.js', 'codemirror.css', 'compose-module.js', 'compose-module.wasm',
                     'compile-worker.js', 'compile-module.js', 'compile-module.wasm'],
};
for (const [page, files] of Object.entries(pages)) {
  let raw = 0, packed = 0;
  for (const name of files) {
    const data = fs.readFileSync(path.join(siteDir, name));
    raw += data.length;
    packed += zlib.gzipSync(data, {level: 9}).length;
  }
  console.log(`${page}: ${raw} bytes, ${packed} bytes gzip-compressed (${files.join(', ')})`);
}

const site = await serveSite(siteDir);
const browser = await launchChromium();

async function openAndStart({sound = false} = {}) {
  const page = await newPage(browser);
  await recordPresents(page);
  if (sound) await recordSound(page);
  await page.addInitScript(() => {
    window.addEventListener('click', (event) => { window.clickTime = event.timeStamp; }, true);
  });
  await page.goto(site.url);
  await page.waitForFunction(() => window.presentTimes.length >= 1);
  await page.mouse.click(400, 300);
  await page.waitForFunction(() => window.presentTimes.length >= 2);
  const ms = await page.evaluate(() => window.presentTimes[1] - window.clickTime);
  return {page, ms};
}

const starts = [];
for (let i = 0; i < startRuns; ++i) {
  const {page, ms} = await openAndStart();
  starts.push(ms);
  await page.context().close();
}
starts.sort((a, b) => a - b);
console.log(`click to first frame: ${starts.map((t) => t.toFixed(0)).join(', ')} ms ` +
            `(median ${starts[startRuns >> 1].toFixed(0)} ms)`);

const listen = Boolean(fcplay && songFile);
const {page} = await openAndStart({sound: listen});
await page.waitForTimeout(1000);
const from = await page.evaluate(() => window.presentTimes.length);
await page.waitForTimeout(seconds * 1000);
const run = await page.evaluate((first) => {
  const t = window.presentTimes.slice(first - 1);
  let longest = 0, late = 0;
  for (let i = 1; i < t.length; ++i) {
    const gap = t[i] - t[i - 1];
    longest = Math.max(longest, gap);
    if (gap > 1.5 * 1000 / 60) ++late;
  }
  return {frames: t.length - 1, span: t[t.length - 1] - t[0], longest, late};
}, from);
console.log(`frames: ${run.frames} in ${(run.span / 1000).toFixed(2)} s = ` +
            `${(run.frames * 1000 / run.span).toFixed(2)} per second; longest gap ` +
            `${run.longest.toFixed(1)} ms; gaps over 1.5 refreshes: ${run.late}`);

if (listen) {
  // The sound from the ring's first byte over the whole run: 400 ms of silence, then the song.
  const half = 35280, leadIn = 2 * half;
  const heardSeconds = Math.floor(seconds);
  const heard = await soundBytes(page, heardSeconds * 44100);
  const song = fcplayWav(fcplay, songFile, '--seconds', String(heardSeconds - 0.4));
  const expected = Buffer.concat([Buffer.alloc(leadIn), song.subarray(44)]);
  // A late refill leaves a half of the ring to play again as it was, and the song goes on a half
  // later: each half heard is the song's next one or a repeat of the half heard 400 ms before.
  const slice = (bytes, n) => bytes.subarray(n * half, (n + 1) * half);
  let late = 0, wrong = 0, first = -1;
  for (let n = 0; n < expected.length / half; ++n) {
    if (slice(heard, n).equals(slice(expected, n - late))) continue;
    if (first < 0) first = n;
    if (n >= 2 && slice(heard, n).equals(slice(heard, n - 2))) ++late; else ++wrong;
  }
  console.log(heard.length === 0 ? 'sound: the recording began too late' :
              `sound: ${heardSeconds} s heard, ${expected.length / half} halves: ` +
              `${late} played again (late refills), ${wrong} otherwise wrong` +
              (first < 0 ? '' : `; the first at ${(first * 0.2).toFixed(1)} s`));
}
await browser.close();
await site.close();
