// The sheet of pictures built into the page: every picture at its place,
// pixel for pixel as its own file, no two places overlapping, read back by
// the site's PNG reader; and the sheet in the page's code, as the browser
// reads it out of the compiled module.
import assert from 'node:assert/strict';
import { fileURLToPath } from 'node:url';
import { describe, test } from 'node:test';
import { makeSheet, pictureSections, readPictures, withSheet } from '../../web/picture_sheet.mjs';
import { decodePng } from '../../web/png.mjs';

// A picture of made-up pixels, the same for the same seed.
function madeUp(id, width, height, seed, alpha = 0xff) {
  const rgba = Buffer.alloc(width * height * 4);
  let state = seed;
  for (let i = 0; i < rgba.length; ++i) {
    state = (state * 1103515245 + 12345) >>> 0;
    rgba[i] = i % 4 === 3 ? alpha : state >>> 24;
  }
  return { id, width, height, rgba };
}

const cases = [
  { name: 'the pictures of assets/', pictures: () => readPictures(fileURLToPath(new URL('../../assets', import.meta.url))),
    colourType: 2 },
  { name: 'odd sizes, more than a shelf holds', colourType: 2,
    pictures: () => [madeUp('wide', 37, 5, 1), madeUp('tall', 3, 41, 2), madeUp('a', 20, 20, 3), madeUp('b', 20, 20, 4),
      madeUp('c', 18, 20, 5), madeUp('dot', 1, 1, 6), madeUp('strip', 37, 1, 7)] },
  { name: 'one picture not opaque', colourType: 6,
    pictures: () => [madeUp('clear', 9, 7, 8, 0x80), madeUp('solid', 12, 3, 9)] },
];

for (const { name, pictures: make, colourType } of cases) {
  describe(`the sheet of ${name}`, () => {
    const pictures = make();
    const { png, width, height, places } = makeSheet(pictures);
    const sheet = decodePng(png);

    test('is a PNG of its size, RGB when every picture is opaque', () => {
      assert.deepEqual([sheet.width, sheet.height], [width, height]);
      assert.equal(png[25], colourType);
    });

    test('holds every picture at its place, exactly as its file', () => {
      assert.deepEqual(places.map((place) => place.id), pictures.map((picture) => picture.id));
      places.forEach((place, n) => {
        const picture = pictures[n];
        assert.deepEqual([place.width, place.height], [picture.width, picture.height], place.id);
        assert.ok(place.left >= 0 && place.top >= 0 && place.left + place.width <= width &&
          place.top + place.height <= height, `${place.id} lies inside the sheet`);
        for (let y = 0; y < place.height; ++y) {
          const row = sheet.rgba.subarray(((place.top + y) * width + place.left) * 4,
            ((place.top + y) * width + place.left + place.width) * 4);
          const expected = picture.rgba.subarray(y * place.width * 4, (y + 1) * place.width * 4);
          assert.ok(row.equals(expected), `${place.id}: row ${y} differs`);
        }
      });
    });

    test('gives no two pictures the same pixels', () => {
      for (const [i, a] of places.entries())
        for (const b of places.slice(i + 1))
          assert.ok(a.left + a.width <= b.left || b.left + b.width <= a.left || a.top + a.height <= b.top ||
            b.top + b.height <= a.top, `${a.id} and ${b.id} overlap`);
    });
  });
}

describe('the sheet in the page\'s code', () => {
  const sheet = makeSheet(readPictures(fileURLToPath(new URL('../../assets', import.meta.url))));
  const section = (name, body) => Buffer.concat([Buffer.from([0, name.length + body.length + 1, name.length]),
    Buffer.from(name), body]);
  // An empty module with a section of its own, which must stay, and a stale
  // sheet of an earlier build, which must go.
  const code = Buffer.concat([Buffer.from('0061736d01000000', 'hex'), section('kept', Buffer.from('as it was')),
    section(pictureSections.sheet, Buffer.from('an old sheet'))]);
  const built = withSheet(code, sheet);
  const module = new WebAssembly.Module(built);
  const read = (name) => WebAssembly.Module.customSections(module, name).map((bytes) => Buffer.from(bytes));

  test('holds the sheet\'s PNG and its places, once each, beside what the module held', () => {
    assert.deepEqual(read(pictureSections.sheet), [sheet.png]);
    assert.deepEqual(read(pictureSections.places).map((bytes) => JSON.parse(bytes)), [sheet.places]);
    assert.deepEqual(read('kept').map(String), ['as it was']);
  });

  test('is the same when the sheet is built in again', () => {
    assert.ok(withSheet(built, sheet).equals(built));
  });
});
