// Serves a folder of static files on 127.0.0.1, for playing and testing the
// site: node web/serve.mjs FOLDER [PORT]. Port 0 picks a free one. Prints
// the address once listening.
//
// A request is answered and the server goes on, whatever it holds: a path
// that does not decode is 400, a method other than GET and HEAD is 405, a
// file whose real path (every link followed) is outside the folder is 404,
// as if it were not there. Files are streamed from the disk, never read
// whole into memory; a Range request gets the whole file (200), which HTTP
// allows, and the answers say so ("Accept-Ranges: none").
import { createReadStream } from 'node:fs';
import { realpath, stat } from 'node:fs/promises';
import { createServer } from 'node:http';
import { extname, join, resolve, sep } from 'node:path';
import { pipeline } from 'node:stream/promises';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
};

// The path of a request's target, decoded; null when it is not a path
// ("http://[", "%ff", "*"). The target is a path ("/index.html") or a whole
// address ("http://127.0.0.1/index.html"), as HTTP/1.1 allows both.
function requestPath(target) {
  try {
    const url = target.startsWith('/') ? new URL('http://127.0.0.1' + target) : new URL(target);
    if (url.protocol !== 'http:' && url.protocol !== 'https:')
      return null;
    const path = decodeURIComponent(url.pathname);
    return path.includes('\0') ? null : path;
  } catch {
    return null;
  }
}

// The real path of the file to serve for `path`, or null when there is
// none inside `root` (itself a real path).
async function siteFile(root, path) {
  try {
    let file = await realpath(join(root, path));
    if ((await stat(file)).isDirectory())
      file = await realpath(join(file, 'index.html'));
    if (!file.startsWith(root + sep))
      return null;
    const info = await stat(file);
    return info.isFile() ? { file, size: info.size } : null;
  } catch {
    return null;
  }
}

function plain(response, status, text, headers = {}) {
  response.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8', ...headers });
  response.end(text + '\n');
}

async function answer(root, request, response) {
  if (request.method !== 'GET' && request.method !== 'HEAD')
    return plain(response, 405, 'method not allowed', { Allow: 'GET, HEAD' });
  const path = requestPath(request.url);
  if (path === null)
    return plain(response, 400, 'bad request');
  const found = await siteFile(root, path);
  if (!found)
    return plain(response, 404, 'not found');
  response.writeHead(200, {
    'Content-Type': types[extname(found.file)] || 'application/octet-stream',
    'Content-Length': found.size,
    'Cache-Control': 'no-cache',
    'Accept-Ranges': 'none',
  });
  if (request.method === 'HEAD')
    return response.end();
  // A client that goes away ends the stream; nothing more to do then.
  await pipeline(createReadStream(found.file), response).catch(() => response.destroy());
}

// Starts serving `folder`; resolves to the server once it listens.
export async function serve(folder, port = 0) {
  const root = await realpath(resolve(folder));
  const server = createServer((request, response) => {
    answer(root, request, response).catch(() => {
      if (!response.headersSent)
        plain(response, 500, 'internal error');
      else
        response.destroy();
    });
  });
  // A request line that Node itself cannot parse gets 400 and its
  // connection is closed; the server goes on.
  server.on('clientError', (error, socket) => {
    if (socket.writable && !socket.writableEnded)
      socket.end('HTTP/1.1 400 Bad Request\r\nConnection: close\r\nContent-Length: 0\r\n\r\n');
    else
      socket.destroy();
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node web/serve.mjs FOLDER [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, Number(port ?? 8000));
  console.log(`suslik: serving ${resolve(folder)} on http://127.0.0.1:${server.address().port}/ (Ctrl+C stops)`);
}
