// The pictures the browser tests compare: Chromium's screenshots and the
// native driver's png, read by the site's own PNG reader.
import { decodePng } from '../../web/png.mjs';

export { decodePng };

// The RGB value of a pixel, as 0xRRGGBB.
export function pixel(image, x, y) {
  const i = (y * image.width + x) * 4;
  return (image.rgba[i] << 16) | (image.rgba[i + 1] << 8) | image.rgba[i + 2];
}

// A rectangle of an image, every pixel an s × s block of device pixels read
// from its top-left device pixel; throws where a block is not even.
export function crop(image, { x, y, width, height }, scale = 1) {
  const out = { width, height, rgba: Buffer.alloc(width * height * 4, 0xff) };
  for (let j = 0; j < height; ++j)
    for (let i = 0; i < width; ++i) {
      const value = pixel(image, (x + i) * scale, (y + j) * scale);
      for (let dy = 0; dy < scale; ++dy)
        for (let dx = 0; dx < scale; ++dx)
          if (pixel(image, (x + i) * scale + dx, (y + j) * scale + dy) !== value)
            throw new Error(`layout pixel ${x + i}, ${y + j} is not an even ${scale} × ${scale} block`);
      const o = (j * width + i) * 4;
      out.rgba[o] = value >> 16; out.rgba[o + 1] = (value >> 8) & 0xff; out.rgba[o + 2] = value & 0xff;
    }
  return out;
}

// The first pixel where two images differ, or null when they are equal.
export function firstDifference(a, b) {
  if (a.width !== b.width || a.height !== b.height)
    return `sizes differ: ${a.width} × ${a.height} and ${b.width} × ${b.height}`;
  for (let y = 0; y < a.height; ++y)
    for (let x = 0; x < a.width; ++x)
      if (pixel(a, x, y) !== pixel(b, x, y))
        return `pixel ${x}, ${y}: #${pixel(a, x, y).toString(16).padStart(6, '0')} and #${pixel(b, x, y).toString(16).padStart(6, '0')}`;
  return null;
}
