// Makes the parts of the site that are made from other files, at build time:
//   node web/site.mjs shell README TEMPLATE OUT
//       the page's shell, with the one-line legend of the keys made from the
//       README's table of commands (its one home)
//   node web/site.mjs finish SITE PICTURE MANIFEST WORKER
//       beside the built page: its icons, made from PICTURE by nearest-
//       neighbour sampling so that the pixel art stays sharp; the web app
//       manifest; the service worker, named after this build's files so that
//       a new build replaces what a browser keeps; the page's code asked for
//       under that name
//   node web/site.mjs inline SHELL SCRIPT OUT
//       the shell with SCRIPT inline in place of the game's code
import { createHash } from 'node:crypto';
import { copyFileSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { decodePng, encodePng } from './png.mjs';

const html = (text) => text.replace(/&/g, '&amp;').replace(/</g, '&lt;').replace(/>/g, '&gt;');

// The README's table of commands: Menu | Command | Key | What it does.
export function keyLegend(readme) {
  const lines = readme.split('\n');
  const header = lines.findIndex((line) => /^\|\s*Menu\s*\|\s*Command\s*\|\s*Key\s*\|/.test(line));
  if (header < 0)
    throw new Error('the README has no table of commands (| Menu | Command | Key | ...)');
  const rows = [];
  for (const line of lines.slice(header + 2)) {
    if (!line.startsWith('|'))
      break;
    const [menu, command, key] = line.split('|').slice(1, 4).map((cell) => cell.trim());
    if (key)
      rows.push({ menu: menu.replace(/&/g, ''), what: command || menu.replace(/&/g, ''), key });
  }
  // A run of one menu's commands on the digits in order reads as one entry.
  const entries = [];
  for (let i = 0; i < rows.length;) {
    let j = i;
    while (j + 1 < rows.length && rows[j + 1].menu === rows[i].menu && /^\d$/.test(rows[j].key)
           && Number(rows[j + 1].key) === Number(rows[j].key) + 1)
      ++j;
    entries.push(j > i + 1 ? { key: `${rows[i].key}–${rows[j].key}`, what: rows[i].menu } : rows[i]);
    i = j > i + 1 ? j + 1 : i + 1;
  }
  return entries.map((entry) => `<kbd>${html(entry.key)}</kbd> ${html(entry.what)}`).join(' · ');
}

function scaled(picture, size) {
  const rgba = Buffer.alloc(size * size * 4);
  for (let y = 0; y < size; ++y)
    for (let x = 0; x < size; ++x) {
      const from = (Math.floor(y * picture.height / size) * picture.width + Math.floor(x * picture.width / size)) * 4;
      picture.rgba.copy(rgba, (y * size + x) * 4, from, from + 4);
    }
  return { width: size, height: size, rgba };
}

const [command, ...args] = process.argv.slice(2);
if (command === 'shell') {
  const [readme, template, out] = args;
  writeFileSync(out, readFileSync(template, 'utf8').replace('{{{ KEYS }}}', keyLegend(readFileSync(readme, 'utf8'))));
} else if (command === 'finish') {
  const [site, picture, manifest, worker] = args;
  const source = decodePng(readFileSync(picture));
  for (const size of [32, 192, 512])
    writeFileSync(join(site, `icon-${size}.png`), encodePng(scaled(source, size)));
  copyFileSync(manifest, join(site, 'manifest.webmanifest'));
  // What the worker keeps: the page (as its folder) and every file beside it.
  const kept = ['index.js', 'index.wasm', 'recording.js', 'manifest.webmanifest', 'icon-32.png', 'icon-192.png', 'icon-512.png'];
  // The page's code is asked for under this build's name (index.js?v=BUILD),
  // so that a kept copy is never another build's.
  const code = ['index.js', 'index.wasm', 'recording.js'];
  const page = join(site, 'index.html');
  const unnamed = readFileSync(page, 'utf8').replace(/(src="(?:index|recording)\.js)\?v=\w+"/g, '$1"')
    .replace(/data-version="\w*"/, 'data-version=""');
  const hash = createHash('sha256');
  hash.update(unnamed);
  for (const file of kept)
    hash.update(readFileSync(join(site, file)));
  const version = hash.digest('hex').slice(0, 16);
  writeFileSync(page, unnamed.replace(/src="(index|recording)\.js"/g, `src="$1.js?v=${version}"`)
    .replace('data-version=""', `data-version="${version}"`));
  writeFileSync(join(site, 'sw.js'), readFileSync(worker, 'utf8')
    .replace('{{{ BUILD }}}', 'suslik-' + version)
    .replace('{{{ VERSION }}}', version)
    .replace('/* FILES */ []', JSON.stringify(['./', ...kept.map((file) => code.includes(file) ? `${file}?v=${version}` : file)])));
} else if (command === 'inline') {
  const [shell, script, out] = args;
  writeFileSync(out, readFileSync(shell, 'utf8').replace('{{{ SCRIPT }}}', `<script>\n${readFileSync(script, 'utf8')}</script>`));
} else if (command) {
  console.error(`site.mjs: no command ${command}`);
  process.exit(2);
}
