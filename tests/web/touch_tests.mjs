// On-screen controls on a phone and a tablet, played with real touches:
// each runs its menu command, a held left or right repeats as a held key
// does and stops when let go, and a disabled control is greyed and does
// nothing. The controls show by themselves on a coarse pointer.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openGame } from './page.mjs';

const devices = [
  { name: 'a phone', width: 390, height: 844, scale: 3 },
  { name: 'a tablet', width: 820, height: 1180, scale: 2 },
];

const control = (name) => `(() => {
  const b = document.querySelector('#touch button[data-command="${name}"]'), r = b.getBoundingClientRect();
  return { x: r.x + r.width / 2, y: r.y + r.height / 2, disabled: b.disabled, width: r.width, height: r.height,
           inside: r.x >= 0 && r.y >= 0 && r.right <= innerWidth && r.bottom <= innerHeight };
})()`;

// The page's own text and controls, outside the window (whose every pixel
// is the game's): the text's size and its contrast against what is behind
// it (WCAG's ratio, the element's colour and opacity over the backgrounds
// of it and its ancestors), and each control's size; hidden ones left out.
const pageAround = `(() => {
  const linear = (c) => { c /= 255; return c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4; };
  const luminance = ([r, g, b]) => 0.2126 * linear(r) + 0.7152 * linear(g) + 0.0722 * linear(b);
  const rgba = (text) => { const [r, g, b, a = 1] = text.match(/[\\d.]+/g).map(Number); return { rgb: [r, g, b], a }; };
  const over = (top, alpha, bottom) => top.map((c, i) => c * alpha + bottom[i] * (1 - alpha));
  const chain = (e) => { const all = []; for (; e; e = e.parentElement) all.unshift(e); return all; };
  const behind = (e) => chain(e).reduce((colour, a) => { const b = rgba(getComputedStyle(a).backgroundColor); return over(b.rgb, b.a, colour); }, [255, 255, 255]);
  const opacity = (e) => chain(e).reduce((o, a) => o * Number(getComputedStyle(a).opacity), 1);
  const frame = document.getElementById('window');
  const texts = [], controls = [];
  for (const e of document.body.querySelectorAll('*')) {
    const box = e.getBoundingClientRect();
    if (frame.contains(e) || e.closest('[hidden], .visually-hidden, noscript, script') || !box.width || !box.height)
      continue;
    if ([...e.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent.trim())) {
      const style = getComputedStyle(e), colour = rgba(style.color), back = behind(e);
      const [light, dark] = [luminance(over(colour.rgb, colour.a * opacity(e), back)), luminance(back)].sort((a, b) => b - a);
      texts.push({ text: e.textContent.trim().slice(0, 40), px: parseFloat(style.fontSize), contrast: (light + 0.05) / (dark + 0.05),
                   disabled: !!e.closest(':disabled') });
    }
    if (e.matches('button, a[href], input, select, [tabindex]'))
      controls.push({ name: e.textContent.trim().slice(0, 40) || e.id, width: box.width, height: box.height });
  }
  return { texts, controls };
})()`;

