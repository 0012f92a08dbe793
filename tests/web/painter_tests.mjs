// The web painter leaves out only what later controls cover: a full repaint
// of 1 000 susliks and 10 000 trophies won by real shots, with the hidden
// controls left out, equals drawing every control, pixel for pixel, at the
// first frame and at every frame after it, once the unchanged controls have
// settled in the painter's index and those buried under them are no longer
// visited.
import assert from 'node:assert/strict';
import { join } from 'node:path';
import { test } from 'node:test';
import { serve } from '../../web/serve.mjs';
import { Browser } from './browser.mjs';
import { site } from './page.mjs';

// Runs `work(browser)` on the benchmarks' page, painted and ready, in a
// fresh headless Chromium.
async function onPaintPage(work) {
  const server = await serve(join(site, '..', 'bench'));
  const browser = await Browser.launch();
  try {
    await browser.open(`http://127.0.0.1:${server.address().port}/paint.html`);
    await browser.until('document.documentElement.dataset.painted === "true"', 60000);
    await work(browser);
  } finally {
    await browser.close();
    server.close();
  }
}

test('every full repaint that leaves hidden controls out equals one that draws them all', () => onPaintPage(async (browser) => {
  const result = await browser.evaluate(`(() => {
    const canvas = document.getElementById('client');
    const context = canvas.getContext('2d');
    const pixels = () => new Uint32Array(context.getImageData(0, 0, canvas.width, canvas.height).data.buffer);
    Module._bench_full_repaint_every();
    const every = pixels();
    const frames = [];
    for (let frame = 0; frame < 6; ++frame) {
      context.fillStyle = '#123456';
      context.fillRect(0, 0, canvas.width, canvas.height);
      Module._bench_full_repaint();
      const culled = pixels();
      let differ = -1;
      for (let i = 0; i < every.length && differ < 0; ++i)
        if (every[i] !== culled[i]) differ = i;
      frames.push(differ < 0 ? 'same' : 'pixel ' + differ % canvas.width + ', ' + Math.floor(differ / canvas.width) + ' differs');
    }
    const drawn = Module._bench_record(1), all = Module._bench_record(0);
    return { frames, drawn, all, controls: Module._bench_controls() };
  })()`);
  assert.ok(result.controls > 12000, `${result.controls} controls`);
  assert.ok(result.drawn < result.all / 2, `${result.drawn} of ${result.all} drawn: the hidden ones are left out`);
  assert.deepEqual(result.frames, Array(6).fill('same'));
  assert.deepEqual(browser.errors, []);
}));

// The game adds a counter's width up from its characters' advances; the
// browser lays the whole text out. Every count from -999 to 9 999, and
// longer ones.
test('a counter caption measures on the page what the browser lays out for it', () => onPaintPage(async (browser) => {
  const differ = await browser.evaluate(`(() => {
    const captions = ['2147483647', '-2147483648', '1000000000', '123456789', '99999999', '-1-1', '0-'];
    for (let n = -999; n <= 9999; ++n) captions.push(String(n));
    return captions.filter((caption) =>
      Module.ccall('bench_text_width', 'number', ['string'], [caption]) !== Module.suslikPage.textWidth(caption));
  })()`);
  assert.deepEqual(differ, []);
  assert.deepEqual(browser.errors, []);
}));
