// The page on the screens players have: the whole window in the viewport,
// centred, at the scale the fitting rule gives (a whole one where that is
// close enough to what fits, crisp; else the largest that fits, drawn
// sharp-bilinear), re-fitted when the viewport or the device pixel ratio
// changes. Then what greets a player: the title, the icon, the manifest,
// the description and the keys; and what a player reads while the game
// loads or when it cannot.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { Browser } from './browser.mjs';
import { field, nativeShot, openGame, site } from './page.mjs';
import { decodePng, firstDifference } from './png.mjs';
import { serve } from '../../web/serve.mjs';

// What a player meets: the viewport in CSS pixels and the device pixel
// ratio; the scale the window is drawn at, whole, or 'fills' where the
// largest whole scale that fits falls more than a quarter below what fits.
const viewports = [
  { name: '2560×1440 at 100 %', width: 2560, height: 1300, ratio: 1, scale: 2 },
  { name: 'a 1920×1080 laptop at 150 %', width: 1280, height: 610, ratio: 1.5, scale: 'fills' },
  { name: '1366×768 at 150 %', width: 911, height: 427, ratio: 1.5, scale: 1 },
  { name: '1366×768 at 200 %', width: 683, height: 300, ratio: 2, scale: 'fills' },
  { name: '2560×1440 at 200 %', width: 1280, height: 650, ratio: 2, scale: 2 },
  { name: '1920×1080 at 125 %, or browser zoom 125 %', width: 1536, height: 740, ratio: 1.25, scale: 'fills' },
  { name: '1920×1080 at browser zoom 110 %', width: 1745, height: 841, ratio: 1.1, scale: 'fills' },
  { name: 'a phone, 390×844 at ratio 3', width: 390, height: 844, ratio: 3, scale: 'fills', mobile: true },
  { name: '1366×768 at 100 %', width: 1366, height: 640, ratio: 1, scale: 1 },
];

const boxes = `(() => {
  const box = (id) => { const r = document.getElementById(id).getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; };
  const canvas = document.getElementById('client');
  return { window: box('window'), panel: box('panel'), mode: document.getElementById('panel').className,
           fit: Module.suslikPage.fit(), canvas: [canvas.width, canvas.height],
           rendering: getComputedStyle(canvas).imageRendering,
           viewport: [document.documentElement.clientWidth, document.documentElement.clientHeight] };
})()`;

