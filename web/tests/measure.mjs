// Measures the site in headless Chromium and prints the figures: each page's size gzip-compressed
// (html, scripts, style, module), the time from the click to the first intro frame put into the
// canvas (several runs), and over a run of the intro the frames per second held, the longest gap
// between two frames and, given fcplay and the song, the 200 ms halves of the sound heard wrong
// against fcplay's render (each one a late refill). Run by hand; a busy machine makes it noisy.
// Usage: node measure.mjs SITE_DIR [SECONDS [FCPLAY SONG]]
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import zlib from 'node:zlib';
import {serveSite, launchChromium, newPage, recordPresents, recordSound, soundBytes}
  from './browser.mjs';

const [siteDir, secondsText = '60', fcplay, song] = process.argv.slice(2);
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

const listen = Boolean(fcplay && song);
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
  const work = fs.mkdtempSync(path.join(os.tmpdir(), 'measure-'));
  const wav = path.join(work, 'song.wav');
  execFileSync(fcplay, ['--wav', wav, '--seconds', String(heardSeconds - 0.4), song]);
  const expected = Buffer.concat([Buffer.alloc(leadIn), fs.readFileSync(wav).subarray(44)]);
  fs.rmSync(work, {recursive: true, force: true});
  let wrong = 0;
  for (let at = 0; at < expected.length; at += half)
    if (!heard.subarray(at, at + half).equals(expected.subarray(at, at + half))) ++wrong;
  console.log(heard.length === 0 ? 'sound: the recording began too late' :
              `sound: ${heardSeconds} s heard, ${expected.length / half} halves, ` +
              `${wrong} heard wrong (late refills)`);
}
await browser.close();
await site.close();
