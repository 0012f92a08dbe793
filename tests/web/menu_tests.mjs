// The menu bar by keyboard, as in the desktop window and as the ARIA
// menubar pattern has it: F10 or Tab to the bar, arrows between titles and
// rows, Enter runs, Esc backs out; while a menu is open the game's keys go
// to the menu. And the side panel's counts as text a screen reader reads.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { openGame } from './page.mjs';

const focused = `(() => {
  const e = document.activeElement;
  return e && e.closest('#menubar') ? e.textContent.replace(/\\s+/g, ' ').trim() : e ? e.tagName : null;
})()`;
const openMenus = '[...document.querySelectorAll("#menubar .menu")].filter((m) => !m.hidden).map((m) => m.getAttribute("aria-label"))';

describe('the menu bar by keyboard', () => {
  test('arrows, Enter and Esc walk the menus; the game\'s keys go to an open menu', async () => {
    const game = await openGame();
    const { browser, probe } = game;
    const press = async (...keys) => { for (const key of keys) await browser.key(key); };
    try {
      // The pattern's roles and states.
      const roles = await browser.evaluate(`(() => {
        const titles = [...document.querySelectorAll('#menubar > .title')];
        return { bar: document.getElementById('menubar').getAttribute('role'),
                 titles: titles.map((t) => [t.getAttribute('role'), t.getAttribute('aria-haspopup'), t.getAttribute('aria-expanded'), t.tabIndex]),
                 rows: [...document.querySelectorAll('#menubar .item')].map((r) => r.getAttribute('role') + ' ' + r.getAttribute('aria-disabled')) };
      })()`);
      assert.equal(roles.bar, 'menubar');
      assert.deepEqual(roles.titles, [['menuitem', 'menu', 'false', 0], ['menuitem', 'menu', 'false', -1], ['menuitem', 'menu', 'false', -1],
        ['menuitem', 'menu', 'false', -1], ['menuitem', null, null, -1]]);
      assert.deepEqual(roles.rows.filter((r) => r.endsWith('true')).length, 2, 'power- and the nuclear bomb are disabled');

      // F10 goes to the bar; arrows move along it, wrapping round.
      await press('F10');
      assert.equal(await browser.evaluate(focused), 'File');
      await press('ArrowLeft');
      assert.equal(await browser.evaluate(focused), 'suslik+');
      await press('ArrowRight', 'ArrowRight', 'ArrowRight');
      assert.equal(await browser.evaluate(focused), 'shoot');
      // Down opens the menu on its first row; rows wrap; a disabled row
      // takes the focus but Enter does nothing on it.
      await press('ArrowDown');
      assert.deepEqual(await browser.evaluate(openMenus), ['shoot']);
      assert.equal(await browser.evaluate('document.querySelector("#menubar .title.open").getAttribute("aria-expanded")'), 'true');
      assert.equal(await browser.evaluate(focused), 'power+F');
      await press('ArrowUp');
      assert.equal(await browser.evaluate(focused), 'power-V');
      await press('Enter');
      assert.deepEqual(await browser.evaluate(openMenus), ['shoot'], 'a disabled row keeps the menu open');
      // Enter on power+: it runs, the menu closes, power- is enabled.
      await press('Home', 'Enter');
      assert.deepEqual(await browser.evaluate(openMenus), []);
      assert.equal(await browser.evaluate('document.querySelectorAll("#menubar .item.disabled").length'), 1);

      // Right and left in an open menu go to the next menu, open.
      await press('F10', 'ArrowRight', 'ArrowDown');
      assert.deepEqual(await browser.evaluate(openMenus), ['move']);
      await press('ArrowRight', 'ArrowRight');
      assert.deepEqual(await browser.evaluate(openMenus), ['weapon']);
      assert.equal(await browser.evaluate(focused), 'slingshot1');
      await press('ArrowLeft', 'ArrowLeft');
      assert.deepEqual(await browser.evaluate(openMenus), ['move']);

      // While it is open the game's keys go to the menu: K moves no gunner,
      // R goes to the row "right"; Enter runs it.
      const before = await probe('Form1', 'Controls');
      await press('k', 'Alt+s');
      assert.equal(await probe('Image1', 'Left'), '232');
      assert.equal(await probe('Form1', 'Controls'), before, 'no suslik added');
      assert.deepEqual(await browser.evaluate(openMenus), ['move']);
      await press('r');
      assert.equal(await browser.evaluate(focused), 'rightL');
      await press('Enter');
      assert.equal(await probe('Image1', 'Left'), '240');

      // Esc closes the menu onto its title, Esc again leaves the bar; the
      // game's keys are the game's again.
      await press('F10', 'ArrowDown');
      assert.deepEqual(await browser.evaluate(openMenus), ['File']);
      await press('Escape');
      assert.deepEqual(await browser.evaluate(openMenus), []);
      assert.equal(await browser.evaluate(focused), 'File');
      await press('Escape');
      assert.equal(await browser.evaluate(focused), 'BODY');
      await press('k');
      assert.equal(await probe('Image1', 'Left'), '232');

      // Enter on "suslik+", a command on the bar itself, runs it.
      const controls = Number(await probe('Form1', 'Controls'));
      await press('F10', 'End', 'Enter');
      assert.equal(Number(await probe('Form1', 'Controls')), controls + 2);
      assert.deepEqual(browser.errors, []);
    } finally {
      await game.close();
    }
  });
});

describe('the side panel for a screen reader', () => {
  test('every count is text in the page, named by its picture, and follows the game', async () => {
    const game = await openGame();
    const { browser } = game;
    // The page's text as the accessibility tree gives it to a screen reader.
    const spoken = async () => {
      const { nodes } = await browser.page('Accessibility.getFullAXTree');
      return nodes.filter((n) => !n.ignored && n.role?.value === 'StaticText').map((n) => n.name?.value);
    };
    try {
      const start = await spoken();
      for (const line of ['stone: Uncount', 'bloodied suslik: 0', 'arrow: 10', 'suslik with arrow: 0', 'bullet: 4',
        'plasma: 2', 'rocket: 1', 'bolt: 1', 'mushroom cloud: 0', 'ash heap: 0'])
        assert.ok(start.includes(line), `"${line}" in ${JSON.stringify(start)}`);
      // An arrow shot: one arrow fewer, in words too.
      await browser.key('2');
      await browser.key('s');
      await game.settle();
      assert.ok((await spoken()).includes('arrow: 9'));
      assert.equal(await browser.evaluate('document.getElementById("counts").getBoundingClientRect().width <= 1'), true,
        'not shown on the screen, where the panel draws the counts');
    } finally {
      await game.close();
    }
  });
});
