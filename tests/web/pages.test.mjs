// The pages as people open them, in headless Chromium at a phone's 390x700, 1280x800 and
// 1920x1080: the intro's canvas fits the window (shrunk where it is narrow, the largest whole
// multiple of 640x480 where there is room) and nothing needs scrolling sideways; on the player
// page the intro's song plays with one click, each voice's scope and volume bar stand under its
// column of the pattern view, and pausing moves nothing; every page has the icon as its favicon;
// the composing page leads to the song language's guide. Opened from the disk, each page that
// loads a program says in one line that it must be served, and how.
// Usage: node pages.test.mjs SITE_DIR   (SCREENSHOTS=DIR keeps a picture of each page and size)
import test from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import {pathToFileURL} from 'node:url';
import {openSession} from './browser.mjs';

const [siteDir] = process.argv.slice(2);
if (!siteDir || !fs.existsSync(path.join(siteDir, 'player-module.wasm'))) {
  console.error('usage: node pages.test.mjs SITE_DIR (a site built by scripts/build_web.sh)');
  process.exit(2);
}
const {site, browser, close} = await openSession(siteDir, 'pages-test-');
test.after(close);
const shots = process.env.SCREENSHOTS;

const sizes = [
  // The canvas: shrunk to the width; 1:1 (2x would not fit 800 high); twice as large.
  {width: 390, height: 700, canvas: {width: 390, height: 292.5}},
  {width: 1280, height: 800, canvas: {width: 640, height: 480}},
  {width: 1920, height: 1080, canvas: {width: 1280, height: 960}},
];

async function pageAt(size) {
  const context = await browser.newContext({viewport: {width: size.width, height: size.height},
                                            deviceScaleFactor: 1});
  return context.newPage();
}

async function keep(page, name) {
  if (shots) await page.screenshot({path: path.join(shots, `${name}.png`)});
}

async function noSidewaysScroll(page, what) {
  const [scroll, width] = await page.evaluate(() => [document.documentElement.scrollWidth,
                                                     window.innerWidth]);
  assert.ok(scroll <= width, `${what}: ${scroll} px wide in a ${width} px window`);
}

// Where each element is on the page, by selector.
function boxes(page, selectors) {
  return page.evaluate((list) => list.map((s) => {
    const r = document.querySelector(s).getBoundingClientRect();
    return {s, x: r.x, y: r.y, width: r.width, height: r.height};
  }), selectors);
}

