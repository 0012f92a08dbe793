// The pictures the page draws, built into its code as one PNG sheet: the
// page decodes one file, not one per picture, before its first frame.
//   node web/picture_sheet.mjs <assets folder> <code.wasm>
// writes the sheet and where in it each picture (assets/<id>.png) lies into
// the page's code, as two custom sections of the .wasm (`pictureSections`),
// which the page reads as soon as the code is compiled, before it runs.
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { basename, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { decodePng, encodePng } from './png.mjs';

// Every assets/*.png, by id, in the order of their names.
export function readPictures(folder) {
  return readdirSync(folder).filter((name) => name.endsWith('.png')).sort()
    .map((name) => ({ id: basename(name, '.png'), ...decodePng(readFileSync(join(folder, name))) }));
}

// Where each picture lies in the sheet: on shelves, the tallest first, each
// shelf as wide as the widest picture, left to right. Pictures of one size
// then sit side by side, and their rows compress well together.
export function layOut(pictures) {
  const width = Math.max(...pictures.map((picture) => picture.width));
  const order = [...pictures].sort((a, b) => b.height - a.height || b.width - a.width || (a.id < b.id ? -1 : 1));
  const places = new Map();
  let left = 0, top = 0, shelf = 0;
  for (const picture of order) {
    if (left + picture.width > width) {
      top += shelf;
      left = 0;
      shelf = 0;
    }
    places.set(picture.id, { left, top, width: picture.width, height: picture.height });
    left += picture.width;
    shelf = Math.max(shelf, picture.height);
  }
  return { width, height: top + shelf, places: pictures.map((picture) => ({ id: picture.id, ...places.get(picture.id) })) };
}

const opaque = (picture) => picture.rgba.every((value, i) => i % 4 !== 3 || value === 0xff);

// The sheet as a PNG file (RGB when every picture is opaque) and its places.
export function makeSheet(pictures) {
  const { width, height, places } = layOut(pictures);
  const rgba = Buffer.alloc(width * height * 4);
  places.forEach((place, n) => {
    const picture = pictures[n];
    for (let y = 0; y < place.height; ++y)
      picture.rgba.copy(rgba, ((place.top + y) * width + place.left) * 4, y * place.width * 4,
        (y + 1) * place.width * 4);
  });
  return { png: encodePng({ width, height, rgba }, { alpha: !pictures.every(opaque) }), width, height, places };
}

// The names of the two custom sections: the sheet's PNG file, and the
// places as JSON ([{ id, left, top, width, height }, ...]).
export const pictureSections = { sheet: 'suslik.pictures', places: 'suslik.picture-places' };

const leb128 = (value) => {
  const bytes = [];
  do {
    bytes.push((value & 0x7f) | (value > 0x7f ? 0x80 : 0));
    value >>>= 7;
  } while (value);
  return Buffer.from(bytes);
};

// The unsigned LEB128 number at `at`, and where what follows it starts.
function readLeb128(bytes, at) {
  let value = 0;
  for (let shift = 0; ; shift += 7) {
    const byte = bytes[at++];
    value += (byte & 0x7f) * 2 ** shift;
    if (byte < 0x80)
      return [value, at];
  }
}

function customSection(name, body) {
  const payload = Buffer.concat([leb128(Buffer.byteLength(name)), Buffer.from(name), body]);
  return Buffer.concat([Buffer.from([0]), leb128(payload.length), payload]);
}

// A WebAssembly module's bytes with the sheet's sections in place of any it
// held before (so that writing them in again changes nothing).
export function withSheet(wasm, { png, places }) {
  const ours = Object.values(pictureSections);
  const kept = [wasm.subarray(0, 8)];
  for (let at = 8; at < wasm.length;) {
    const start = at;
    const [size, body] = readLeb128(wasm, at + 1);
    at = body + size;
    const [length, name] = wasm[start] === 0 ? readLeb128(wasm, body) : [0, body];
    if (wasm[start] !== 0 || !ours.includes(wasm.toString('utf8', name, name + length)))
      kept.push(wasm.subarray(start, at));
  }
  return Buffer.concat([...kept, customSection(pictureSections.places, Buffer.from(JSON.stringify(places))),
    customSection(pictureSections.sheet, png)]);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [folder, code] = process.argv.slice(2);
  writeFileSync(code, withSheet(readFileSync(code), makeSheet(readPictures(folder))));
}
