// What the browser tests share: the site served on 127.0.0.1, Chromium on
// it, the native driver's pictures of the same moments.
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../../web/serve.mjs';
import { Browser } from './browser.mjs';
import { crop, decodePng } from './png.mjs';

const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const site = process.env.SUSLIK_SITE ?? join(source, 'build-web', 'site');
const nativeDriver = process.env.SUSLIK_NATIVE_DRIVER ?? join(source, 'build', 'suslik-script');

// The field in client coordinates.
export const field = { x: 0, y: 32, width: 513, height: 513 };

// The game in a fresh headless Chromium, painted and ready for keys, in a
// viewport of `width` × `height` CSS pixels at device pixel ratio `scale`;
// `mobile` emulates a phone or a tablet, with touch; `before` is a script
// the page runs before its own.
export async function openGame({ scale = 1, query = '', width = 900, height = 800, mobile = false, before = '' } = {}) {
  const server = await serve(site);
  const browser = await Browser.launch({ scale, width, height });
  await browser.page('Emulation.setDeviceMetricsOverride', { width, height, deviceScaleFactor: scale, mobile });
  if (before)
    await browser.page('Page.addScriptToEvaluateOnNewDocument', { source: before });
  if (mobile)
    await browser.page('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  const url = `http://127.0.0.1:${server.address().port}/${query}`;
  await browser.open(url);
  await browser.until('document.documentElement.dataset.painted === "true"');
  const game = {
    browser, url, server,
    probe: (name, property) => browser.evaluate(`Module.suslikPage.probe(${JSON.stringify(name)}, ${JSON.stringify(property)})`),
    // The client area's place on the page, in CSS pixels.
    client: () => browser.evaluate('(() => { const r = document.getElementById("client").getBoundingClientRect(); return { x: r.x, y: r.y, width: r.width, height: r.height }; })()'),
    // A rectangle of the client area as the screen shows it, one value a
    // window pixel (each checked to be an even block of device pixels, so
    // only at a whole scale).
    async shot(rect) {
      const client = await game.client();
      await game.settle();
      const { fit, ratio } = await browser.evaluate('({ fit: Module.suslikPage.fit(), ratio: Math.round(devicePixelRatio * 1e6) / 1e6 })');
      if (!fit.whole)
        throw new Error(`the window is drawn at ${fit.scale}, not a whole scale`);
      const block = fit.scale, zoom = block / ratio;
      // On whole device pixels: the page's boxes are kept in 1/64 CSS pixel.
      const device = (css) => Math.round(css * ratio) / ratio;
      const png = await browser.screenshot({
        x: device(client.x + rect.x * zoom), y: device(client.y + rect.y * zoom),
        width: device(rect.width * zoom), height: device(rect.height * zoom),
      });
      return crop(decodePng(png), { x: 0, y: 0, width: rect.width, height: rect.height }, block);
    },
    // Waits two animation frames, so that every change is on the screen.
    settle: () => browser.evaluate('new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done)))'),
    // The centre of a menu bar title or a menu row with this caption.
    menuPoint: (selector, caption) => browser.evaluate(`(() => {
      const element = [...document.querySelectorAll(${JSON.stringify(selector)})]
        .find((e) => e.textContent.replace(/\\s+/g, ' ').trim().startsWith(${JSON.stringify(caption)}));
      const r = element.getBoundingClientRect();
      return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
    })()`),
    async close() {
      await browser.close();
      server.close();
    },
  };
  return game;
}

// The native driver's picture of the client area after `script`, cut to
// `rect`.
export function nativeShot(script, rect) {
  const scratch = mkdtempSync(join(tmpdir(), 'suslik-native-'));
  try {
    const file = join(scratch, 'shot.png');
    writeFileSync(join(scratch, 'shot.script'), `${script}\npng shot.png\n`);
    const result = spawnSync(nativeDriver, ['--pictures', scratch, join(scratch, 'shot.script')], {
      env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', XDG_RUNTIME_DIR: scratch },
    });
    if (result.status !== 0)
      throw new Error(`native driver: ${result.stderr}`);
    return crop(decodePng(readFileSync(file)), rect);
  } finally {
    rmSync(scratch, { recursive: true, force: true });
  }
}

// A value as the native driver prints it after `script`.
export function nativeProbe(script, expression) {
  const result = spawnSync(nativeDriver, ['-'], {
    input: `${script.split('\n').filter((line) => !/^\s*png\b/.test(line)).join('\n')}\nprint ${expression}\n`,
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', XDG_RUNTIME_DIR: tmpdir() },
  });
  const line = result.stdout.toString().split('\n').find((l) => l.startsWith(expression + '='));
  if (result.status !== 0 || !line)
    throw new Error(`native driver: ${result.stderr}`);
  return line.slice(expression.length + 1);
}
