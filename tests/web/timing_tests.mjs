// Time in the browser: the timers run on the browser's clock, each on its
// own due time. The Electrogun's 59 ticks of 10 ms take 590 ms (not 59
// animation frames), and a timer held up delivers one late tick and goes
// on, never a burst of catch-up ticks.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';
import { serve } from '../../web/serve.mjs';
import { Browser } from './browser.mjs';
import { openGame, site } from './page.mjs';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

describe('timers in headless Chromium', () => {
  test('the Electrogun flight lasts 590 ms, within 5 %', async () => {
    // A busy machine can only make timers late, never early: up to three
    // flights, each in a fresh game (the Electrogun has one bolt), the
    // first within 5 % ends the test, and none may be short.
    const game = await openGame();
    try {
      const flights = [];
      for (let attempt = 0; attempt < 3; ++attempt) {
        if (attempt > 0) {
          await game.browser.open(game.url);
          await game.browser.until('document.documentElement.dataset.painted === "true"');
        }
        await game.browser.key('6');
        await game.browser.key('s');
        await game.browser.until('Module.suslikPage.probe("Timer1", "Enabled") === "false"', 5000);
        assert.equal(await game.probe('Timer1', 'Ticks'), '59');
        const flight = Number(await game.probe('Timer1', 'StoppedAt')) - Number(await game.probe('Timer1', 'StartedAt'));
        console.log(`Electrogun flight: ${flight.toFixed(1)} ms, 59 ticks`);
        flights.push(flight);
        assert.ok(flight >= 590 * 0.95, `flight of ${flight} ms: shorter than its ticks`);
        if (Math.abs(flight - 590) <= 590 * 0.05)
          break;
      }
      assert.ok(Math.abs(Math.min(...flights) - 590) <= 590 * 0.05, `flights of ${flights.join(', ')} ms`);
    } finally {
      await game.close();
    }
  });

  test('a timer held up by a long task delivers one late tick, not a burst', async () => {
    const game = await openGame();
    try {
      await game.browser.key('6');
      await game.browser.key('s');
      await sleep(100);
      // The page is busy for 300 ms: some 30 ticks of 10 ms fall due.
      const ticks = await game.browser.evaluate(`new Promise((done) => {
        const before = Number(Module.suslikPage.probe('Timer1', 'Ticks'));
        const end = performance.now() + 300;
        while (performance.now() < end) {}
        const atEnd = Number(Module.suslikPage.probe('Timer1', 'Ticks'));
        setTimeout(() => done({ before, atEnd, after: Number(Module.suslikPage.probe('Timer1', 'Ticks')),
                                waited: performance.now() - end }), 35);
      })`);
      assert.equal(ticks.atEnd, ticks.before, 'nothing runs while the page is busy');
      // Some 35 ms later: the late tick and those due since, one each 10 ms,
      // not the thirty that fell due while the page was busy.
      const delivered = ticks.after - ticks.atEnd;
      assert.ok(delivered >= 1 && delivered <= Math.floor(ticks.waited / 10) + 2,
        `${delivered} ticks in the ${ticks.waited.toFixed(1)} ms after the page was busy`);
      await game.browser.until('Module.suslikPage.probe("Timer1", "Enabled") === "false"', 5000);
      const flight = Number(await game.probe('Timer1', 'StoppedAt')) - Number(await game.probe('Timer1', 'StartedAt'));
      // All 59 ticks still come, the whole flight later by the 300 ms lost.
      assert.equal(await game.probe('Timer1', 'Ticks'), '59');
      assert.ok(flight > 590 + 250 && flight < 590 + 300 + 60, `flight of ${flight} ms`);
    } finally {
      await game.close();
    }
  });
});

