// The game in a real browser: headless Chromium loads the built site from a
// local server and plays it with real key and mouse events. The field comes
// out pixel for pixel as the native driver's png draws it, at device scale
// 1 and, every picture pixel a 2 × 2 block, at 2.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { describe, test } from 'node:test';
import { field, nativeProbe, nativeShot, openGame } from './page.mjs';
import { firstDifference } from './png.mjs';

const keysTaken = `(() => {
  window.keysSeen = [];
  window.addEventListener('keydown', (e) => window.keysSeen.push({ key: e.key, alt: e.altKey, ctrl: e.ctrlKey, taken: e.defaultPrevented }));
})()`;

describe('the page at device scale 1', () => {
  test('plays the game by keys and the menu, and ends on Alt+X', async () => {
    const game = await openGame();
    const { browser, probe } = game;
    try {
      // The window: the form's outer size, its caption, its menu.
      const outer = await browser.evaluate('(() => { const r = document.getElementById("window").getBoundingClientRect(); return [r.width, r.height]; })()');
      assert.deepEqual(outer, [708, 608]);
      assert.equal(await browser.evaluate('document.getElementById("caption").textContent'), 'Form1');
      assert.deepEqual(await browser.evaluate('[...document.querySelectorAll("#menubar .title")].map((e) => e.innerHTML)'),
        ['File', 'move', 'shoot', 'weapon', '<u>s</u>uslik+']);
      assert.deepEqual(await browser.evaluate('[...document.querySelectorAll("#menubar .item")].map((e) => e.textContent + (e.classList.contains("disabled") ? " (disabled)" : ""))'),
        ['exitAlt+X', 'leftK', 'rightL', 'power+F', 'shootS', 'power-V (disabled)', 'slingshot1', 'crossbow2',
          'pistol3', 'plasmagun4', 'rocket launcher5', 'Electrogun6', 'Nuclear bomb7 (disabled)']);

      assert.equal(firstDifference(await game.shot(field), nativeShot('', field)), null, 'the field at the start');

      await browser.evaluate(keysTaken);
      await browser.key('k');
      assert.equal(await probe('Image1', 'Left'), '224');
      await browser.key('l');
      await browser.key('l');
      assert.equal(await probe('Image1', 'Left'), '240');
      // A held key runs its command once a repeat.
      await browser.key('k', { repeats: 2 });
      assert.equal(await probe('Image1', 'Left'), '216');

      // power- and the nuclear bomb are disabled at the start.
      const before = await game.shot({ x: 0, y: 0, width: 704, height: 562 });
      await browser.key('v');
      await browser.key('7');
      assert.equal(firstDifference(await game.shot({ x: 0, y: 0, width: 704, height: 562 }), before), null, 'V and 7 change nothing');
      assert.equal(await probe('Image1', 'Picture'), 'slingshot-ready');
      // A click on a disabled item does nothing either, and keeps the menu.
      await browser.click(...Object.values(await game.menuPoint('#menubar .title', 'shoot')));
      await browser.click(...Object.values(await game.menuPoint('#menubar .item', 'power-')));
      assert.equal(await browser.evaluate('[...document.querySelectorAll("#menubar .menu")].filter((m) => !m.hidden).length'), 1);
      await browser.key('Escape');

      // The weapon menu, by mouse.
      await browser.click(...Object.values(await game.menuPoint('#menubar .title', 'weapon')));
      await browser.click(...Object.values(await game.menuPoint('#menubar .item', 'crossbow')));
      assert.equal(await probe('Image1', 'Picture'), 'crossbow-ready');
      assert.equal(await browser.evaluate('[...document.querySelectorAll("#menubar .menu")].filter((m) => !m.hidden).length'), 0);
      await browser.key('f');
      assert.equal(await browser.evaluate('document.querySelectorAll("#menubar .item.disabled").length'), 1, 'power- enabled by power+');
      assert.equal(firstDifference(await game.shot(field), nativeShot('key k\nkey l\nkey l\nkey k\nkey k\nkey k\nkey v\nkey 7\npress crossbow1\nkey f', field)),
        null, 'the field after a few commands');

      // S launches: the arrow flies.
      await browser.key('s');
      assert.equal(await probe('Timer1', 'Enabled'), 'true');
      assert.equal(await probe('Image3', 'Visible'), 'true');
      // Alt+S, the accelerator of "&suslik+": a suslik and its hole.
      const controls = Number(await probe('Form1', 'Controls'));
      await browser.key('Alt+s');
      assert.equal(Number(await probe('Form1', 'Controls')), controls + 2);
      // A click on "&suslik+" on the bar runs it at once.
      await browser.click(...Object.values(await game.menuPoint('#menubar .title', 'suslik+')));
      assert.equal(Number(await probe('Form1', 'Controls')), controls + 4);

      // Keys that are not the game's stay the browser's, and so do those of
      // disabled commands (V and 7 at the start), as on the desktop.
      await browser.key('q');
      await browser.key('Alt+q');
      await browser.key('Tab');
      const seen = await browser.evaluate('window.keysSeen');
      assert.deepEqual(seen.filter((k) => !k.taken).map((k) => (k.alt && k.key !== 'Alt' ? 'Alt+' : '') + k.key),
        ['v', '7', 'Alt', 'q', 'Alt', 'Alt+q', 'Tab']);
      assert.ok(seen.filter((k) => !['Alt', 'q', 'Tab', 'v', '7'].includes(k.key)).every((k) => k.taken));

      // Alt+X ends the game: the page says so and takes no key after it.
      await browser.key('Alt+x');
      await browser.until('document.documentElement.dataset.ended === "true"');
      assert.match(await browser.evaluate('document.getElementById("ended").innerText'), /The game has ended\.\s+Start a new game/);
      assert.equal(await browser.evaluate('document.getElementById("window").hidden'), true);
      await browser.evaluate('window.keysSeen = []');
      for (const key of ['k', 'l', 's', 'Alt+s', 'Alt+x', '6'])
        await browser.key(key);
      assert.ok((await browser.evaluate('window.keysSeen')).every((k) => !k.taken), 'no key taken after exit');
      assert.equal(await probe('Image1', 'Left'), '', 'the form is released');
      assert.deepEqual(browser.errors, []);
    } finally {
      await game.close();
    }
  });
});

