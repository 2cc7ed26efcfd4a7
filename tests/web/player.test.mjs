// The module player in headless Chromium: a module opened from the file chooser plays exactly
// (400 ms of silence, then fcplay's render), through a pause too, and again from another entry
// with narrower stereo; "Save as WAV" gives fcplay --wav's file; smooth interpolation plays and
// saves at the browser's own rate as fcplay renders it there; the four voices' scopes move while it
// plays and hold still while it is paused; a broken module gets fcplay's one line and stops what
// played.
// Usage: node player.test.mjs SITE_DIR FCPLAY SONG
import test from 'node:test';
import assert from 'node:assert/strict';
import {spawnSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {openSession, fcplayWav, newPage, recordSound, soundBytes} from './browser.mjs';

const [siteDir, fcplayArg, song] = process.argv.slice(2);
if (!siteDir || !fcplayArg || !song) {
  console.error('usage: node player.test.mjs SITE_DIR FCPLAY SONG');
  process.exit(2);
}
if (!fs.existsSync(path.join(siteDir, 'player-module.wasm'))) {
  console.error(`no player in ${siteDir}: build the site with scripts/build_web.sh`);
  process.exit(1);
}

const fcplay = path.resolve(fcplayArg);
const leadIn = Buffer.alloc(70560);  // the 400 ms of silence every live playback begins with
const {site, browser, work, close} = await openSession(siteDir, 'player-test-');
test.after(close);
const songFile = path.join(work, 'song.fc14');
fs.copyFileSync(song, songFile);

// fcplay --wav's whole file for these options.
function fcplayFile(...options) {
  return fcplayWav(fcplay, songFile, ...options);
}

function assertSameBytes(actual, expected, what) {
  assert.equal(actual.length, expected.length, `${what}: length`);
  const at = actual.findIndex((byte, i) => byte !== expected[i]);
  assert.equal(at, -1, `${what}: differs from byte ${at} on`);
}

// The player with `file` opened through its file chooser, as a person would, with the
// interpolation `quality` chosen first; `deviceRate` makes the browser's own sound device run at
// that rate (headless Chromium's runs at 44,100 Hz).
async function openPlayer(file, {sound = false, quality = '', deviceRate = 0} = {}) {
  const page = await newPage(browser);
  if (deviceRate) {
    await page.addInitScript((rate) => {
      const Native = window.AudioContext;
      window.AudioContext = class extends Native {
        constructor(options = {}) {
          super(options.sampleRate ? options : {...options, sampleRate: rate});
        }
      };
    }, deviceRate);
  }
  if (sound) await recordSound(page);
  await page.goto(`${site.url}player.html`);
  await page.locator('#file:enabled').waitFor({state: 'attached'});
  if (quality) await page.locator('#quality').selectOption({label: quality});
  const chooser = page.waitForEvent('filechooser');
  await page.locator('label.button').click();
  await (await chooser).setFiles(file);
  return page;
}

async function setStereo(page, percent) {
  await page.locator('#stereo').fill(String(percent));
}

test('a module plays exactly, through a pause, and from an entry with narrower stereo', async () => {
  const page = await openPlayer(songFile, {sound: true});
  await page.locator('#status', {hasText: /entry +\d+\/18 .* \/ 01:09\.1/}).waitFor();
  await page.waitForTimeout(1500);
  // The pattern view follows the heard row the status line shows, both read at one moment.
  const [line, view] = await page.evaluate(() => [document.getElementById('status').textContent,
                                                  document.getElementById('pattern').textContent]);
  const [, entry, row] = /entry +(\d+)\/18 +row +(\d+)/.exec(line);
  const rows = view.split('\n');
  assert.match(rows[0], new RegExp(`^entry +${entry} +patterns`), view);
  assert.match(rows[4], new RegExp(`^>${row.padStart(2, '0')} \\| `), view);
  await page.locator('#pause').click();
  await page.locator('#held', {hasText: 'paused'}).waitFor();
  await page.waitForTimeout(500);
  await page.locator('#pause', {hasText: 'Continue'}).click();
  const heard = await soundBytes(page, 4 * 44100);
  assertSameBytes(heard, Buffer.concat([leadIn, fcplayFile('--seconds', '3.6').subarray(44)]),
                  'from the start');

  await page.locator('#entry').fill('8');
  await setStereo(page, 60);
  await page.locator('#from').click();
  await page.locator('#status', {hasText: /entry +[89]\/18/}).waitFor();
  const again = await soundBytes(page, 3 * 44100, 1);
  const expected = fcplayFile('--seconds', '2.6', '--from', '8', '--stereo', '60').subarray(44);
  assertSameBytes(again, Buffer.concat([leadIn, expected]), 'from entry 8 at 60% stereo');
  await page.context().close();
});

// Each scope's canvas as the rows its line passes through (fewer than three: flat) and its pixels
// as one string, to tell one drawing from another.
function scopeDrawings(page) {
  return page.evaluate(() => Array.from(document.querySelectorAll('#scopes canvas'), (canvas) => {
    const {data} = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height);
    const rows = new Set();
    for (let i = 3; i < data.length; i += 4) if (data[i]) rows.add(Math.floor(i / 4 / canvas.width));
    return {rows: rows.size, pixels: Array.from(data).join(',')};
  }));
}

