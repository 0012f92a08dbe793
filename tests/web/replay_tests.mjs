// Recordings in the page: a recording opened in the page (?replay=URL, the
// file picker) plays at the pace it was played and ends with its final
// state checked, as the native driver checks it; a game played or replayed
// in the page is saved as a recording that the native driver and the
// desktop window replay to the same final state; a test's ?script= that
// fails shows the driver's message and does not start play.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';
import { openGame, site } from './page.mjs';

const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const nativeDriver = process.env.SUSLIK_NATIVE_DRIVER ?? join(source, 'build', 'suslik-script');
const nativeGame = process.env.SUSLIK_NATIVE_GAME ?? join(dirname(nativeDriver), 'suslik');
const scratch = mkdtempSync(join(tmpdir(), 'suslik-replay-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

// A program of the native build on a file, headless.
function runNative(program, args) {
  const result = spawnSync(program, args, {
    env: { ...process.env, QT_QPA_PLATFORM: 'offscreen', XDG_RUNTIME_DIR: scratch }, timeout: 120000,
  });
  return { status: result.status, stdout: result.stdout.toString(), stderr: result.stderr.toString() };
}

function scratchFile(name, text) {
  const file = join(scratch, name);
  writeFileSync(file, text);
  return file;
}

// A recording the page saved replays in the native driver, silently to exit
// 0, and in the desktop window.
function replaysNatively(name, recording) {
  const file = scratchFile(name, recording);
  assert.deepEqual(runNative(nativeDriver, [file]), { status: 0, stdout: '', stderr: '' });
  const watched = runNative(nativeGame, ['--replay', file]);
  assert.equal(watched.status, 0, watched.stderr);
}

// The native driver's message for a script, as the page shows it.
function driverMessage(text) {
  const result = runNative(nativeDriver, [scratchFile('for-driver.script', text)]);
  return result.status === 0 ? 'replayed exactly' : result.stderr.trimEnd();
}

// A file of the site, served beside the page for ?replay=, for one test.
function siteFile(name, text) {
  writeFileSync(join(site, name), text);
  after(() => rmSync(join(site, name), { force: true }));
  return name;
}

// Waits for an expression to hold in the page, across the page's own loads.
async function until(browser, expression, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    try {
      if (await browser.evaluate(expression))
        return;
    } catch { /* the page is loading again */ }
    if (Date.now() > end)
      throw new Error(`timed out waiting for ${expression}`);
    await new Promise((done) => setTimeout(done, 20));
  }
}

const replayDone = 'document.documentElement.dataset.replay === "done"';
const result = (browser) => browser.evaluate('document.getElementById("replay-result").textContent');

// A recording made before the recorder left label widths out: its checks of
// them go, everything else stays (they are what a font measures).
function withoutLabelWidths(text) {
  return text.split('\n').map((line) => {
    if (!line.startsWith('expect '))
      return line;
    const kept = line.split(' ').filter((word, i) => i === 0 || !/^Label\d+\.Width=/.test(word));
    return kept.length > 1 ? kept.join(' ') : '# ' + line;
  }).join('\n');
}

describe('a recording opened in the page', () => {
  test('plays at the pace it was played, keeps the player out meanwhile, and lets play go on after', async () => {
    const recording = '# at 300 ms\nrandom 68 200\npress suslik1\n# at 700 ms\nrandom 100 100\npress suslik1\n' +
      'expect suslikCount=2 susliks[0].Top=100 susliks[0].Left=200\n';
    const game = await openGame({ query: '?replay=' + siteFile('paced.script', recording) });
    try {
      await game.browser.key('k');
      await until(game.browser, replayDone, 10000);
      assert.equal(await result(game.browser), 'replayed exactly');
      const took = Number(await game.browser.evaluate('document.documentElement.dataset.replayMs'));
      assert.ok(took >= 700 && took < 5000, `the replay took ${took} ms`);
      assert.equal(await game.probe('Image1', 'Left'), '232', 'K did not reach the game during the replay');
      await game.browser.key('k');
      assert.equal(await game.probe('Image1', 'Left'), '224', 'once it is over, the keys are the player\'s');
      assert.deepEqual(game.browser.errors, []);
    } finally {
      await game.close();
    }
  });

  const failing = [
    ['a failed expect', 'random 68 200\npress suslik1\nexpect suslikCount=1 susliks[0].Top=99\n'],
    ['a bad line', 'press suslik1\nreload\n'],
    ['a random value too large for its draw', 'random 400\npress suslik1\n'],
    ['a png, which a replay never writes', 'png ../shot.png\n'],
  ];
  for (const [behaviour, recording] of failing) {
    test(`stops at ${behaviour} with the driver's message, and play does not start`, async () => {
      const game = await openGame({ query: '?replay=' + siteFile('failing.script', recording) });
      try {
        await until(game.browser, replayDone, 10000);
        const expected = recording.startsWith('png')
          ? 'line 1: png writes a file, which a replay never does' : driverMessage(recording);
        assert.match(expected, /^line \d+: /);
        assert.equal(await result(game.browser), expected);
        await game.browser.key('k');
        assert.equal(await game.probe('Image1', 'Left'), '232');
      } finally {
        await game.close();
      }
    });
  }

  test('from another site is refused', async () => {
    const game = await openGame({ query: '?replay=' + encodeURIComponent('http://example.invalid/x.script') });
    try {
      await until(game.browser, replayDone, 10000);
      assert.match(await result(game.browser), /^cannot open the recording: http:\/\/example\.invalid\/x\.script is not on this site$/);
    } finally {
      await game.close();
    }
  });
});

describe('across front ends', () => {
  test('a desktop recording of every weapon, a strike, game over and the finale replays exactly in the page, ' +
    'and the page\'s recording of it replays in the driver and in the window', async () => {
    const desktop = join(source, 'tests', 'scenarios', 'every-weapon-recorded.script');
    const game = await openGame();
    try {
      // Opened as a player opens it: the file picker.
      const { root } = await game.browser.page('DOM.getDocument');
      const { nodeId } = await game.browser.page('DOM.querySelector', { nodeId: root.nodeId, selector: '#recording-file' });
      await game.browser.page('DOM.setFileInputFiles', { nodeId, files: [desktop] });
      await until(game.browser, replayDone, 30000);
      assert.equal(await result(game.browser), 'replayed exactly');
      assert.equal(await game.browser.evaluate('document.documentElement.dataset.ended'), 'true', 'its exit1 ended the game');

      const recorded = await game.browser.evaluate('suslikRecording.recording()');
      for (const line of ['\nfire Timer1\n', '\nfire Timer2\n', '\nfire Timer3\n', '\npress Nuclearbomb1\n', '\npress exit1\n'])
        assert.ok(recorded.includes(line), line);
      // The page's final state is the desktop's: both end with the same checks.
      const finalState = (text) => text.split('\n').filter((line) => line.startsWith('expect ')).join('\n');
      assert.equal(finalState(recorded), finalState(readFileSync(desktop, 'utf8')));
      replaysNatively('from-the-page.script', recorded);
      assert.deepEqual(game.browser.errors, []);
    } finally {
      await game.close();
    }
  });

  test('the recorded game of the scenarios replays exactly in the page', async () => {
    const recording = withoutLabelWidths(readFileSync(join(source, 'tests', 'scenarios', 'recorded-game.script'), 'utf8'));
    // Five minutes of play, watched fifty times as fast.
    const game = await openGame({ query: '?speed=50&replay=' + siteFile('recorded-game.script', recording) });
    try {
      await until(game.browser, replayDone, 60000);
      assert.equal(await result(game.browser), 'replayed exactly');
    } finally {
      await game.close();
    }
  });

  test('a game played in the page is saved as a recording that the driver and the window replay', async () => {
    const game = await openGame();
    try {
      for (const key of ['Alt+s', 'Alt+s', 'k', 'f', '3', 's'])
        await game.browser.key(key);
      await game.browser.until('Module.suslikPage.probe("Timer1", "Enabled") === "false"', 5000);
      await game.browser.key('l');
      // The button downloads what recording() gives.
      await game.browser.click(...Object.values(await game.browser.evaluate(`(() => {
        const r = document.getElementById('save-recording').getBoundingClientRect();
        return { x: r.x + r.width / 2, y: r.y + r.height / 2 };
      })()`)));
      const recorded = await game.browser.evaluate('suslikRecording.recording()');
      assert.match(recorded, /\npress suslik1\n[^]*\npress pistol1\n[^]*\nfire Timer1\n[^]*\nexpect /);
      replaysNatively('played.script', recorded);
      assert.deepEqual(game.browser.errors, []);
    } finally {
      await game.close();
    }
  });
});

describe('a test\'s ?script= that fails', () => {
  // Each would have frozen the tab, or been taken in silence.
  const cases = [
    'tick Timer2 9223372036854775807',
    'key S\nadvance 9223372036854775807',
    'tick Timer2 0',
    'tick Timer2 -1',
    'tick Timer2 100000000000',
    'random 7\nrandom x',
  ];
  for (const script of cases) {
    test(JSON.stringify(script) + ' shows the driver\'s message in the page at once, and play does not start', async () => {
      const started = Date.now();
      const game = await openGame({ query: '?script=' + encodeURIComponent(script) });
      try {
        assert.ok(Date.now() - started < 20000);
        await until(game.browser, 'document.documentElement.dataset.replayResult !== undefined', 5000);
        assert.equal(await result(game.browser), driverMessage(script + '\n'));
        await game.browser.key('k');
        assert.equal(await game.probe('Image1', 'Left'), '232', 'no play after a failed script');
      } finally {
        await game.close();
      }
    });
  }
});
