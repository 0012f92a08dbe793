// web/serve.mjs as a player runs it, a process of its own on 127.0.0.1:
// every request gets an answer and the server goes on, whatever the
// request holds; only files inside the site folder are served, whatever
// links the folder holds; files are streamed.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, truncateSync, writeFileSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const script = join(dirname(fileURLToPath(import.meta.url)), '..', '..', 'web', 'serve.mjs');

// One raw HTTP/1.1 request, written as given; resolves to the status, the
// headers and the body (as much of it as `limit` bytes, then the
// connection is dropped).
function rawRequest(port, text, limit = Infinity) {
  return new Promise((resolve, reject) => {
    const socket = connect(port, '127.0.0.1');
    let data = Buffer.alloc(0);
    const finish = () => {
      const end = data.indexOf('\r\n\r\n');
      const head = data.subarray(0, end < 0 ? data.length : end).toString('latin1').split('\r\n');
      const headers = Object.fromEntries(head.slice(1).map((line) => {
        const colon = line.indexOf(':');
        return [line.slice(0, colon).toLowerCase(), line.slice(colon + 1).trim()];
      }));
      resolve({ status: Number(head[0].split(' ')[1]), headers, body: end < 0 ? Buffer.alloc(0) : data.subarray(end + 4) });
    };
    socket.on('data', (chunk) => {
      data = Buffer.concat([data, chunk]);
      if (data.length >= limit) {
        socket.destroy();
        finish();
      }
    });
    socket.on('end', finish);
    socket.on('error', reject);
    socket.write(text);
  });
}

const request = (port, method, target, headers = '') =>
  rawRequest(port, `${method} ${target} HTTP/1.1\r\nHost: 127.0.0.1\r\n${headers}Connection: close\r\n\r\n`);