test('the four scopes move while a module plays and hold still while it is paused', async () => {
  const page = await openPlayer(songFile);
  assert.equal(await page.locator('#scopes figcaption').allTextContents().then((t) => t.join()),
               'voice 0,voice 1,voice 2,voice 3');
  // From entry 4 on all four voices play: over three seconds each sounds and its drawing changes
  // with the sound.
  await page.locator('#entry').fill('4');
  await page.locator('#from').click();
  await page.locator('#status', {hasText: /entry +[45]\/18/}).waitFor();
  const moved = [false, false, false, false], sounded = [false, false, false, false];
  let before = await scopeDrawings(page);
  for (let poll = 0; poll < 30; ++poll) {
    await page.waitForTimeout(100);
    const now = await scopeDrawings(page);
    now.forEach((scope, voice) => {
      sounded[voice] ||= scope.rows > 2;
      moved[voice] ||= scope.rows > 2 && scope.pixels !== before[voice].pixels;
    });
    before = now;
  }
  assert.deepEqual(sounded, [true, true, true, true], 'each scope shows its voice');
  assert.deepEqual(moved, [true, true, true, true], 'each scope moves with the sound');
  await page.locator('#pause').click();
  await page.locator('#held', {hasText: 'paused'}).waitFor();
  await page.waitForTimeout(300);
  const held = await scopeDrawings(page);
  await page.waitForTimeout(300);
  assert.deepEqual(await scopeDrawings(page), held, 'what is heard stands still, and so do they');
  await page.context().close();
});

test('Save as WAV gives fcplay --wav\'s file for the same entry and stereo', async () => {
  const page = await openPlayer(songFile);
  await page.locator('#entry').fill('12');
  await setStereo(page, 30);
  await page.locator('#from').click();
  const download = page.waitForEvent('download');
  await page.locator('#save').click();
  const saved = path.join(work, 'saved.wav');
  await (await download).saveAs(saved);
  assert.equal((await download).suggestedFilename(), 'song.wav');
  assertSameBytes(fs.readFileSync(saved), fcplayFile('--from', '12', '--stereo', '30'), 'the file');
  await page.context().close();
});

test('smooth plays and saves at the browser\'s own rate as fcplay renders it there', async () => {
  const rate = 48000;
  const page = await openPlayer(songFile, {sound: true, quality: 'smooth', deviceRate: rate});
  await page.locator('#rate', {hasText: '48000 Hz'}).waitFor();
  const options = ['--rate', String(rate), '--interpolation', 'smooth'];
  const leadInThere = Buffer.alloc(4 * rate * 2 / 5);  // 400 ms of silence at the page's rate
  const heard = await soundBytes(page, leadInThere.length / 4 + 2 * rate);
  assertSameBytes(heard,
                  Buffer.concat([leadInThere, fcplayFile('--seconds', '2', ...options).subarray(44)]),
                  `smooth at ${rate} Hz`);

  const download = page.waitForEvent('download');
  await page.locator('#save').click();
  const saved = path.join(work, 'smooth.wav');
  await (await download).saveAs(saved);
  assertSameBytes(fs.readFileSync(saved), fcplayFile(...options), 'the file');

  // Back to exact: the page's device returns to 44,100 Hz.
  await page.locator('#quality').selectOption({label: 'exact'});
  await page.locator('#rate', {hasText: '44100 Hz'}).waitFor();
  await page.context().close();
});

test('a broken module gets fcplay\'s line and stops what played', async () => {
  const bytes = fs.readFileSync(song);
  const broken = {
    'empty.fc14': Buffer.alloc(0),
    'text.fc14': Buffer.from('not a module\n'),
    'header.fc14': bytes.subarray(0, 100),
    'cut.fc14': bytes.subarray(0, 400),
  };
  const page = await openPlayer(songFile, {sound: true});
  await soundBytes(page, 44100);
  for (const [name, content] of Object.entries(broken)) {
    fs.writeFileSync(path.join(work, name), content);
    const fcplayLine = spawnSync(fcplay, ['--info', name], {cwd: work, encoding: 'utf8'}).stderr;
    assert.match(fcplayLine, /^fcplay: /);
    await page.setInputFiles('#file', path.join(work, name));
    await page.locator('#message').waitFor({state: 'visible'});
    assert.equal(await page.locator('#message').textContent(),
                 fcplayLine.trim().replace(/^fcplay: /, ''), name);
    assert.ok(await page.locator('#module').isHidden(), `${name}: no module shown`);
  }
  const chunks = await page.evaluate(() => window.soundRecord.chunks.length);
  await page.waitForTimeout(300);
  assert.equal(await page.evaluate(() => window.soundRecord.chunks.length), chunks,
               'nothing plays after a refused module');
  await page.context().close();
});