for (const device of devices) {
  describe(`on-screen controls on ${device.name}`, () => {
    test('the page around the window reads, and takes a finger', async () => {
      const game = await openGame({ ...device, mobile: true });
      try {
        const { texts, controls } = await game.browser.evaluate(pageAround);
        assert.ok(texts.length >= 10 && controls.length >= 15, JSON.stringify({ texts, controls }));
        for (const text of texts) {
          assert.ok(text.px >= 12, `legible: ${JSON.stringify(text)}`);
          // (A disabled control is greyed on purpose.)
          if (!text.disabled)
            assert.ok(text.contrast >= 4.5, `readable against what is behind it: ${JSON.stringify(text)}`);
        }
        for (const control of controls)
          assert.ok(control.width >= 48 && control.height >= 48, `a finger's size: ${JSON.stringify(control)}`);
      } finally {
        await game.close();
      }
    });

    test('tap and hold move the gunner; a disabled control does nothing', async () => {
      const game = await openGame({ ...device, mobile: true });
      const { browser, probe } = game;
      const tap = async (name, options) => {
        const at = await browser.evaluate(control(name));
        await browser.touch(at.x, at.y, options);
        return at;
      };
      try {
        assert.equal(await browser.evaluate('document.getElementById("touch").hidden'), false, 'shown on a coarse pointer');
        const names = await browser.evaluate('[...document.querySelectorAll("#touch button")].map((b) => b.dataset.command)');
        assert.deepEqual(names, ['left1', 'right1', 'power1', 'shoot2', 'power2', 'slingshot1', 'crossbow1', 'pistol1',
          'plasmagun1', 'rocketlauncher1', 'Electrogun1', 'Nuclearbomb1', 'suslik1']);
        for (const name of names) {
          const at = await browser.evaluate(control(name));
          assert.ok(at.inside && at.width >= 40 && at.height >= 40, `${name} is a control a finger can hit: ${JSON.stringify(at)}`);
        }

        // A tap: one step of 8 pixels.
        await tap('right1');
        assert.equal(await probe('Image1', 'Left'), '240');
        // Held: a step at once, then more at a key's pace, and none once let go.
        await tap('left1', { holdMs: 900 });
        const held = 240 - Number(await probe('Image1', 'Left'));
        assert.ok(held >= 3 * 8 && held % 8 === 0, `held left moved ${held} pixels`);
        const released = await probe('Image1', 'Left');
        await new Promise((done) => setTimeout(done, 300));
        assert.equal(await probe('Image1', 'Left'), released, 'nothing repeats once let go');

        // power- and the nuclear bomb are disabled at the start: greyed, and a
        // tap on them changes nothing.
        for (const name of ['power2', 'Nuclearbomb1']) {
          const at = await tap(name);
          assert.equal(at.disabled, true, `${name} shows as disabled`);
        }
        assert.equal(await probe('Image1', 'Picture'), 'slingshot-ready');
        assert.equal(await browser.evaluate('document.querySelectorAll("#menubar .item.disabled").length'), 2);

        // A command enables another, as on the menu: power+ then power-.
        await tap('power1');
        assert.equal((await browser.evaluate(control('power2'))).disabled, false);
        await tap('power2');
        assert.equal((await browser.evaluate(control('power2'))).disabled, true, 'power- back at 1');
        // A weapon, then shoot: the weapon's picture on the gunner, a shot in flight.
        await tap('crossbow1');
        assert.equal(await probe('Image1', 'Picture'), 'crossbow-ready');
        await tap('shoot2');
        assert.equal(await probe('Timer1', 'Enabled'), 'true');
        const controls = Number(await probe('Form1', 'Controls'));
        await tap('suslik1');
        assert.equal(Number(await probe('Form1', 'Controls')), controls + 2, 'a suslik and its hole');
        assert.deepEqual(browser.errors, []);
      } finally {
        await game.close();
      }
    });
  });
}

describe('on-screen controls with a mouse', () => {
  test('are off until asked for, then run their commands by click', async () => {
    const game = await openGame();
    try {
      assert.equal(await game.browser.evaluate('document.getElementById("touch").hidden'), true);
      const toggle = await game.browser.evaluate('(() => { const r = document.getElementById("touch-toggle").getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()');
      await game.browser.click(...toggle);
      assert.equal(await game.browser.evaluate('document.getElementById("touch").hidden'), false);
      assert.equal(await game.browser.evaluate('document.getElementById("touch-toggle").getAttribute("aria-pressed")'), 'true');
      const right = await game.browser.evaluate(control('right1'));
      assert.ok(right.inside, JSON.stringify(right));
      await game.browser.click(right.x, right.y);
      assert.equal(await game.probe('Image1', 'Left'), '240');
    } finally {
      await game.close();
    }
  });
});