// A browser with no ImageDecoder (Safari's) decodes the pictures into a
// bitmap, whose pixels the page reads back from a canvas.
test('without an ImageDecoder, the field as the native driver draws it', async () => {
  const game = await openGame({ before: 'delete window.ImageDecoder;' });
  try {
    assert.equal(await game.browser.evaluate('typeof ImageDecoder'), 'undefined');
    assert.equal(firstDifference(await game.shot(field), nativeShot('', field)), null);
    assert.deepEqual(game.browser.errors, []);
  } finally {
    await game.close();
  }
});

// Device pixel ratio, a window in CSS pixels, and the whole scale the window
// is drawn at there (the largest whole one that fits).
for (const [ratio, scale, width, height] of [[2, 2, 1100, 800], [1.5, 2, 1100, 1000], [3, 3, 1000, 800]]) {
  describe(`the page at device pixel ratio ${ratio}`, () => {
    test(`draws every picture pixel as a ${scale} × ${scale} block, the field as the native driver does`, async () => {
      // A window that holds the whole page at that scale.
      const game = await openGame({ scale: ratio, width, height });
      try {
        assert.equal(await game.browser.evaluate('devicePixelRatio'), ratio);
        assert.equal(await game.browser.evaluate('document.getElementById("client").width'), 704 * scale);
        // shot() reads each layout pixel from a block of device pixels and
        // fails on any block that is not even.
        assert.equal(firstDifference(await game.shot(field), nativeShot('', field)), null);
        await game.browser.key('3');
        await game.browser.key('l');
        assert.equal(firstDifference(await game.shot(field), nativeShot('key 3\nkey l', field)), null);
        // The side panel's pictures too; its captions are text, drawn at the
        // screen's own resolution.
        for (const icon of [{ x: 520, y: 16, width: 17, height: 17 }, { x: 592, y: 0, width: 33, height: 33 },
          { x: 520, y: 176, width: 17, height: 65 }, { x: 672, y: 0, width: 33, height: 33 }])
          await game.shot(icon);
      } finally {
        await game.close();
      }
    });
  });
}

describe('late states, reached by a script on the virtual clock (?script=)', () => {
  const source = new URL('../../', import.meta.url);
  const lines = (file) => readFileSync(new URL(file, source), 'utf8').split('\n');
  const openAfter = (script, options = {}) => openGame({ ...options, query: '?script=' + encodeURIComponent(script) });

  test('mid-game, susliks on their way and two trophies, as the native driver draws it', async () => {
    // The README's screenshot game up to the rocket's explosion: no shot in
    // flight, Timer2's next step seconds away.
    const all = lines('docs/screenshot.script');
    const script = all.slice(0, all.findIndex((line) => line.includes('Image30.Visible=true')) + 1).join('\n');
    const game = await openAfter(script);
    try {
      assert.equal(await game.probe('Image30', 'Visible'), 'true');
      assert.equal(await game.probe('Timer1', 'Enabled'), 'false');
      assert.equal(firstDifference(await game.shot(field), nativeShot(script, field)), null);
      // Play goes on from there on the browser's clock.
      await game.browser.key('l');
      assert.equal(await game.probe('Image1', 'Left'), String(Number(nativeProbe(script, 'Image1.Left')) + 8));
      assert.deepEqual(game.browser.errors, []);
    } finally {
      await game.close();
    }
  });

  test('at the end of the finale the window is 300 × 200 and red, as the native driver draws it', async () => {
    const script = lines('tests/scenarios/finale.script').join('\n');
    const game = await openAfter(script);
    try {
      const outer = await game.browser.evaluate('(() => { const r = document.getElementById("window").getBoundingClientRect(); return [r.width, r.height]; })()');
      assert.deepEqual(outer, [300, 200]);
      const client = { x: 0, y: 0, width: 296, height: 154 };
      assert.equal(firstDifference(await game.shot(client), nativeShot(script, client)), null);
      assert.deepEqual(game.browser.errors, []);
    } finally {
      await game.close();
    }
  });
});