describe('the window on the screens players have', () => {
  test('is whole, centred and at the rule\'s scale on every screen, re-fitted as the viewport changes', async () => {
    // One page, its viewport changed under it from row to row: every row
    // is also a resize, a zoom or a change of device pixel ratio. The
    // browser's window is the largest viewport's, so that every screenshot
    // is of what it shows.
    const game = await openGame({ scale: viewports[0].ratio, width: viewports[0].width, height: viewports[0].height });
    try {
      for (const row of viewports) {
        await game.browser.page('Emulation.setDeviceMetricsOverride',
          { width: row.width, height: row.height, deviceScaleFactor: row.ratio, mobile: !!row.mobile });
        await game.browser.until(`Math.abs(devicePixelRatio - ${row.ratio}) < 1e-6 && innerWidth === ${row.width} && innerHeight === ${row.height}`);
        await game.settle();
        const page = await game.browser.evaluate(boxes);
        const { window: w, panel: p, fit } = page;
        const where = `${row.name}: ${JSON.stringify(page)}`;
        assert.deepEqual(page.viewport, [row.width, row.height], where);

        // Whole, inside the viewport, the panel too.
        for (const box of [w, p]) {
          assert.ok(box.x >= 0 && box.y >= 0, where);
          assert.ok(box.x + box.width <= row.width + 0.5 && box.y + box.height <= row.height + 0.5, where);
        }
        // Centred: the window with its panel, both ways, within 2 px; the
        // window alone across the way the panel goes.
        const left = Math.min(w.x, p.x), right = Math.max(w.x + w.width, p.x + p.width);
        const top = Math.min(w.y, p.y), bottom = Math.max(w.y + w.height, p.y + p.height);
        assert.ok(Math.abs(left + right - row.width) / 2 <= 2, `not centred across: ${where}`);
        assert.ok(Math.abs(top + bottom - row.height) / 2 <= 2, `not centred down: ${where}`);
        if (page.mode === 'below')
          assert.ok(Math.abs(2 * w.x + w.width - row.width) / 2 <= 2, where);
        else
          assert.ok(Math.abs(2 * w.y + w.height - row.height) / 2 <= 2, where);

        // The scale: the window is 708 × 608 window pixels.
        assert.ok(Math.abs(w.width * row.ratio - 708 * fit.scale) <= 1, where);
        assert.equal(page.canvas[0], 704 * fit.drawScale, where);
        if (row.scale === 'fills') {
          assert.equal(fit.whole, false, where);
          // The largest that fits: no room is left around the page's margins…
          assert.ok(Math.min(row.width - (right - left), row.height - (bottom - top)) <= 16 + 1, where);
          // …and the whole scale below it would have been too small.
          assert.ok(Math.floor(fit.scale) < 0.75 * fit.scale, where);
          assert.equal(fit.drawScale, Math.ceil(fit.scale), where);
          assert.equal(page.rendering, 'auto', `drawn down smoothly: ${where}`);
        } else {
          assert.equal(fit.whole, true, where);
          assert.equal(fit.scale, row.scale, where);
          assert.equal(page.rendering, 'pixelated', where);
          // Crisp: every picture pixel an even block, as the native driver draws it.
          assert.equal(firstDifference(await game.shot(field), nativeShot('', field)), null, where);
        }
      }
      assert.deepEqual(game.browser.errors, []);
    } finally {
      await game.close();
    }
  });
});

describe('what greets a player', () => {
  test('the title, the icon, the manifest, the description and a legend of the README\'s keys', async () => {
    const game = await openGame();
    const { browser } = game;
    try {
      assert.equal(await browser.evaluate('document.title'), 'suslik');
      assert.equal(await browser.evaluate('document.getElementById("caption").textContent'), 'Form1', 'the window keeps its caption');
      assert.match(await browser.evaluate('document.querySelector("meta[name=description]").content'), /arcade game/);

      // The icon and the manifest's icons: the game's picture, enlarged
      // without blur, each of the size it says.
      const files = await browser.evaluate(`(async () => {
        const icon = document.querySelector('link[rel=icon]').href;
        const manifest = await (await fetch(document.querySelector('link[rel=manifest]').href)).json();
        const bytes = async (href) => [...new Uint8Array(await (await fetch(new URL(href, location.href))).arrayBuffer())];
        return { icon: { sizes: '32x32', bytes: await bytes(icon) }, manifest,
                 icons: await Promise.all(manifest.icons.map(async (i) => ({ sizes: i.sizes, bytes: await bytes(i.src) }))) };
      })()`);
      assert.equal(files.manifest.name, 'suslik');
      assert.equal(files.manifest.display, 'standalone');
      assert.deepEqual(files.icons.map((i) => i.sizes), ['192x192', '512x512']);
      const original = decodePng(readFileSync(new URL('../../assets/suslik.png', import.meta.url)));
      for (const { sizes, bytes } of [files.icon, ...files.icons]) {
        const icon = decodePng(Buffer.from(bytes));
        assert.equal(`${icon.width}x${icon.height}`, sizes);
        const block = icon.width / original.width;
        for (let y = 0; y < icon.height; ++y)
          for (let x = 0; x < icon.width; ++x)
            for (let c = 0; c < 3; ++c)
              if (icon.rgba[(y * icon.width + x) * 4 + c] !== original.rgba[(Math.floor(y / block) * original.width + Math.floor(x / block)) * 4 + c])
                assert.fail(`icon ${sizes}: pixel ${x}, ${y} is not the picture's`);
      }

      // Every key of the README's table is in the legend, alone or in a run.
      const legend = await browser.evaluate('document.getElementById("legend").textContent');
      const readme = readFileSync(new URL('../../README.md', import.meta.url), 'utf8');
      const keys = readme.split('\n').filter((line) => /^\| [^|]+ \| [^|]* \| [^|]+ \| [^|]+ \|$/.test(line))
        .map((line) => line.split('|')[3].trim()).filter((key) => key !== 'Key' && key !== '---');
      assert.ok(keys.length >= 10, `the README's table: ${keys}`);
      const runs = [...legend.matchAll(/(\d)–(\d)/g)].map((m) => [Number(m[1]), Number(m[2])]);
      for (const key of keys)
        assert.ok(legend.includes(key) || runs.some(([a, b]) => Number(key) >= a && Number(key) <= b), `${key} in "${legend}"`);
      assert.equal(await browser.evaluate('document.getElementById("legend").getBoundingClientRect().height < 3 * 22'), true,
        'a short legend');
      assert.deepEqual(browser.errors, []);
    } finally {
      await game.close();
    }
  });
});