describe('a hidden page', () => {
  test('Timer2 does not tick while the page is hidden, and ticks the rest of its period after', async () => {
    const game = await openGame();
    const { browser } = game;
    try {
      // The page notes when it is hidden and shown, and when Timer2 ticks.
      await browser.evaluate(`(() => {
        window.seen = { changes: [], ticks: [] };
        document.addEventListener('visibilitychange', () => window.seen.changes.push([document.visibilityState, performance.now()]));
        let ticks = Number(Module.suslikPage.probe('Timer2', 'Ticks'));
        (function watch() {
          const now = Number(Module.suslikPage.probe('Timer2', 'Ticks'));
          if (now !== ticks) window.seen.ticks.push(performance.now());
          ticks = now;
          setTimeout(watch, 5);
        })();
      })()`);
      const started = Number(await game.probe('Timer2', 'StartedAt'));
      // Hidden some 2 s into Timer2's 5 s, by another tab in front of it,
      // for 6 s: longer than the whole period.
      await sleep(2000);
      const { targetId } = await browser.send('Target.createTarget', { url: 'about:blank' });
      await browser.until('document.visibilityState === "hidden"');
      const notice = await browser.evaluate('[document.title, document.getElementById("notice").hidden, document.getElementById("notice").textContent]');
      assert.deepEqual(notice.slice(0, 2), ['suslik (paused)', false]);
      assert.match(notice[2], /paused/);
      await sleep(6000);
      await browser.send('Target.closeTarget', { targetId });
      await browser.until('document.visibilityState === "visible"');
      await browser.until('window.seen.ticks.length > 0', 10000);
      const seen = await browser.evaluate('window.seen');
      const [[, hiddenAt], [, shownAt]] = seen.changes;
      const rest = 5000 - (hiddenAt - started);
      console.log(`hidden ${(hiddenAt - started).toFixed(0)} ms into the period for ${(shownAt - hiddenAt).toFixed(0)} ms; ` +
        `ticked ${(seen.ticks[0] - shownAt).toFixed(0)} ms after, ${rest.toFixed(0)} ms were left`);
      assert.equal(seen.ticks.length, 1);
      assert.ok(seen.ticks[0] > shownAt, 'no tick while hidden');
      // The rest of the period, never less; a busy machine can only be late.
      assert.ok(seen.ticks[0] - shownAt >= rest - 20 && seen.ticks[0] - shownAt <= rest + 250,
        `ticked ${seen.ticks[0] - shownAt} ms after the page was shown, ${rest} ms were left`);
      assert.equal(await browser.evaluate('[document.title, document.getElementById("notice").hidden].join()'), 'suslik,true');
      assert.deepEqual(browser.errors, []);
    } finally {
      await game.close();
    }
  });
  test('a page opened behind another tab starts paused, and plays once it is shown', async () => {
    const server = await serve(site);
    const browser = await Browser.launch();
    try {
      const { targetId } = await browser.send('Target.createTarget',
        { url: `http://127.0.0.1:${server.address().port}/`, background: true });
      const { sessionId } = await browser.send('Target.attachToTarget', { targetId, flatten: true });
      const evaluate = async (expression) =>
        (await browser.send('Runtime.evaluate', { expression, returnByValue: true }, sessionId)).result.value;
      const until = async (expression, timeoutMs) => {
        for (const end = Date.now() + timeoutMs; !(await evaluate(expression));) {
          assert.ok(Date.now() < end, `timed out waiting for ${expression}`);
          await sleep(20);
        }
      };
      await until('typeof Module === "object" && Module.calledRun === true', 10000);
      // More than Timer2's whole period behind the other tab: no step.
      await sleep(5500);
      assert.deepEqual(await evaluate('[document.visibilityState, document.title, Module.suslikPage.probe("Timer2", "Ticks")]'),
        ['hidden', 'suslik (paused)', '0']);
      await browser.send('Target.activateTarget', { targetId });
      await until('document.visibilityState === "visible"', 5000);
      const shownAt = await evaluate('performance.now()');
      await until('Module.suslikPage.probe("Timer2", "Ticks") === "1"', 10000);
      const waited = (await evaluate('performance.now()')) - shownAt;
      // Its whole period was left (less the moment before the pause).
      assert.ok(waited >= 4500, `Timer2 ticked ${waited} ms after the page was shown`);
      assert.equal(await evaluate('document.title'), 'suslik');
    } finally {
      await browser.close();
      server.close();
    }
  });
});