describe('the site server, a process of its own', () => {
  let scratch, server, port;
  const outside = 'a secret outside the site\n';

  before(async () => {
    // The site, and beside it what must never be served: a file and a
    // folder outside, linked from inside by absolute and relative links.
    scratch = mkdtempSync(join(tmpdir(), 'suslik-serve-'));
    const site = join(scratch, 'site');
    mkdirSync(join(site, 'inner'), { recursive: true });
    mkdirSync(join(scratch, 'private'));
    writeFileSync(join(site, 'index.html'), '<!doctype html><title>suslik</title>\n');
    writeFileSync(join(site, 'inner', 'data.json'), '{"kills": 7}\n');
    writeFileSync(join(site, 'big.bin'), Buffer.alloc(1 << 20, 7));
    writeFileSync(join(scratch, 'private', 'secret.txt'), outside);
    writeFileSync(join(scratch, 'secret.txt'), outside);
    symlinkSync(join(scratch, 'secret.txt'), join(site, 'absolute-link.txt'));
    symlinkSync('../secret.txt', join(site, 'relative-link.txt'));
    symlinkSync(join(scratch, 'private'), join(site, 'linked-folder'));
    symlinkSync('inner/data.json', join(site, 'inside-link.json'));
    // Larger than any buffer Node can read a file into at once (2 GiB):
    // only a stream can serve it. Sparse, so it takes no room on the disk.
    writeFileSync(join(site, 'huge.bin'), '');
    truncateSync(join(site, 'huge.bin'), 3 * 2 ** 30);

    server = spawn(process.execPath, [script, site, '0'], { stdio: ['ignore', 'pipe', 'pipe'] });
    port = await new Promise((resolve, reject) => {
      let out = '';
      server.stdout.on('data', (chunk) => {
        out += chunk;
        const match = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
        if (match)
          resolve(Number(match[1]));
      });
      server.on('exit', (code) => reject(new Error(`the server exited with ${code}`)));
    });
  });

  after(() => {
    server?.kill();
    rmSync(scratch, { recursive: true, force: true });
  });

  // Every row: the request, the status it gets, and what else must hold.
  const cases = [
    { name: 'the page', target: '/', status: 200, body: /<title>suslik<\/title>/, type: /^text\/html/ },
    { name: 'a file in a folder', target: '/inner/data.json', status: 200, body: /"kills": 7/, type: /^application\/json/ },
    { name: 'a link to a file inside the site', target: '/inside-link.json', status: 200, body: /"kills": 7/ },
    { name: 'a whole address as the target', target: `http://127.0.0.1/inner/data.json`, status: 200, body: /"kills": 7/ },
    { name: 'a file that is not there', target: '/nothing.html', status: 404 },
    // Targets that do not decode.
    { name: 'a lone byte escape', target: '/%ff', status: 400 },
    { name: 'a cut escape', target: '/%', status: 400 },
    { name: 'a cut UTF-8 sequence', target: '/%E0%A4%A', status: 400 },
    { name: 'an overlong UTF-8 slash', target: '/%C0%AF', status: 400 },
    { name: 'an address with a broken host', target: 'http://[', status: 400 },
    { name: 'a path that reads as a broken host', target: '//[::1/', status: 404 },
    { name: 'a NUL byte', target: '/index.html%00.png', status: 400 },
    { name: 'an asterisk', target: '*', status: 400 },
    // Nothing outside the site, by dots or by links.
    { name: 'dots up and out', target: '/../secret.txt', status: 404 },
    { name: 'escaped dots up and out', target: '/%2e%2e/%2e%2e/secret.txt', status: 404 },
    { name: 'escaped slashes up and out', target: '/inner/..%2f..%2fsecret.txt', status: 404 },
    { name: 'an absolute link out of the site', target: '/absolute-link.txt', status: 404 },
    { name: 'a relative link out of the site', target: '/relative-link.txt', status: 404 },
    { name: 'a file in a linked folder outside', target: '/linked-folder/secret.txt', status: 404 },
    // Methods.
    { name: 'HEAD', method: 'HEAD', target: '/inner/data.json', status: 200, length: '13', body: /^$/ },
    ...['POST', 'PUT', 'DELETE', 'PATCH', 'OPTIONS'].map((method) => ({
      name: method, method, target: '/index.html', status: 405, allow: 'GET, HEAD',
    })),
    // A range is not served as one: the whole file, as HTTP allows.
    { name: 'a Range request', target: '/big.bin', headers: 'Range: bytes=0-9\r\n', status: 200, length: String(1 << 20), ranges: 'none' },
  ];

  for (const c of cases) {
    test(`${c.name}: ${c.status}, and the server goes on`, async () => {
      const answer = await request(port, c.method ?? 'GET', c.target, c.headers);
      assert.equal(answer.status, c.status);
      if (c.body)
        assert.match(answer.body.toString(), c.body);
      if (c.type)
        assert.match(answer.headers['content-type'], c.type);
      if (c.length)
        assert.equal(answer.headers['content-length'], c.length);
      if (c.allow)
        assert.equal(answer.headers.allow, c.allow);
      if (c.ranges)
        assert.equal(answer.headers['accept-ranges'], c.ranges);
      if (c.status !== 200)
        assert.doesNotMatch(answer.body.toString(), /secret/);
      assert.equal((await request(port, 'GET', '/')).status, 200, 'the server still answers');
    });
  }

  test('a request line Node cannot parse gets 400, and the server goes on', async () => {
    for (const line of ['GET /a b c HTTP/1.1', 'GET\x01 / HTTP/1.1', 'NOT-HTTP'])
      assert.equal((await rawRequest(port, `${line}\r\nHost: x\r\n\r\n`)).status, 400, line);
    assert.equal((await request(port, 'GET', '/')).status, 200);
  });

  test('a file larger than memory can hold at once is streamed', async () => {
    const answer = await rawRequest(port, 'GET /huge.bin HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n', 1 << 20);
    assert.equal(answer.status, 200);
    assert.equal(answer.headers['content-length'], String(3 * 2 ** 30));
    assert.ok(answer.body.length > 0 && answer.body.every((byte) => byte === 0));
    assert.equal((await request(port, 'GET', '/')).status, 200, 'a client that leaves midway harms nothing');
  });

  test('two thousand requests at once for the same file each get all of it', async () => {
    const answers = await Promise.all(Array.from({ length: 2000 }, () => request(port, 'GET', '/index.html')));
    for (const answer of answers) {
      assert.equal(answer.status, 200);
      assert.match(answer.body.toString(), /<title>suslik<\/title>\n$/);
    }
    const large = await Promise.all(Array.from({ length: 200 }, () => request(port, 'GET', '/big.bin')));
    assert.ok(large.every((answer) => answer.status === 200 && answer.body.length === 1 << 20));
    assert.equal(server.exitCode, null);
  });
});
