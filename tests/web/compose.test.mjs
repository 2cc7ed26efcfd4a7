// The composing page in headless Chromium: it starts with the intro's song source compiled, plays
// it exactly as fcplay renders the source, marks an error at its line while the old song plays
// on, goes on with the mended song from the same entry, stays cheap per key in a long source and
// plays on exactly through a large paste, and saves exactly fcbuild's module and the open file's
// text.
// Usage: node compose.test.mjs SITE_DIR FCPLAY FCBUILD SONG_DIR
import test from 'node:test';
import assert from 'node:assert/strict';
import {execFileSync} from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import {openSession, fcplayWav, newPage, recordKeyCosts, recordSound, soundBytes}
  from './browser.mjs';
import {growSource, pasteComments, typeComment} from './compose_editing.mjs';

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

async function openComposer({sound = false, keys = false} = {}) {
  const page = await newPage(browser);
  if (sound) await recordSound(page);
  if (keys) {
    await recordKeyCosts(page);
    await page.context().grantPermissions(['clipboard-read', 'clipboard-write'],
                                          {origin: new URL(site.url).origin});
  }
  await page.goto(`${site.url}compose.html`);
  await page.locator('#state', {hasText: 'compiled: '}).waitFor();
  return page;
}

// Replaces the first `from` in the open tab's text by `to` through the editor, as typing would.
async function edit(page, from, to) {
  await page.locator('#editor .CodeMirror').evaluate((editor, [a, b]) => {
    const doc = editor.CodeMirror.getDoc();
    const at = doc.getValue().indexOf(a);
    if (at < 0) throw new Error(`not found: ${a}`);
    doc.replaceRange(b, doc.posFromIndex(at), doc.posFromIndex(at + a.length));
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
  assert.deepEqual(await page.locator('#editor .bad .CodeMirror-linenumber').allTextContents(),
                   ['13']);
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

// Past twenty errors the compiler lists the first twenty and counts the rest in a last line,
// which is no error of its own: the page counts them all once.
test('more errors than are listed: all counted, the count line none of them', async () => {
  const page = await openComposer();
  const statements = Array.from({length: 30}, (_, i) => `t${i}\n`).join('');
  await edit(page, '# "Tunnel Run"', `${statements}# "Tunnel Run"`);
  await page.locator('#state', {hasText: 'errors'}).waitFor();
  assert.equal(await page.locator('#state').textContent(), '30 errors: the song plays on as it was');
  const items = await page.locator('#errors li').allTextContents();
  assert.equal(items.length, 21);
  assert.equal(items[0], "song.fcs:1: unknown statement 't0' (sample, waveform, freq, instrument, " +
                         'pattern, song, include)');
  assert.equal(items[20], 'and 10 more errors');
  assert.equal(await page.locator('#errors li.more').count(), 1);
  await page.context().close();
});

// The page's thread also refills the sound: a key must cost it the same in a file of any length,
// and a paste of a megabyte must not hold it long enough to be heard. Comments change no note, so
// all the while the song heard is fcplay's render of the source. (The bound on a key is some
// thirty times what it costs here: this is no timing, but the difference between a key whose work
// grows with the file, about 400 ms at 30,000 lines, and one whose work does not.)
test('a key costs little at 30,000 lines, and the song plays on exactly through a 1 MB paste', async () => {
  const page = await openComposer({sound: true, keys: true});
  await page.locator('#play').click();
  await page.locator('#status', {hasText: 'entry'}).waitFor();
  const heardAfter = async (change) => {
    await page.locator('#loop').evaluate((loop) => { loop.textContent = ''; });
    await change();
    await page.locator('#loop', {hasText: 'heard'}).waitFor({timeout: 10000});
  };
  await heardAfter(() => growSource(page, 30000));
  await page.evaluate(() => { window.keyCosts = []; });
  await heardAfter(() => typeComment(page, 20));
  const costs = await page.evaluate(() => window.keyCosts.sort((a, b) => a - b));
  assert.equal(costs.length, 20);
  assert.ok(costs[10] < 100, `a key at 30,000 lines: ${costs.map(Math.round).join(' ')} ms`);
  await heardAfter(() => pasteComments(page, 1 << 20));
  assert.match(await page.locator('#state').textContent(), /^compiled: /);
  const seconds = Math.ceil(await page.evaluate(() => {
    const r = window.soundRecord, last = r.chunks[r.chunks.length - 1];
    return (last.frame - r.starts[0]) / 44100;
  })) + 1;
  const heard = await soundBytes(page, seconds * 44100);
  assertSameBytes(heard, Buffer.concat([leadIn, fcplayWav(fcplayArg, source, '--seconds',
                                                          String(seconds - 0.4)).subarray(44)]),
                  `the song through ${seconds} s of edits`);
  assert.equal(await page.evaluate(() => window.soundRecord.starts.length), 1, 'never restarted');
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
