// Reads the PNG files that Qt and Chromium write: 8-bit RGB or RGBA,
// not interlaced. Pixels come out as RGBA.
import { inflateSync } from 'node:zlib';

export function decodePng(bytes) {
  if (bytes.readUInt32BE(0) !== 0x89504e47)
    throw new Error('not a PNG file');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace)
        throw new Error(`unsupported PNG: depth ${depth}, colour type ${colour}, interlace ${interlace}`);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const left = x >= channels ? rows[y * stride + x - channels] : 0;
      const up = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const upLeft = y > 0 && x >= channels ? rows[(y - 1) * stride + x - channels] : 0;
      let predicted = 0;
      if (filter === 1) predicted = left;
      else if (filter === 2) predicted = up;
      else if (filter === 3) predicted = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft, pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
        predicted = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      rows[y * stride + x] = (line[x] + predicted) & 0xff;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 0xff);
  for (let i = 0; i < width * height; ++i)
    for (let c = 0; c < 3; ++c)
      rgba[i * 4 + c] = rows[i * channels + c];
  return { width, height, rgba };
}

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
