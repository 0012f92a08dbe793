// The page's life around the game: offline play and install through the
// service worker, a new build taking the old one's place, and the "new
// game" offered when a game is over or has ended.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { describe, test } from 'node:test';
import { serve } from '../../web/serve.mjs';
import { Browser } from './browser.mjs';
import { nativeProbe, openGame, site } from './page.mjs';

const painted = 'document.documentElement.dataset.painted === "true"';
const controlled = 'navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller)';
const caches = '(async () => (await caches.keys()).sort())()';

async function stop(server) {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
}

describe('offline and installable', () => {
  test('a page opened once plays with the server gone; a new build replaces the kept one on the next visit', async () => {
    // A copy of the site, to be rebuilt under the browser's eyes.
    const scratch = mkdtempSync(join(tmpdir(), 'suslik-offline-'));
    cpSync(site, scratch, { recursive: true });
    let server = await serve(scratch);
    const port = server.address().port;
    const url = `http://127.0.0.1:${port}/`;
    const browser = await Browser.launch();
    try {
      await browser.open(url);
      await browser.until(painted);
      await browser.until(controlled);
      const { installabilityErrors } = await browser.page('Page.getInstallabilityErrors');
      assert.deepEqual(installabilityErrors, [], 'Chromium offers to install it');
      const [first] = await browser.evaluate(caches);
      assert.match(first, /^suslik-[0-9a-f]{16}$/);

      // The server is gone: the page still loads and plays.
      await stop(server);
      await browser.open(url);
      await browser.until(painted);
      await browser.key('l');
      assert.equal(await browser.evaluate('Module.suslikPage.probe("Image1", "Left")'), '240');

      // A new build: another page and another service worker. The next
      // visit shows it and keeps it, and the old build's files are dropped.
      const page = join(scratch, 'index.html');
      writeFileSync(page, readFileSync(page, 'utf8').replace('<html lang="en">', '<html lang="en" data-build="next">'));
      const worker = join(scratch, 'sw.js');
      writeFileSync(worker, readFileSync(worker, 'utf8').replace(first, 'suslik-0123456789abcdef'));
      server = await serve(scratch, port);
      await browser.open(url);
      await browser.until(painted);
      assert.equal(await browser.evaluate('document.documentElement.dataset.build'), 'next');
      await browser.until(`${caches}.then((names) => names.join() === 'suslik-0123456789abcdef')`, 15000);
      await stop(server);
      await browser.open(url);
      await browser.until(painted);
      assert.equal(await browser.evaluate('document.documentElement.dataset.build'), 'next', 'the new build, offline');
    } finally {
      await browser.close();
      server.closeAllConnections();
      server.close();
      rmSync(scratch, { recursive: true, force: true });
    }
  });

  test('a returning visit takes the code from the kept copy, never another build\'s', async () => {
    const scratch = mkdtempSync(join(tmpdir(), 'suslik-kept-'));
    cpSync(site, scratch, { recursive: true });
    const server = await serve(scratch);
    const url = `http://127.0.0.1:${server.address().port}/`;
    const browser = await Browser.launch();
    // Where each of the page's code files came from, under which version.
    const code = `performance.getEntriesByType('resource').filter((r) => /\\/(index\\.js|index\\.wasm|recording\\.js)\\?/.test(r.name))
      .map((r) => [r.name.split('/').pop(), r.workerFinalSourceType]).sort()`;
    const files = (version) => ['index.js', 'index.wasm', 'recording.js'].map((file) => `${file}?v=${version}`);
    try {
      await browser.open(url);
      await browser.until(painted);
      await browser.until(controlled);
      const [build] = await browser.evaluate(caches);
      const version = build.replace('suslik-', '');
      await browser.open(url);
      await browser.until(painted);
      assert.deepEqual(await browser.evaluate(code), files(version).map((file) => [file, 'cache']), 'from the kept copy');

      // A new build, its code changed: the page asks for it under its new
      // version, which the kept copy does not have.
      const source = new URL('../../', import.meta.url).pathname;
      writeFileSync(join(scratch, 'index.js'), readFileSync(join(scratch, 'index.js'), 'utf8') + '\n// the next build\n');
      const finished = spawnSync(process.execPath, [join(source, 'web', 'site.mjs'), 'finish', scratch, join(source, 'assets', 'suslik.png'),
        join(source, 'web', 'manifest.webmanifest'), join(source, 'web', 'service_worker.js')]);
      assert.equal(finished.status, 0, String(finished.stderr));
      const next = /\?v=(\w+)/.exec(readFileSync(join(scratch, 'index.html'), 'utf8'))[1];
      assert.notEqual(next, version);
      await browser.open(url);
      await browser.until(painted);
      const fetched = await browser.evaluate(code);
      assert.deepEqual(fetched.map(([file]) => file), files(next));
      assert.ok(fetched.every(([, from]) => from !== 'cache'), JSON.stringify(fetched));
      assert.deepEqual(browser.errors, []);
    } finally {
      await browser.close();
      server.closeAllConnections();
      server.close();
      rmSync(scratch, { recursive: true, force: true });
    }
  });
});

describe('after the game', () => {
  const source = new URL('../../', import.meta.url);
  const lines = (file) => readFileSync(new URL(file, source), 'utf8').split('\n');
  // Where the offer is, and what has the focus.
  const offer = `(() => {
    const e = document.getElementById('ended'), r = e.getBoundingClientRect(), w = document.getElementById('window').getBoundingClientRect();
    return { shown: !e.hidden && r.width > 0, focused: document.activeElement.id, text: e.innerText.replace(/\\s+/g, ' ').trim(),
             inside: r.x >= 0 && r.y >= 0 && r.right <= innerWidth && r.bottom <= innerHeight,
             clearOfWindow: document.getElementById('window').hidden || r.top >= w.bottom || r.left >= w.right };
  })()`;

  for (const { name, script, end, text } of [
    {
      name: 'when the finale has played to its end',
      script: lines('tests/scenarios/finale.script').join('\n'),
      end: async () => {},
      text: /^The game is over\. Start a new game Kills: 0$/,
    },
    {
      name: 'after exit, with the kills of the game',
      // The README's screenshot game up to its second kill.
      script: (() => {
        const all = lines('docs/screenshot.script');
        return all.slice(0, all.findIndex((line) => line.includes('Image30.Visible=true')) + 1).join('\n');
      })(),
      end: async (game) => game.browser.key('Alt+x'),
      text: null,
    },
  ]) {
    test(`a focused "new game" button ${name}; Enter starts one`, async () => {
      const game = await openGame({ query: '?script=' + encodeURIComponent(script) });
      const { browser } = game;
      try {
        await end(game);
        await browser.until('document.documentElement.dataset.over === "true" || document.documentElement.dataset.ended === "true"');
        const shown = await browser.evaluate(offer);
        assert.ok(shown.shown && shown.inside && shown.clearOfWindow, JSON.stringify(shown));
        assert.equal(shown.focused, 'new-game');
        assert.match(shown.text, text ?? new RegExp(`^The game has ended\\. Start a new game Kills: ${nativeProbe(script, 'killCount')}$`));

        const loaded = browser.event('Page.loadEventFired');
        await browser.key('Enter');
        await loaded;
        await browser.until(painted);
        assert.equal(await browser.evaluate('location.search'), '', 'a new game, without the script');
        assert.equal(await game.probe('Form1', 'Width'), '708');
        assert.equal(await game.probe('Image1', 'Left'), '232');
        assert.equal(await browser.evaluate('document.getElementById("ended").hidden'), true);
        assert.deepEqual(browser.errors, []);
      } finally {
        await game.close();
      }
    });
  }
});