for (const size of sizes) {
  const at = `${size.width}x${size.height}`;

  test(`${at}: the intro's canvas fits the window`, async () => {
    const page = await pageAt(size);
    await page.goto(site.url);
    await page.locator('#screen').waitFor();
    await page.waitForFunction(() => document.documentElement.style.getPropertyValue('--scale'));
    const box = await page.locator('#screen').boundingBox();
    assert.equal(box.width, size.canvas.width, 'width');
    assert.equal(box.height, size.canvas.height, 'height');
    assert.ok(box.x >= 0 && box.y >= 0 && box.x + box.width <= size.width &&
              box.y + box.height <= size.height, `inside the window: ${JSON.stringify(box)}`);
    await noSidewaysScroll(page, 'the intro');
    await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
    await page.waitForTimeout(1000);
    await keep(page, `index-${at}`);
    await page.context().close();
  });

  test(`${at}: the player plays the song with one click; scopes and bars under their columns; pausing moves nothing`, async () => {
    const page = await pageAt(size);
    await page.goto(`${site.url}player.html`);
    await page.locator('#song:enabled').click();
    await page.locator('#status', {hasText: /entry +\d+\/18/}).waitFor();
    assert.equal(await page.locator('#name').textContent(), 'song.fc14');
    await page.waitForFunction(() => document.getElementById('pattern').textContent.includes('\n>'));
    // The row heard in the pattern view: each voice's column starts after the row number and " | ".
    const columns = await page.evaluate(() => {
      const text = document.getElementById('pattern').firstChild;
      const heard = text.data.indexOf('\n>') + 1;
      return text.data.slice(heard).split('\n')[0].split('').flatMap((c, i) =>
        c === '|' ? [heard + i + 2] : []).map((offset) => {
        const range = document.createRange();
        range.setStart(text, offset);
        range.setEnd(text, offset + 1);
        return range.getBoundingClientRect().x;
      });
    });
    assert.equal(columns.length, 4, 'four voice columns');
    const scopes = await boxes(page, [0, 1, 2, 3].map((v) => `#scopes figure:nth-child(${v + 1}) canvas`));
    const bars = await boxes(page, [0, 1, 2, 3].map((v) => `#scopes figure:nth-child(${v + 1}) meter`));
    for (let v = 0; v < 4; ++v) {
      assert.ok(Math.abs(scopes[v].x - columns[v]) < 1, `voice ${v}: scope at ${scopes[v].x}, column at ${columns[v]}`);
      assert.equal(bars[v].x, scopes[v].x, `voice ${v}: bar under its scope`);
      assert.equal(bars[v].width, scopes[v].width, `voice ${v}: bar as wide as its scope`);
    }
    await noSidewaysScroll(page, 'the player');
    await keep(page, `player-${at}`);
    const below = ['#voices', '#pause', '#entry', '#from', '#stereo', '#save', 'footer'];
    const before = await boxes(page, below);
    await page.locator('#pause').click();
    await page.locator('#held', {hasText: 'paused'}).waitFor();
    assert.deepEqual(await boxes(page, below), before, 'pausing moved something');
    await keep(page, `player-${at}-paused`);
    await page.context().close();
  });

  test(`${at}: the composing page leads to the guide`, async () => {
    const page = await pageAt(size);
    await page.goto(`${site.url}compose.html`);
    await page.locator('#state', {hasText: 'compiled: '}).waitFor();
    assert.match(await page.locator('#editor .CodeMirror-line').first().textContent(),
                 /^# "Tunnel Run", the intro's song/);
    await noSidewaysScroll(page, 'the composing page');
    await keep(page, `compose-${at}`);
    await page.locator('main > p a', {hasText: 'the guide'}).click();
    await page.waitForURL(/fcs\.html$/);
    assert.match(await page.locator('pre').first().textContent(), /^# A short song/);
    await noSidewaysScroll(page, 'the guide');
    await keep(page, `fcs-${at}`);
    await page.context().close();
  });
}

test('every page has the icon as its favicon', async () => {
  const page = await pageAt(sizes[1]);
  for (const name of ['index.html', 'player.html', 'compose.html', 'fcs.html']) {
    await page.goto(`${site.url}${name}`);
    const icon = await page.evaluate(async () => {
      const link = document.querySelector('link[rel="icon"]');
      if (!link) return null;
      const image = new Image();
      image.src = link.href;
      await image.decode();
      return {width: image.naturalWidth, height: image.naturalHeight};
    });
    assert.deepEqual(icon, {width: 32, height: 32}, name);
  }
  await page.context().close();
});

test('opened from the disk, each page says in one line that it must be served, and how', async () => {
  const page = await pageAt(sizes[1]);
  for (const name of ['index.html', 'player.html', 'compose.html']) {
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.goto(pathToFileURL(path.resolve(siteDir, name)).href);
    const line = page.locator('#served');
    await line.waitFor();
    assert.match(await line.textContent(), /must be served: run "python3 -m http.server" in its folder/);
    const {height, lineHeight} = await line.evaluate((p) => ({
      height: p.getBoundingClientRect().height, lineHeight: parseFloat(getComputedStyle(p).lineHeight)}));
    assert.ok(height <= lineHeight * 1.01, `${name}: the message takes ${height} px`);
    assert.equal(await page.getByText('Failed to fetch').count(), 0, name);
    assert.ok(!(await page.evaluate(() => document.body.innerText)).includes('loading'),
              `${name}: says it is loading what it never loads`);
    assert.deepEqual(errors, [], name);
    await keep(page, `disk-${name.replace('.html', '')}`);
  }
  await page.context().close();
});
