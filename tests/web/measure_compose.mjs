// Measures the composing page in headless Chromium and prints the figures: while the song plays,
// what a key costs the page's thread (a line of comment typed in the middle of the source, with
// Enter and Backspace; recordKeyCosts) with the source grown to 5,000, 15,000 and 30,000 lines of
// comments, then what a paste of 1 MB of comments costs it (the paste itself, the page's longest
// task after it, the compile in the worker), and, given fcplay and the song's sources, whether the
// sound recorded over all of it is still fcplay's render of the song (comments change no note):
// the 200 ms halves against it.
// Run by hand; a busy machine makes it noisy.
// Usage: node measure_compose.mjs SITE_DIR [FCPLAY SONG_DIR]
import path from 'node:path';
import {serveSite, launchChromium, newPage, recordKeyCosts, recordSound, soundBytes, fcplayWav}
  from './browser.mjs';
import {growSource, pasteComments, typeComment} from './compose_editing.mjs';

const [siteDir, fcplay, songDir] = process.argv.slice(2);
if (!siteDir) {
  console.error('usage: node measure_compose.mjs SITE_DIR [FCPLAY SONG_DIR]');
  process.exit(2);
}
const listen = Boolean(fcplay && songDir);
const keysPerSize = 30;

const site = await serveSite(siteDir);
const browser = await launchChromium();
const page = await newPage(browser);
await page.context().grantPermissions(['clipboard-read', 'clipboard-write'],
                                      {origin: new URL(site.url).origin});
await recordKeyCosts(page);
if (listen) await recordSound(page);
// The longest tasks of the page's thread, and each compile's time in the worker.
await page.addInitScript(() => {
  window.longTasks = [];
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) window.longTasks.push(entry.duration);
  }).observe({entryTypes: ['longtask']});
  // The paste's own task: from its event to the page laid out again after the editor took it.
  window.pasteCosts = [];
  let pasteStart = 0;
  window.addEventListener('paste', () => { pasteStart = performance.now(); }, true);
  window.addEventListener('paste', () => {
    document.body.getBoundingClientRect();
    window.pasteCosts.push(performance.now() - pasteStart);
  });
  window.compileTimes = [];
  const PageWorker = window.Worker;
  window.Worker = class extends PageWorker {
    constructor(...args) {
      super(...args);
      const asked = new Map();
      const post = this.postMessage.bind(this);
      this.postMessage = (message, ...rest) => {
        if (message.compile) asked.set(message.compile, performance.now());
        return post(message, ...rest);
      };
      this.addEventListener('message', (event) => {
        const at = asked.get(event.data.compile);
        if (at !== undefined) window.compileTimes.push(performance.now() - at);
      });
    }
  };
});
await page.goto(`${site.url}compose.html`);
await page.locator('#state', {hasText: 'compiled: '}).waitFor();
await page.locator('#play').click();

const settle = async () => {
  await page.waitForTimeout(1500);
  await page.evaluate(() => { window.keyCosts = []; window.longTasks = []; });
};
const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${sorted[sorted.length >> 1].toFixed(1)} ms, ` +
         `longest ${sorted[sorted.length - 1].toFixed(1)} ms`;
};

for (const size of [5000, 15000, 30000]) {
  const lines = await growSource(page, size);
  await settle();
  await typeComment(page, keysPerSize);
  const costs = await page.evaluate(() => window.keyCosts);
  console.log(`${lines} lines: ${costs.length} keys, ${summary(costs)}`);
}

await settle();
const pasted = await pasteComments(page, 1 << 20);
await page.waitForTimeout(3000);
const after = await page.evaluate(() => ({tasks: window.longTasks, compiles: window.compileTimes,
                                          paste: window.pasteCosts[0]}));
console.log(`paste of ${pasted} bytes: ${after.paste.toFixed(1)} ms in its event's task; ` +
            `tasks over 50 ms since: ${after.tasks.length} ` +
            `(the longest ${Math.max(0, ...after.tasks).toFixed(0)} ms); the compile after it ` +
            `${after.compiles[after.compiles.length - 1].toFixed(0)} ms in the worker, ` +
            `${await page.locator('#state').textContent()}`);

if (listen) {
  const half = 35280, leadIn = 2 * half;
  const seconds = Math.floor(await page.evaluate(() => {
    const r = window.soundRecord, last = r.chunks[r.chunks.length - 1];
    return (last.frame - r.starts[0]) / 44100;
  }));
  const heard = await soundBytes(page, seconds * 44100);
  const song = fcplayWav(fcplay, path.join(songDir, 'song.fcs'), '--seconds', String(seconds - 0.4));
  const expected = Buffer.concat([Buffer.alloc(leadIn), song.subarray(44)]);
  const slice = (bytes, n) => bytes.subarray(n * half, (n + 1) * half);
  let wrong = 0, first = -1;
  for (let n = 0; n < expected.length / half; ++n) {
    if (slice(heard, n).equals(slice(expected, n))) continue;
    if (first < 0) first = n;
    ++wrong;
  }
  console.log(heard.length === 0 ? 'sound: the recording began too late' :
              `sound: ${seconds} s heard, ${expected.length / half} halves, ${wrong} unlike ` +
              `fcplay's render` + (first < 0 ? '' : `, the first at ${(first * 0.2).toFixed(1)} s`));
}
await browser.close();
await site.close();
