// Headless Chromium driven over the DevTools protocol, with no npm package:
// the protocol runs over a pipe (--remote-debugging-pipe), which every Node
// since 16 can speak, so no WebSocket client and no port are needed.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Browser {
  // Starts Chromium; `scale` is the device scale factor it is forced to.
  static async launch({ scale = 1, width = 900, height = 800 } = {}) {
    const profile = mkdtempSync(join(tmpdir(), 'suslik-chromium-'));
    const child = spawn(process.env.CHROMIUM ?? 'chromium', [
      '--headless=new', '--no-sandbox', '--disable-gpu', '--remote-debugging-pipe',
      `--user-data-dir=${profile}`, `--window-size=${width},${height}`, `--force-device-scale-factor=${scale}`,
      '--no-first-run', '--no-default-browser-check', '--disable-extensions', '--hide-scrollbars',
      '--mute-audio', '--disable-background-networking', '--disable-sync', 'about:blank',
    ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile);
    const { targetInfos } = await browser.send('Target.getTargets');
    const page = targetInfos.find((target) => target.type === 'page');
    const { sessionId } = await browser.send('Target.attachToTarget', { targetId: page.targetId, flatten: true });
    browser.session = sessionId;
    await browser.send('Page.enable', {}, sessionId);
    await browser.send('Runtime.enable', {}, sessionId);
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.waiting = new Map();
    this.listeners = [];
    this.errors = [];
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end; (end = buffer.indexOf(0)) >= 0; buffer = buffer.subarray(end + 1))
        this.receive(JSON.parse(buffer.subarray(0, end).toString('utf8')));
    });
    child.stderr.on('data', () => {});
    this.exited = new Promise((done) => child.on('exit', done));
  }

  receive(message) {
    if (message.id !== undefined) {
      const { resolve, reject, method } = this.waiting.get(message.id);
      this.waiting.delete(message.id);
      if (message.error)
        reject(new Error(`${method}: ${message.error.message}`));
      else
        resolve(message.result);
      return;
    }
    if (message.method === 'Runtime.exceptionThrown')
      this.errors.push(message.params.exceptionDetails.exception?.description ?? message.params.exceptionDetails.text);
    if (message.method === 'Runtime.consoleAPICalled' && message.params.type === 'error')
      this.errors.push(message.params.args.map((arg) => arg.value ?? arg.description).join(' '));
    for (const listener of [...this.listeners])
      listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId)
      message.sessionId = sessionId;
    this.child.stdio[3].write(JSON.stringify(message) + '\0');
    return new Promise((resolve, reject) => {
      // A browser that stops answering fails the test instead of hanging it.
      const timer = setTimeout(() => reject(new Error(`${method}: no answer in 30 s`)), 30000);
      timer.unref();
      this.waiting.set(id, {
        resolve: (value) => { clearTimeout(timer); resolve(value); },
        reject: (error) => { clearTimeout(timer); reject(error); },
        method,
      });
    });
  }

  // A command to the page.
  page(method, params = {}) { return this.send(method, params, this.session); }

  // Resolves with the first event `method` for which `test` holds.
  event(method, test = () => true) {
    return new Promise((resolve) => {
      const listener = (message) => {
        if (message.method === method && message.sessionId === this.session && test(message.params)) {
          this.listeners.splice(this.listeners.indexOf(listener), 1);
          resolve(message.params);
        }
      };
      this.listeners.push(listener);
    });
  }

  // Navigates and waits for the page's load event.
  async open(url) {
    const loaded = this.event('Page.loadEventFired');
    await this.page('Page.navigate', { url });
    await loaded;
  }

  // The value of a JavaScript expression in the page (promises awaited).
  async evaluate(expression) {
    const { result, exceptionDetails } = await this.page('Runtime.evaluate', {
      expression, awaitPromise: true, returnByValue: true,
    });
    if (exceptionDetails)
      throw new Error(`${expression}: ${exceptionDetails.exception?.description ?? exceptionDetails.text}`);
    return result.value;
  }

  // Waits until the expression is true in the page.
  async until(expression, timeoutMs = 10000) {
    const end = Date.now() + timeoutMs;
    while (!(await this.evaluate(expression))) {
      if (Date.now() > end)
        throw new Error(`timed out waiting for ${expression}`);
      await new Promise((done) => setTimeout(done, 10));
    }
  }

  // A real key press: down (repeated `repeats` more times, as a held key
  // repeats) and up. `name` is "k", "7", "Alt+s" and the like.
  async key(name, { repeats = 0 } = {}) {
    const alt = name.startsWith('Alt+');
    const key = alt ? name.slice(4) : name;
    const upper = key.toUpperCase();
    const code = /[0-9]/.test(key) ? `Digit${key}` : /^[a-z]$/i.test(key) ? `Key${upper}` : key;
    const keyCode = key.length === 1 ? upper.charCodeAt(0) : {
      Escape: 27, F5: 116, F10: 121, Tab: 9, Enter: 13, ' ': 32, Home: 36, End: 35,
      ArrowLeft: 37, ArrowUp: 38, ArrowRight: 39, ArrowDown: 40,
    }[key] ?? 0;
    const common = { key, code: key === ' ' ? 'Space' : code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers: alt ? 1 : 0 };
    if (alt)
      await this.page('Input.dispatchKeyEvent', { type: 'rawKeyDown', key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18, modifiers: 1 });
    const text = { Enter: '\r', ' ': ' ' }[key];
    for (let i = 0; i <= repeats; ++i)
      await this.page('Input.dispatchKeyEvent', text
        ? { type: 'keyDown', text, unmodifiedText: text, autoRepeat: i > 0, ...common }
        : { type: 'rawKeyDown', autoRepeat: i > 0, ...common });
    await this.page('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
    if (alt)
      await this.page('Input.dispatchKeyEvent', { type: 'keyUp', key: 'Alt', code: 'AltLeft', windowsVirtualKeyCode: 18 });
  }

  // A real left click at a point of the page, in CSS pixels.
  async click(x, y) {
    await this.page('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y });
    await this.page('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button: 'left', buttons: 1, clickCount: 1 });
    await this.page('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button: 'left', buttons: 0, clickCount: 1 });
  }

  // A real touch at a point of the page, in CSS pixels, held for `holdMs`.
  async touch(x, y, { holdMs = 0 } = {}) {
    await this.page('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y }] });
    if (holdMs > 0)
      await new Promise((done) => setTimeout(done, holdMs));
    await this.page('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }

  // A PNG of a rectangle of the page, in CSS pixels (device pixels out).
  async screenshot(clip) {
    const { data } = await this.page('Page.captureScreenshot', { format: 'png', clip: { ...clip, scale: 1 } });
    return Buffer.from(data, 'base64');
  }

  async close() {
    try {
      await Promise.race([this.send('Browser.close'), new Promise((done) => setTimeout(done, 2000))]);
    } catch { /* already gone */ }
    this.child.kill();
    await this.exited;
    // Chromium's helpers may still be writing into the profile for a moment.
    for (let attempt = 0; ; ++attempt) {
      try {
        rmSync(this.profile, { recursive: true, force: true });
        break;
      } catch (error) {
        if (attempt === 20)
          throw error;
        await new Promise((done) => setTimeout(done, 50));
      }
    }
  }
}
