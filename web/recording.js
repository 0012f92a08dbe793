// Recordings in the page: open one (a file picker, a file dropped onto the
// window, or ?replay=URL for a file of the same site) and watch it at the
// pace it was played, its final state checked; save the game played here as
// a recording for the script driver. The game's side is in app/web_main.cpp
// (_suslik_replay_*, _suslik_recording); this file only moves text and
// shows the result.
var suslikRecording = (function () {
  'use strict';

  // A recording opened here is handed to the next load of the page, which
  // replays it from the start of a fresh game: its text in the tab's session
  // storage, and the tab's name to say so. (The first read of the session
  // storage waits for the browser's own process, milliseconds on the way to
  // the first frame: it is read only when something waits in it.)
  const handOver = 'suslik-replay';

  let tools = null;
  let status = null;

  function mount() {
    tools = document.createElement('div');
    tools.id = 'recording-tools';
    tools.style.cssText = 'font: 12px sans-serif; color: #fff; display: flex; gap: 8px; align-items: center;';
    const picker = document.createElement('input');
    picker.type = 'file';
    picker.accept = '.script,text/plain';
    picker.hidden = true;
    picker.id = 'recording-file';
    const open = document.createElement('button');
    open.type = 'button';
    open.textContent = 'Open a recording…';
    open.addEventListener('click', function () { picker.click(); });
    picker.addEventListener('change', function () {
      if (picker.files.length)
        openFile(picker.files[0]);
    });
    const save = document.createElement('button');
    save.type = 'button';
    save.id = 'save-recording';
    save.textContent = 'Save the recording';
    save.addEventListener('click', saveRecording);
    status = document.createElement('span');
    status.id = 'replay-result';
    status.setAttribute('role', 'status');
    tools.append(open, picker, save, status);

    const place = document.getElementById('page-tools');
    const frame = document.getElementById('window');
    if (place) {
      place.appendChild(tools);
    } else {
      // Below the window, which the page places absolutely, resizes and
      // zooms: where it shows, not where its layout says.
      tools.style.position = 'absolute';
      frame.after(tools);
      const follow = function () {
        const shown = frame.getBoundingClientRect();
        tools.style.left = shown.left + scrollX + 'px';
        tools.style.top = shown.bottom + scrollY + 8 + 'px';
      };
      new ResizeObserver(follow).observe(frame);
      new MutationObserver(follow).observe(frame, { attributes: true });
      follow();
    }
    // A recording dropped onto the window.
    frame.addEventListener('dragover', function (event) { event.preventDefault(); });
    frame.addEventListener('drop', function (event) {
      event.preventDefault();
      if (event.dataTransfer.files.length)
        openFile(event.dataTransfer.files[0]);
    });
  }

  function showResult(text, exact) {
    status.textContent = text;
    status.style.cssText = 'padding: 0 4px; border-radius: 3px; background: #fff; color: ' + (exact ? '#0a5c0a' : '#a40000');
    document.documentElement.dataset.replayResult = text;
  }

  function openFile(file) {
    file.text().then(open, function (error) { showResult('cannot read ' + file.name + ': ' + error.message, false); });
  }

  // Replays `text` in a fresh game: the page is loaded again without its
  // query, and the new game finds the recording waiting.
  function open(text) {
    try {
      sessionStorage.setItem(handOver, text);
      window.name = handOver;
    } catch (error) {
      showResult('the recording is too large to open in the page (' + error.name + ')', false);
      return;
    }
    location.href = location.pathname;
  }

  function replayParameter() { return new URLSearchParams(location.search).get('replay'); }

  function handedOver() { return window.name === handOver && sessionStorage.getItem(handOver) !== null; }

  // Whether this load of the page is to replay a recording.
  function replayPending() { return handedOver() || replayParameter() !== null; }

  // The recording to replay: handed over, or fetched from this site.
  function recordingText() {
    if (handedOver()) {
      const text = sessionStorage.getItem(handOver);
      sessionStorage.removeItem(handOver);
      window.name = '';
      return Promise.resolve(text);
    }
    const url = new URL(replayParameter(), location.href);
    if (url.origin !== location.origin)
      return Promise.reject(new Error(url.href + ' is not on this site'));
    return fetch(url, { credentials: 'same-origin' }).then(function (response) {
      if (!response.ok)
        throw new Error(url.href + ': ' + response.status + ' ' + response.statusText);
      return response.text();
    });
  }

  function startReplay() {
    recordingText().then(play, function (error) {
      showResult('cannot open the recording: ' + error.message, false);
      document.documentElement.dataset.replay = 'done';
    });
  }

  // Hands the text to the game and steps it as its moments come.
  function play(text) {
    const bytes = new TextEncoder().encode(text);
    const at = Module._malloc(bytes.length + 1);
    Module.HEAPU8.set(bytes, at);
    const refused = Module._suslik_replay_begin(at, bytes.length);
    Module._free(at);
    if (refused)
      return;
    showResult('replaying…', true);
    document.documentElement.dataset.replay = 'playing';
    // For tests: ?speed=N watches it N times as fast.
    const speed = Number(new URLSearchParams(location.search).get('speed')) || 1;
    const start = performance.now();
    const elapsed = function () { return (performance.now() - start) * speed; };
    (function step() {
      const next = Module._suslik_replay_step(elapsed());
      if (next >= 0) {
        // (setTimeout takes at most 2^31 - 1 ms; past it, it would not wait.)
        setTimeout(step, Math.min(Math.max(0, (next - elapsed()) / speed), 2147483647));
        return;
      }
      const result = Module.ccall('suslik_replay_result', 'string', [], []);
      showResult(result, result === 'replayed exactly');
      document.documentElement.dataset.replayMs = String(Math.round(elapsed()));
      document.documentElement.dataset.replay = 'done';
    })();
  }

  // The game so far as a recording, downloaded.
  function saveRecording() {
    const text = Module.ccall('suslik_recording', 'string', [], []);
    const link = document.createElement('a');
    link.href = URL.createObjectURL(new Blob([text], { type: 'text/plain' }));
    link.download = 'suslik-' + new Date().toISOString().replace(/[:.]/g, '-') + '.script';
    link.click();
    setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
  }

  // The page's elements are all above the line that loads this file.
  mount();

  return {
    replayPending: replayPending,
    startReplay: startReplay,
    showResult: showResult,
    open: open,
    recording: function () { return Module.ccall('suslik_recording', 'string', [], []); },
  };
})();
