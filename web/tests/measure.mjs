// Measures the site in headless Chromium and prints the figures: the intro page's size
// gzip-compressed (html, scripts, style, module), the time from the click to the first intro
// frame put into the canvas (several runs), and the frames per second held over a run with the
// longest gap between two frames. Run by hand; a busy machine makes the times noisy.
// Usage: node measure.mjs SITE_DIR [SECONDS]
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import {serveSite, launchChromium, newPage, recordPresents} from './browser.mjs';

const [siteDir, secondsText = '60'] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node measure.mjs SITE_DIR [SECONDS]');
  process.exit(2);
}
const seconds = Number(secondsText);
const startRuns = 5;

const introFiles = ['index.html', 'intro-page.js', 'page.css', 'intro-module.js', 'intro-module.wasm'];
let raw = 0, packed = 0;
for (const name of introFiles) {
  const data = fs.readFileSync(path.join(siteDir, name));
  raw += data.length;
  packed += zlib.gzipSync(data, {level: 9}).length;
}
console.log(`intro page: ${raw} bytes, ${packed} bytes gzip-compressed (${introFiles.join(', ')})`);

const site = await serveSite(siteDir);
const browser = await launchChromium();

async function openAndStart() {
  const page = await newPage(browser);
  await recordPresents(page);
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

const {page} = await openAndStart();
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
await browser.close();
await site.close();
