// What the site's browser checks share: a static server for the built site on 127.0.0.1 (a free
// port, closed at the end), and Debian's Chromium, headless, driven through playwright-core
// (which never downloads a browser of its own). The network stays closed to the browser.
import http from 'node:http';
import fs from 'node:fs';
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
