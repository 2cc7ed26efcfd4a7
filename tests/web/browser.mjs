// What the site's browser checks share: a static server for the built site on 127.0.0.1 (a free
// port, closed at the end), and Debian's Chromium, headless, driven through playwright-core
// (which never downloads a browser of its own). The network stays closed to the browser.
import {execFileSync} from 'node:child_process';
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {chromium} from 'playwright-core';

const contentTypes = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript',
  '.mjs': 'text/javascript',
  '.css': 'text/css',
  '.wasm': 'application/wasm',
};

// Serves the files of `root` (no listing, nothing outside it); resolves to {url, close}.
export function serveSite(siteDir) {
  const root = path.resolve(siteDir);
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://x').pathname);
    const file = path.join(root, name === '/' ? 'index.html' : name);
    if (!file.startsWith(root + path.sep)) {
      response.writeHead(403).end();
      return;
    }
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, {
        'Content-Type': contentTypes[path.extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-store',
      });
      response.end(data);
    });
  });
  return new Promise((resolve) => {
    server.listen(0, '127.0.0.1', () => {
      resolve({
        url: `http://127.0.0.1:${server.address().port}/`,
        close: () => new Promise((done) => server.close(done)),
      });
    });
  });
}

// Headless Chromium with the flags these machines need (root, no network, no GPU).
export function launchChromium() {
  return chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    chromiumSandbox: false,
    args: ['--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
}

// A page at device scale 1, so the canvas is drawn 1:1 and read back exactly.
export async function newPage(browser) {
  const context = await browser.newContext({viewport: {width: 800, height: 600},
                                            deviceScaleFactor: 1});
  return context.newPage();
}

// The canvas's pixels as RGB bytes, row by row from the top.
export async function canvasRgb(page) {
  const base64 = await page.evaluate(() => {
    const canvas = document.getElementById('screen');
    const rgba = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    let text = '';
    for (let i = 0; i < rgba.length; i += 4)
      text += String.fromCharCode(rgba[i], rgba[i + 1], rgba[i + 2]);
    return btoa(text);
  });
  return Buffer.from(base64, 'base64');
}

// Records, in the page, when each picture is put into the canvas (performance.now()).
export async function recordPresents(page) {
  await page.addInitScript(() => {
    window.presentTimes = [];
    const put = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (...args) {
      window.presentTimes.push(performance.now());
      return put.apply(this, args);
    };
  });
}

// Records, in the page, what each key press costs the page's thread (window.keyCosts, ms): from
// the start of its key's handling to the page laid out again after the page's own handlers, all
// in the key's one task: after its input event, or after its keydown when a handler took the key
// there (an editor's Enter, say). Rendering the frame after it is left out.
export async function recordKeyCosts(page) {
  await page.addInitScript(() => {
    window.keyCosts = [];
    let start = -1;
    const done = () => {
      if (start < 0) return;
      document.body.getBoundingClientRect();
      window.keyCosts.push(performance.now() - start);
      start = -1;
    };
    window.addEventListener('keydown', () => { start = performance.now(); }, true);
    window.addEventListener('keydown', (event) => { if (event.defaultPrevented) done(); });
    window.addEventListener('input', done);
  });
}

// Records, in the page, what the page's sound processor hands to Web Audio: as soon as the page's
// audio context has loaded its processor, a recording node of the test's own runs in it, and every
// audio worklet node the page makes (one per start of the device) is also connected to it; the
// audio thread's frame at which each played the ring's first byte is taken from its first report
// of frames played. soundBytes(page, frames, node) then gives that many frames from there.
export async function recordSound(page) {
  await page.addInitScript(() => {
    const recorder = `registerProcessor('test-recorder', class extends AudioWorkletProcessor {
      process(inputs) {
        const channels = inputs[0];
        if (channels.length === 2)
          this.port.postMessage({frame: currentFrame, left: channels[0], right: channels[1]});
        return true;
      }
    });`;
    const recorderUrl = URL.createObjectURL(new Blob([recorder], {type: 'text/javascript'}));
    const record = window.soundRecord = {starts: [], chunks: [], tap: null};
    const PageNode = window.AudioWorkletNode;
    const PageContext = window.AudioContext;
    window.AudioContext = class extends PageContext {
      constructor(options) {
        super(options);
        const worklet = this.audioWorklet, addModule = worklet.addModule.bind(worklet);
        worklet.addModule = (url, moduleOptions) => addModule(url, moduleOptions)
          .then(() => addModule(recorderUrl))
          .then(() => {
            record.tap = new PageNode(this, 'test-recorder', {numberOfInputs: 1, numberOfOutputs: 0});
            record.tap.port.onmessage = (event) => record.chunks.push(event.data);
          });
      }
    };
    window.AudioWorkletNode = class extends PageNode {
      constructor(context, name, options) {
        super(context, name, options);
        this.connect(record.tap);
        const node = record.starts.length;
        record.starts.push(-1);
        this.port.addEventListener('message', (event) => {
          const report = event.data;
          if (record.starts[node] < 0) record.starts[node] = report.frame - report.played;
        });
      }
    };
  });
}

// The recorded sound from the ring's first byte on, as the page's `node`th start played it:
// `frames` stereo frames as signed 16-bit little-endian bytes, once that much has been played.
// Empty when the recording began after that byte.
export async function soundBytes(page, frames, node = 0) {
  await page.waitForFunction(([n, k]) => {
    const r = window.soundRecord, last = r.chunks[r.chunks.length - 1];
    return r.starts[k] >= 0 && last && last.frame + last.left.length >= r.starts[k] + n;
  }, [frames, node], {timeout: frames / 44.1 + 30000, polling: 500});
  const base64 = await page.evaluate(([n, k]) => {
    const r = window.soundRecord, start = r.starts[k];
    if (r.chunks[0].frame > start) return '';
    const out = new Int16Array(2 * n);
    for (const c of r.chunks) {
      for (let i = 0; i < c.left.length; ++i) {
        const at = c.frame + i - start;
        if (at < 0 || at >= n) continue;
        out[2 * at] = Math.round(c.left[i] * 32768);
        out[2 * at + 1] = Math.round(c.right[i] * 32768);
      }
    }
    const bytes = new Uint8Array(out.buffer);
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    return btoa(text);
  }, [frames, node]);
  return Buffer.from(base64, 'base64');
}

// What each check file sets up: the site served, Chromium launched and a scratch folder, with
// close() to end all three.
export async function openSession(siteDir, scratchPrefix) {
  const work = fs.mkdtempSync(path.join(os.tmpdir(), scratchPrefix));
  const site = await serveSite(siteDir);
  const browser = await launchChromium();
  const close = async () => {
    await browser.close();
    await site.close();
    fs.rmSync(work, {recursive: true, force: true});
  };
  return {site, browser, work, close};
}

// fcplay --wav's whole file (header, then samples) for `song` with these options.
export function fcplayWav(fcplay, song, ...options) {
  return execFileSync(fcplay, ['--wav', '-', ...options, song], {maxBuffer: 1 << 30});
}
