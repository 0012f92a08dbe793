// The rules in WebAssembly are the rules: the script driver built with
// emscripten, run under Node, gives exactly the native driver's standard
// output, standard error and exit code for every scenario and every input
// of the fuzz corpus. Only `png`, which draws with Qt, stops the WebAssembly
// run with a clear message; up to that line the two runs agree. Label
// widths, which are font metrics, are left out of the comparison.
//
//   node --test tests/web/driver_tests.mjs   (SUSLIK_WASM_DRIVER, SUSLIK_NATIVE_DRIVER)
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const source = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const wasmDriver = process.env.SUSLIK_WASM_DRIVER ?? join(source, 'build-web', 'suslik-script.js');
const nativeDriver = process.env.SUSLIK_NATIVE_DRIVER ?? join(source, 'build', 'suslik-script');
const scratch = mkdtempSync(join(tmpdir(), 'suslik-driver-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

// Qt, in the native driver, wants a runtime folder and no screen.
const nativeEnv = { ...process.env, QT_QPA_PLATFORM: 'offscreen', XDG_RUNTIME_DIR: scratch };

function run(command, args, input) {
  const result = spawnSync(command, args, { input, env: nativeEnv, maxBuffer: 64 << 20, timeout: 120000 });
  assert.equal(result.error, undefined, `${command} ${args.join(' ')}: ${result.error}`);
  return { stdout: result.stdout.toString('latin1'), stderr: result.stderr.toString('latin1'), status: result.status };
}

const native = (file) => run(nativeDriver, [file]);
const wasm = (file) => run(process.execPath, [wasmDriver, file]);

// A label's width is the width of its caption in the platform's font: Qt
// measures it natively, and under Node there is no font (the driver
// estimates). Both drivers run a copy of such a script without its checks
// of label widths; everything else stays as it is.
function withoutLabelWidths(file) {
  const text = readFileSync(file).toString('latin1');
  if (!/\bLabel\d+\.Width\b/.test(text))
    return file;
  const lines = text.split('\n').map((line) => {
    const words = line.split(' ');
    if (words[0] !== 'expect' && words[0] !== 'print')
      return line;
    const kept = words.filter((word, i) => i === 0 || !/^Label\d+\.Width\b/.test(word));
    return kept.length > 1 ? kept.join(' ') : '# ' + line;
  });
  const copy = join(scratch, 'without-label-widths.script');
  writeFileSync(copy, Buffer.from(lines.join('\n'), 'latin1'));
  return copy;
}

// The same run for both, or, where the WebAssembly run stopped at a `png`
// line, that message and the native run of the lines before it.
function checkSameRun(original) {
  const file = withoutLabelWidths(original);
  const ours = wasm(file);
  const png = /^line (\d+): png is not available in this build\n$/.exec(ours.stderr);
  if (!png) {
    assert.deepEqual(ours, native(file));
    return;
  }
  const line = Number(png[1]);
  const lines = readFileSync(file).toString('latin1').split('\n');
  assert.equal(lines[line - 1].trim().split(/[ \t]+/)[0], 'png', `line ${line} of ${file} is not a png command`);
  assert.equal(ours.status, 2);
  assert.equal(ours.stderr.split('\n').length, 2, 'one line of message');
  const before = join(scratch, 'before-png');
  writeFileSync(before, Buffer.from(lines.slice(0, line - 1).join('\n') + (line > 1 ? '\n' : ''), 'latin1'));
  const theirs = native(before);
  assert.equal(ours.stdout, theirs.stdout);
  assert.equal(theirs.stderr, '');
}

const files = (folder) =>
  readdirSync(join(source, folder)).sort().map((name) => join(source, folder, name));

describe('every scenario runs the same in WebAssembly', () => {
  for (const file of files('tests/scenarios').filter((f) => f.endsWith('.script')))
    test(file.slice(source.length + 1), () => checkSameRun(file));
});

describe('every input of the fuzz corpus runs the same in WebAssembly', () => {
  for (const file of files('tests/fuzz/corpus'))
    test(file.slice(source.length + 1), () => checkSameRun(file));
});

describe('the WebAssembly driver is the same program', () => {
  test('a script on standard input', () => {
    const script = 'press suslik1\nadvance 5000\nprint susliks[0].Top holes[0].Left now\nexpect power=2\n';
    const input = Buffer.from(script);
    assert.deepEqual(run(process.execPath, [wasmDriver, '-'], input), run(nativeDriver, ['-'], input));
  });
  test('its options, and files it cannot read', () => {
    for (const args of [['--help'], ['-h'], ['-x'], ['--quiet', 'a'], ['a', 'b'], [join(scratch, 'no-such-file')],
      [scratch], ['a', '-h']])
      assert.deepEqual(run(process.execPath, [wasmDriver, ...args]), run(nativeDriver, args), args.join(' '));
  });
  test('png says clearly why it cannot draw', () => {
    const file = join(scratch, 'png.script');
    writeFileSync(file, 'print weapon\npng shot.png\nprint power\n');
    const result = wasm(file);
    assert.equal(result.status, 2);
    assert.equal(result.stdout, 'weapon=1\n');
    assert.equal(result.stderr, 'line 2: png is not available in this build\n');
  });
});