describe('loading, and failing, in words inside the window', () => {
  const notice = `(() => {
    const n = document.getElementById('notice'), r = n.getBoundingClientRect(), w = document.getElementById('window').getBoundingClientRect();
    return { text: n.textContent, shown: !n.hidden && r.width > 100 && r.height > 100,
             inside: r.x >= w.x && r.y >= w.y && r.x + r.width <= w.x + w.width && r.y + r.height <= w.y + w.height,
             color: getComputedStyle(n).color, background: getComputedStyle(n).backgroundColor };
  })()`;

  test('"Loading…" until the first frame, then the game', async () => {
    const server = await serve(site);
    const browser = await Browser.launch();
    try {
      // The game's code is held back on its way: the page waits for it.
      await browser.page('Fetch.enable', { patterns: [{ urlPattern: '*index.wasm*' }] });
      const paused = browser.event('Fetch.requestPaused');
      await browser.page('Page.navigate', { url: `http://127.0.0.1:${server.address().port}/` });
      const { requestId } = await paused;
      await browser.until('document.readyState !== "loading"');
      const loading = await browser.evaluate(notice);
      assert.equal(loading.text, 'Loading…');
      assert.ok(loading.shown && loading.inside, JSON.stringify(loading));
      await browser.page('Fetch.continueRequest', { requestId });
      await browser.until('document.documentElement.dataset.painted === "true"');
      assert.equal(await browser.evaluate('document.getElementById("notice").hidden'), true);
      assert.deepEqual(browser.errors, []);
    } finally {
      await browser.close();
      server.close();
    }
  });

  for (const { name, open } of [
    { name: 'opened from the disk (file://)', open: async (browser) => browser.open(pathToFileURL(join(site, 'index.html')).href) },
    {
      name: 'with its .wasm blocked',
      open: async (browser, server) => {
        await browser.page('Network.enable');
        await browser.page('Network.setBlockedURLs', { urls: ['*index.wasm*'] });
        await browser.open(`http://127.0.0.1:${server.address().port}/`);
      },
    },
    {
      name: 'with its code blocked',
      open: async (browser, server) => {
        await browser.page('Network.enable');
        await browser.page('Network.setBlockedURLs', { urls: ['*index.js*'] });
        await browser.open(`http://127.0.0.1:${server.address().port}/`);
      },
    },
  ]) {
    test(`${name}, the window says to open the page over http:// or https://`, async () => {
      const server = await serve(site);
      const browser = await Browser.launch();
      try {
        await open(browser, server);
        await browser.until('document.documentElement.dataset.failed === "true"');
        const failed = await browser.evaluate(notice);
        assert.match(failed.text, /could not start: .*open this page over http:\/\/ or https:\/\//i);
        assert.ok(failed.shown && failed.inside, JSON.stringify(failed));
        assert.notEqual(failed.color, failed.background, 'readable');
      } finally {
        await browser.close();
        server.close();
      }
    });
  }
});
