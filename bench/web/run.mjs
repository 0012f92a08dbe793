// The browser build's figures, each against a floor measured in the same
// run (docs/performance.md, "In the browser"):
//   node bench/web/run.mjs      after ./dev.sh test, or the default and web presets built
import { execFileSync } from 'node:child_process';
import { readdirSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';
import { Browser } from '../../tests/web/browser.mjs';

const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const web = join(source, 'build-web');
const native = join(source, 'build');
const rows = [];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const row = (figure, measured, floor, ratio, goal, met) => rows.push({ figure, measured, floor, ratio, goal, met });

// Timer2's tick per suslik, 10 000 susliks: WebAssembly under Node against
// the native build, alternated, the best round of each.
{
  const wasm = [], nat = [];
  for (let i = 0; i < 5; ++i) {
    nat.push(Number(execFileSync(join(native, 'bench', 'web', 'suslik-web-timer2-bench'))));
    wasm.push(Number(execFileSync(process.execPath, [join(web, 'bench', 'web', 'suslik-web-timer2-bench.js')])));
  }
  const w = Math.min(...wasm), n = Math.min(...nat);
  row('Timer2 tick per suslik, 10 000 susliks, WebAssembly under Node', `${w.toFixed(2)} ns`,
    `${n.toFixed(2)} ns (native build)`, `${(w / n).toFixed(2)}×`, '≤ 1.5×', w / n <= 1.5);
}

// Page weight: everything in the site, uncompressed.
{
  const site = join(web, 'site');
  const walk = (folder) => readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? walk(path) : [statSync(path).size];
  });
  const bytes = walk(site).reduce((a, b) => a + b, 0);
  const wasm = statSync(join(site, 'index.wasm')).size, js = statSync(join(site, 'index.js')).size;
  row('page weight: html, js, wasm, pictures, uncompressed', `${(bytes / 1000).toFixed(0)} kB`,
    `(wasm ${(wasm / 1000).toFixed(0)} kB, js ${(js / 1000).toFixed(0)} kB)`, '—', '≤ 350 kB', bytes <= 350000);
}

