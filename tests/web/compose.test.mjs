// The composing page in headless Chromium: it starts with the intro's song source compiled, plays
// it exactly as fcplay renders the source, marks an error at its line while the old song plays
// on, goes on with the mended song from the same entry, and saves exactly fcbuild's module and the
// open file's text.
// Usage: node compose.test.mjs SITE_DIR FCPLAY FCBUILD SONG_DIR
import test from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {openSession, fcplayWav, newPage, recordSound, soundBytes} from './browser.mjs';

const [siteDir, fcplayArg, fcbuildArg, songDir] = process.argv.slice(2);
if (!siteDir || !fcplayArg || !fcbuildArg || !songDir) {
  console.error('usage: node compose.test.mjs SITE_DIR FCPLAY FCBUILD SONG_DIR');
  process.exit(2);
}
if (!fs.existsSync(path.join(siteDir, 'compose-module.wasm'))) {
  console.error(`no composing page in ${siteDir}: build the site with scripts/build_web.sh`);
  process.exit(1);
}

const leadIn = Buffer.alloc(70560);
const {site, browser, work, close} = await openSession(siteDir, 'compose-test-');
test.after(close);
const source = path.join(songDir, 'song.fcs');

function assertSameBytes(actual, expected, what) {
  assert.equal(actual.length, expected.length, `${what}: length`);
  const at = actual.findIndex((byte, i) => byte !== expected[i]);
  assert.equal(at, -1, `${what}: differs from byte ${at} on`);
}

async function openComposer({sound = false} = {}) {
  const page = await newPage(browser);
  if (sound) await recordSound(page);
  await page.goto(`${site.url}compose.html`);
  await page.locator('#state', {hasText: 'compiled: '}).waitFor();
  return page;
}

// Replaces the first `from` in the open tab's text by `to`, as typing would (an input event).
async function edit(page, from, to) {
  await page.locator('#text').evaluate((area, [a, b]) => {
    const at = area.value.indexOf(a);
    if (at < 0) throw new Error(`not found: ${a}`);
    area.value = area.value.slice(0, at) + b + area.value.slice(at + a.length);
    area.dispatchEvent(new Event('input'));
  }, [from, to]);
}

test('the song plays as fcplay renders its source; an error is marked and the old song plays on', async () => {
  const page = await openComposer({sound: true});
  await page.locator('#play').click();
  const heard = await soundBytes(page, 3 * 44100);
  assertSameBytes(heard, Buffer.concat([leadIn, fcplayWav(fcplayArg, source, '--seconds', '2.6').subarray(44)]),
                  'the song from its start');

  await page.locator('#tabs button', {hasText: 'patterns.fcs'}).click();
  await edit(page, 'A-1:bass . A-1 . A-2', 'A-1:nope . A-1 . A-2');
  await page.locator('#errors li').first().waitFor();
  assert.deepEqual(await page.locator('#errors li').allTextContents(),
                   ["patterns.fcs:13: unknown instrument 'nope'"]);
  assert.deepEqual(await page.locator('#gutter .bad').allTextContents(), ['13']);
  assert.match(await page.locator('#state').textContent(), /an error: the song plays on/);
  assert.equal(await page.evaluate(() => window.soundRecord.starts.length), 1, 'never restarted');

  // Mended with a change: heard from the same entry on, and the page says how long it took.
  await edit(page, 'A-1:nope . A-1 . A-2', 'A-1:bass . A-2 . A-2');
  await page.locator('#loop', {hasText: 'heard'}).waitFor({timeout: 5000});
  const ms = Number(await page.locator('#loop').getAttribute('data-ms'));
  assert.ok(ms > 0 && ms < 1500, `edit to heard: ${ms} ms`);
  assert.equal(await page.locator('#errors li').count(), 0);
  await page.context().close();
});

test('Save module gives fcbuild\'s module, Save source the open file', async () => {
  const page = await openComposer();
  const built = path.join(work, 'built.fc14');
  execFileSync(fcbuildArg, [source, '-o', built, '-q']);
  let download = page.waitForEvent('download');
  await page.locator('#save-module').click();
  const saved = path.join(work, 'saved.fc14');
  await (await download).saveAs(saved);
  assert.equal((await download).suggestedFilename(), 'song.fc14');
  assertSameBytes(fs.readFileSync(saved), fs.readFileSync(built), 'the module');

  // After an edit, the module saved is the edited source's, and the source saved is the text.
  await page.locator('#tabs button', {hasText: 'patterns.fcs'}).click();
  await edit(page, 'A-1:bass . A-1 . A-2', 'A-1:bass . A-2 . A-2');
  await page.locator('#state', {hasText: 'compiled: '}).waitFor();
  await page.waitForTimeout(600);
  download = page.waitForEvent('download');
  await page.locator('#save-source').click();
  const edited = path.join(work, 'edited');
  fs.mkdirSync(edited, {recursive: true});
  for (const f of fs.readdirSync(songDir)) fs.copyFileSync(path.join(songDir, f), path.join(edited, f));
  await (await download).saveAs(path.join(edited, 'patterns.fcs'));
  assert.equal((await download).suggestedFilename(), 'patterns.fcs');
  assert.match(fs.readFileSync(path.join(edited, 'patterns.fcs'), 'utf8'), /A-1:bass \. A-2 \. A-2/);
  execFileSync(fcbuildArg, [path.join(edited, 'song.fcs'), '-o', built, '-q']);
  download = page.waitForEvent('download');
  await page.locator('#save-module').click();
  await (await download).saveAs(saved);
  assertSameBytes(fs.readFileSync(saved), fs.readFileSync(built), 'the edited module');
  await page.context().close();
});