const siteServer = await serve(join(web, 'site'));
const benchServer = await serve(join(web, 'bench'));
const siteUrl = `http://127.0.0.1:${siteServer.address().port}/`;
const benchUrl = `http://127.0.0.1:${benchServer.address().port}/`;
const browser = await Browser.launch();
try {
  // Navigation to the first painted frame, the game against the same page
  // with an empty canvas and no game; alternated, median of 9 each after a
  // warm-up of each.
  const firstFrame = async (url) => {
    await browser.open('about:blank');
    await browser.open(url);
    await browser.until('document.documentElement.dataset.painted === "true"');
    return browser.evaluate('performance.getEntriesByName("suslik-first-frame")[0].startTime');
  };
  const game = [], empty = [];
  for (let i = 0; i < 10; ++i) {
    const g = await firstFrame(siteUrl), e = await firstFrame(benchUrl + 'empty.html');
    if (i > 0) { game.push(g); empty.push(e); }
  }
  const g = median(game), e = median(empty);
  row('navigation to the first painted frame, headless Chromium (median of 9)', `${g.toFixed(1)} ms`,
    `${e.toFixed(1)} ms (same page, empty canvas, no game)`, `${(g / e).toFixed(2)}×`, '≤ 2×', g / e <= 2);

  // A full repaint with 1 000 susliks and 10 000 trophies, rasterised (the
  // read of one pixel waits for the canvas to be drawn); each of the 31
  // times is of 10 in a row, as the page's clock counts in steps of 0.1 ms.
  await browser.open(benchUrl + 'paint.html');
  await browser.until('document.documentElement.dataset.painted === "true"', 60000);
  const paint = await browser.evaluate(`(() => {
    const context = document.getElementById('client').getContext('2d');
    const time = (work) => {
      const times = [];
      for (let i = 0; i < 31; ++i) {
        const start = performance.now();
        for (let k = 0; k < 10; ++k) {
          work();
          context.getImageData(0, 0, 1, 1);
        }
        times.push((performance.now() - start) / 10);
      }
      return times.sort((a, b) => a - b)[15];
    };
    // One write of the whole canvas from pixels in memory, as the painter
    // hands it its composed frame.
    const page = Module.suslikPage;
    const pixels = new ImageData(page.clientWidth(), page.clientHeight());
    pixels.data.fill(255);
    const controls = Module._bench_controls(), trophies = Module._bench_trophies();
    const drawn = Module._bench_record(1), all = Module._bench_record(0);
    return { controls, trophies, drawn, all, ours: time(() => Module._bench_full_repaint()),
             floor: time(() => context.putImageData(pixels, 0, 0)),
             everything: time(() => Module._bench_full_repaint_every()) };
  })()`);
  row(`full repaint, 1 000 susliks and ${paint.trophies} trophies, headless Chromium (stress, median of 31)`,
    `${paint.ours.toFixed(2)} ms (${paint.drawn} of ${paint.all} visible controls drawn)`,
    `${paint.floor.toFixed(2)} ms (one write of the canvas from memory)`, `${(paint.ours / paint.floor).toFixed(2)}×`,
    '≤ 16.7 ms (one 60 Hz frame)', paint.ours <= 1000 / 60);
  row('… for comparison: the same repaint drawing every visible control, none left out',
    `${paint.everything.toFixed(2)} ms`, '—', '—', '—', null);
  // The frame after a Timer2 tick of 10 000 and of 100 000 susliks spread,
  // every one of them moving (the desktop's window is timed on the same
  // scenes: suslik_bench), against one write of the whole canvas from a
  // canvas of its size; each rasterised (the read of one pixel waits for
  // it).
  for (const [which, susliks, goal] of [[0, '10 000', 5], [1, '100 000', 10]]) {
    const frame = await browser.evaluate(`(() => {
      const context = document.getElementById('client').getContext('2d');
      const surface = document.createElement('canvas');
      surface.width = context.canvas.width;
      surface.height = context.canvas.height;
      surface.getContext('2d').fillRect(0, 0, surface.width, surface.height);
      const frames = [], floors = [];
      Module._bench_moving_frame(${which});
      for (let i = 0; i < 61; ++i) {
        Module._bench_moving_tick(${which});
        let start = performance.now();
        Module._bench_moving_frame(${which});
        context.getImageData(0, 0, 1, 1);
        frames.push(performance.now() - start);
        // (Ten in a row: the page's clock counts in steps of 0.1 ms.)
        start = performance.now();
        for (let k = 0; k < 10; ++k) {
          context.drawImage(surface, 0, 0);
          context.getImageData(0, 0, 1, 1);
        }
        floors.push((performance.now() - start) / 10);
      }
      const median = (v) => v.sort((a, b) => a - b)[Math.floor(v.length / 2)];
      return { frame: median(frames), floor: median(floors), max: Math.max(...frames) };
    })()`);
    row(`frame after a Timer2 tick, ${susliks} susliks moving, headless Chromium (play, median of 61)`,
      `${frame.frame.toFixed(2)} ms (max ${frame.max.toFixed(1)})`,
      `${frame.floor.toFixed(2)} ms (one write of the canvas)`, `${(frame.frame / frame.floor).toFixed(1)}×`,
      `≤ ${goal}×`, frame.frame <= goal * frame.floor);
  }
  // The strike on 10 000 susliks: its handler (the kills) and the frame the
  // page paints after it, rasterised; three strikes, each with a bomb that
  // the strike before paid for.
  const strike = await browser.evaluate(`(() => {
    const context = document.getElementById('client').getContext('2d');
    const handler = [], frame = [];
    for (let i = 0; i < 3 && Module._bench_strike_drop(); ++i) {
      const start = performance.now();
      Module._bench_strike();
      const killed = performance.now();
      Module._bench_strike_frame();
      context.getImageData(0, 0, 1, 1);
      handler.push(killed - start);
      frame.push(performance.now() - killed);
    }
    return { handler, frame };
  })()`);
  const hitch = Math.max(...strike.handler.map((h, i) => h + strike.frame[i]));
  const range = (v) => `${Math.min(...v).toFixed(1)}–${Math.max(...v).toFixed(1)}`;
  row(`strike's hitch on 10 000 susliks: handler + frame, worst of ${strike.handler.length}, headless Chromium (play)`,
    `${hitch.toFixed(1)} ms (handler ${range(strike.handler)}, frame ${range(strike.frame)})`,
    'one 60 Hz frame', '—', '≤ 16.7 ms', strike.handler.length === 3 && hitch <= 1000 / 60);
} finally {
  await browser.close();
  siteServer.close();
  benchServer.close();
}

console.log('| figure | measured | floor | ratio | goal | met |');
console.log('|---|---|---|---|---|---|');
for (const r of rows)
  console.log(`| ${r.figure} | ${r.measured} | ${r.floor} | ${r.ratio} | ${r.goal} | ${r.met === null ? '—' : r.met ? 'yes' : '**no**'} |`);
