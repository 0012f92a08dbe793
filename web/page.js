// The page around the game: the window with its caption bar, the menu bar
// built from the form's menu, the canvas of the client area, the keys; and
// around the window, the panel with the legend of the keys, the on-screen
// controls, the end of a game and the page's tools.
// The C++ side (web/*.cpp) calls the functions of Module.suslikPage; the
// page calls back through the functions it exports (_suslik_*).
Module.suslikPage = (function () {
  'use strict';

  // The window frame: borders, caption bar and menu bar, in window pixels.
  const frame = { border: 2, caption: 22, menuBar: 22 };
  const font = '11px "MS Sans Serif", sans-serif';
  // Around the window and between it and the panel, in CSS pixels.
  const margin = 8, gap = 8;
  // The panel's width beside the window, in CSS pixels.
  const besideWidth = 184;
  // A held on-screen control repeats as a held key does.
  const repeatDelayMs = 500, repeatEveryMs = 33;
  const held = new Set(['left1', 'right1']);
  // Leaving is the browser's (close the tab): no on-screen control for it.
  const offScreen = new Set(['exit1']);

  const place = document.getElementById('place');
  const page = document.getElementById('window');
  const caption = document.getElementById('caption');
  const menuBar = document.getElementById('menubar');
  const canvas = document.getElementById('client');
  const notice = document.getElementById('notice');
  const panel = document.getElementById('panel');
  const touch = document.getElementById('touch');
  const touchToggle = document.getElementById('touch-toggle');
  const ended = document.getElementById('ended');
  const counts = document.getElementById('counts');
  const context = canvas.getContext('2d', { alpha: false });
  const measurer = document.createElement('canvas').getContext('2d');
  measurer.font = font;

  const client = { width: 0, height: 0 };
  // The window's outer size now.
  const current = { width: 0, height: 0 };
  // The window's size as the layout makes it, which the page is fitted to;
  // it only grows, so that the finale's smaller window stays where it was.
  const design = { width: 0, height: 0 };
  let fit = { scale: 1, whole: true, drawScale: 1 };
  let scale = 1;
  // The system's button face, as this browser shows it: the window's own
  // background, read when first drawn (reading a style forces the browser to
  // work it out, better once it has to anyway).
  let buttonFace = null;
  let fontSet = false;
  const pictures = []; // corners in the sheet, by the keys the game's code gives them
  // The frame's pixels at one a layout pixel, where the canvas has more.
  let staging = null;
  const items = [];
  const titles = [];
  let openMenu = null;
  let running = true;
  let firstFrame = true;
  let runtimeReady = false;

  // Pictures are decoded exactly as stored: no colour conversion.
  const pictureOptions = { colorSpaceConversion: 'none', premultiplyAlpha: 'none' };

  // A PNG file's bytes decoded, to cut pictures out of (then closed).
  // Straight from the bytes where the browser can (ImageDecoder): a Blob
  // costs a round trip to the browser's process.
  function decodePicture(bytes) {
    if (typeof ImageDecoder === 'undefined')
      return createImageBitmap(new Blob([bytes], { type: 'image/png' }), pictureOptions);
    const decoder = new ImageDecoder(Object.assign({ data: bytes, type: 'image/png' }, pictureOptions));
    return decoder.decode().then(function (result) {
      decoder.close();
      return result.image;
    });
  }

  // The pictures built into the game's code (web/picture_sheet.mjs): a PNG
  // sheet of them all and where each lies in it, two custom sections of the
  // compiled module. Decoded once (a decoder costs more than its pixels)
  // into pixels, which the game's code copies and composes its frames
  // from; each picture's corner in the sheet by id.
  function readPictures(module) {
    const section = function (name) {
      const found = WebAssembly.Module.customSections(module, name)[0];
      if (!found)
        throw new Error('the code has no ' + name);
      return new Uint8Array(found);
    };
    const places = JSON.parse(new TextDecoder().decode(section('suslik.picture-places')));
    const decoded = decodePicture(section('suslik.pictures'));
    // Meanwhile, the form's font is made ready for measuring its captions:
    // the first measure costs the browser a millisecond or more.
    measurer.measureText('0');
    return decoded.then(function (image) {
      return pixelsOf(image).finally(function () { image.close(); });
    }).then(function (sheet) {
      sheet.corners = new Map(places.map(function (place) { return [place.id, [place.left, place.top]]; }));
      return sheet;
    });
  }

  // A decoded picture's pixels, bytes red, green, blue, alpha. A frame of
  // the decoder's in one of the usual orders is copied out as it is (a
  // quarter of the time the canvas takes), its bytes put in that order;
  // any other picture is drawn on a canvas and read back.
  function pixelsOf(image) {
    const order = { RGBA: false, RGBX: false, BGRA: true, BGRX: true };
    if (typeof VideoFrame !== 'undefined' && image instanceof VideoFrame && image.format in order) {
      const width = image.displayWidth, height = image.displayHeight;
      const pixels = new Uint8Array(width * height * 4);
      return image.copyTo(pixels, { layout: [{ offset: 0, stride: width * 4 }] }).then(function () {
        const words = new Uint32Array(pixels.buffer);
        const swap = order[image.format], opaque = image.format.endsWith('X');
        for (let i = 0; i < words.length; ++i) {
          const word = words[i];
          const rgba = swap ? (word & 0xff00ff00) | ((word & 0xff) << 16) | ((word >>> 16) & 0xff) : word;
          words[i] = opaque ? rgba | 0xff000000 : rgba;
        }
        return { width: width, height: height, pixels: pixels };
      });
    }
    const drawn = document.createElement('canvas');
    drawn.width = image.width || image.displayWidth;
    drawn.height = image.height || image.displayHeight;
    const context = drawn.getContext('2d', { alpha: false });
    context.drawImage(image, 0, 0);
    const read = context.getImageData(0, 0, drawn.width, drawn.height).data;
    return Promise.resolve({ width: drawn.width, height: drawn.height, pixels: new Uint8Array(read.buffer) });
  }

  // The system's button face as 0xRRGGBB.
  function buttonFaceValue() {
    if (buttonFace === null) {
      const match = /rgba?\((\d+), (\d+), (\d+)/.exec(getComputedStyle(page).backgroundColor);
      buttonFace = match ? (Number(match[1]) << 16) | (Number(match[2]) << 8) | Number(match[3]) : 0xefefef;
    }
    return buttonFace;
  }

  function cssColor(value) {
    return '#' + (value >= 0 ? value : buttonFaceValue()).toString(16).padStart(6, '0');
  }

  // Clips drawing to a rectangle, filled with its background, until the
  // context is restored. The canvas's font is set when it is first drawn
  // on after a resize (which forgets it): setting it makes the browser work
  // out the page's style, better once it has to anyway.
  function clipTo(left, top, width, height, background) {
    if (!fontSet) {
      context.font = font;
      fontSet = true;
    }
    context.save();
    context.beginPath();
    context.rect(left, top, width, height);
    context.clip();
    context.fillStyle = cssColor(background);
    context.fillRect(left, top, width, height);
  }

  // A caption with the letter after "&" underlined ("&&" is a plain "&").
  function captionNodes(text) {
    const nodes = [];
    let plain = '';
    for (let i = 0; i < text.length; ++i) {
      if (text[i] === '&' && i + 1 < text.length) {
        ++i;
        if (text[i] !== '&') {
          nodes.push(document.createTextNode(plain));
          plain = '';
          const underlined = document.createElement('u');
          underlined.textContent = text[i];
          nodes.push(underlined);
          continue;
        }
      }
      plain += text[i];
    }
    nodes.push(document.createTextNode(plain));
    return nodes;
  }

  const plainCaption = (text) => text.replace(/&(.)/g, '$1');

  // A message in the window instead of the game (or over it).
  function showNotice(text, over) {
    notice.textContent = text;
    notice.classList.toggle('over', !!over);
    notice.hidden = false;
  }

  function fail(reason) {
    if (document.documentElement.dataset.failed !== 'true')
      window.suslikFail(reason);
  }

  // ---- Fitting the window to the viewport ------------------------------

  // The shared rule, from the game's code; sizes in device pixels.
  function fitWindow(fixedWidth, fixedHeight, ratio, width, height) {
    const at = Module._suslik_fit(design.width, design.height, fixedWidth * ratio, fixedHeight * ratio,
                                  width * ratio, height * ratio) >> 3;
    return { scale: HEAPF64[at], whole: HEAPF64[at + 1] === 1, drawScale: HEAPF64[at + 2] };
  }

  // Below, the panel is as wide as the viewport and as tall as its content
  // makes it; beside, it has a width of its own and may be as tall as the
  // window. Its height below, and the viewport's size, are what the
  // browser's own layout found (observed), so that fitting the window
  // forces no layout on the way to the first frame; they are read at once
  // only when not known yet.
  let panelBelow = null;
  // The layout viewport in CSS pixels (not the visual one, which a pinch
  // zoom changes).
  let viewport = null;

  function measurePanel(width) {
    panel.className = 'below';
    panel.style.width = (width - 2 * margin) + 'px';
    panelBelow = { width: width, height: panel.getBoundingClientRect().height };
  }

  function panelChanged() {
    panelBelow = null;
    arrange();
  }

  // The device pixel ratio, without the float noise some browsers add
  // (2.0000000596 for 2).
  function devicePixelRatio() {
    return Math.round((window.devicePixelRatio || 1) * 1e6) / 1e6;
  }

  // The panel below the window or beside it, whichever leaves the window
  // larger; the two together centred in the viewport, the window on whole
  // device pixels.
  function arrange() {
    if (!runtimeReady || !design.width)
      return;
    const ratio = devicePixelRatio();
    if (!viewport)
      viewport = { width: document.documentElement.clientWidth, height: document.documentElement.clientHeight };
    const width = viewport.width, height = viewport.height;
    if (!panelBelow || panelBelow.width !== width)
      measurePanel(width);
    const below = panelBelow.height;
    const choices = [
      { mode: 'below', size: { width: width - 2 * margin, height: below },
        fit: fitWindow(2 * margin, 2 * margin + gap + below, ratio, width, height) },
      { mode: 'beside', size: { width: besideWidth, height: 0 },
        fit: fitWindow(2 * margin + gap + besideWidth, 2 * margin, ratio, width, height) },
    ];
    const best = choices[1].fit.scale > choices[0].fit.scale ? choices[1] : choices[0];
    panel.className = best.mode;
    panel.style.width = (best.mode === 'below' ? width - 2 * margin : besideWidth) + 'px';
    const device = function (css) { return Math.max(0, Math.round(css * ratio)) / ratio; };
    const zoom = best.fit.scale / ratio;
    const shown = { width: design.width * zoom, height: design.height * zoom };
    let left, top, panelLeft, panelTop;
    if (best.mode === 'below') {
      left = device((width - shown.width) / 2);
      top = device((height - shown.height - gap - best.size.height) / 2);
      panelLeft = margin;
      panelTop = top + shown.height + gap;
    } else {
      left = device((width - shown.width - gap - best.size.width) / 2);
      top = device((height - shown.height) / 2);
      panelLeft = left + shown.width + gap;
      panelTop = top;
    }
    // Placed and scaled by transforms, which keep fractions of a CSS pixel
    // exactly (a box's left and zoom are kept in 1/64 pixel), so that the
    // client area starts on a device pixel and every canvas pixel maps to
    // whole device pixels.
    place.style.transform = 'translate(' + left + 'px, ' + top + 'px)';
    place.style.width = shown.width + 'px';
    place.style.height = shown.height + 'px';
    ended.style.top = page.hidden ? '0' : (current.height * zoom + gap) + 'px';
    panel.style.left = panelLeft + 'px';
    panel.style.top = panelTop + 'px';
    page.style.transform = zoom === 1 ? '' : 'scale(' + zoom + ')';
    page.style.setProperty('--zoom', zoom);
    const changed = best.fit.drawScale !== fit.drawScale || canvas.width !== client.width * best.fit.drawScale
      || canvas.height !== client.height * best.fit.drawScale;
    fit = best.fit;
    scale = fit.scale;
    canvas.classList.toggle('smooth', !fit.whole);
    document.documentElement.dataset.fit = fit.whole ? 'whole' : 'sharp-bilinear';
    if (changed) {
      // The backing store at the whole scale the scene is drawn at: at a
      // whole fit one canvas pixel a device pixel, else smoothly down.
      canvas.width = client.width * fit.drawScale;
      canvas.height = client.height * fit.drawScale;
      context.setTransform(fit.drawScale, 0, 0, fit.drawScale, 0, 0);
      context.imageSmoothingEnabled = false;
      fontSet = false;
      context.textBaseline = 'top';
      // (The benchmarks' page paints by itself: it has no game to ask.)
      if (running && Module._suslik_repaint_all)
        Module._suslik_repaint_all();
    }
  }

  function watchRatio() {
    const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function () {
      arrange();
      watchRatio();
    }, { once: true });
  }

  // ---- The menu bar: by mouse, and by keyboard as the desktop's -------

  function setRoving(title) {
    for (const t of titles)
      t.title.tabIndex = t === title ? 0 : -1;
  }

  function closeMenu() {
    if (!openMenu)
      return;
    openMenu.title.classList.remove('open');
    openMenu.title.setAttribute('aria-expanded', 'false');
    openMenu.list.hidden = true;
    openMenu = null;
  }

  function showMenu(menu) {
    if (openMenu === menu)
      return;
    closeMenu();
    if (!menu.list || !menu.enabled)
      return;
    openMenu = menu;
    menu.title.classList.add('open');
    menu.title.setAttribute('aria-expanded', 'true');
    menu.list.style.left = menu.title.offsetLeft + 'px';
    menu.list.hidden = false;
  }

  function click(id) {
    closeMenu();
    if (running && items[id].enabled)
      Module._suslik_menu_click(id);
  }

  // Opens the menu of a title by keyboard, its first row focused; a title
  // that is a command itself is only focused.
  function enterTitle(menu) {
    setRoving(menu);
    if (menu.list && menu.enabled) {
      showMenu(menu);
      menu.rows[0].title.focus();
    } else {
      closeMenu();
      menu.title.focus();
    }
  }

  function step(list, current, by) {
    return list[(list.indexOf(current) + by + list.length) % list.length];
  }

  // A key while a menu is open: the menu's, as in the desktop window.
  // Returns whether it was taken.
  function menuKey(event) {
    const rows = openMenu.rows;
    const focused = rows.find(function (row) { return row.title === document.activeElement; });
    switch (event.key) {
    case 'ArrowDown':
    case 'ArrowUp': {
      const by = event.key === 'ArrowDown' ? 1 : -1;
      (focused ? step(rows, focused, by) : rows[by > 0 ? 0 : rows.length - 1]).title.focus();
      return true;
    }
    case 'Home':
    case 'End':
      rows[event.key === 'Home' ? 0 : rows.length - 1].title.focus();
      return true;
    case 'ArrowRight':
    case 'ArrowLeft':
      enterTitle(step(titles, openMenu, event.key === 'ArrowRight' ? 1 : -1));
      return true;
    case 'Enter':
    case ' ':
      if (focused && focused.enabled)
        click(focused.id);
      return true;
    case 'Escape': {
      const menu = openMenu;
      const keyboard = menuBar.contains(document.activeElement);
      closeMenu();
      if (keyboard)
        menu.title.focus();
      return true;
    }
    case 'Tab':
      closeMenu();
      return false;
    }
    if (event.ctrlKey || event.metaKey)
      return false;
    // A letter or digit goes to the menu: to the next row that starts with it.
    const name = keyName(event);
    if (name && !event.altKey) {
      const start = focused ? rows.indexOf(focused) : -1;
      for (let i = 1; i <= rows.length; ++i) {
        const row = rows[(start + i) % rows.length];
        if (row.caption.toUpperCase().startsWith(name)) {
          row.title.focus();
          break;
        }
      }
    }
    return name !== null;
  }

  // A key while a title of the bar has the focus and no menu is open.
  function barKey(event) {
    const menu = titles.find(function (t) { return t.title === document.activeElement; });
    if (!menu)
      return false;
    switch (event.key) {
    case 'ArrowRight':
    case 'ArrowLeft': {
      const next = step(titles, menu, event.key === 'ArrowRight' ? 1 : -1);
      setRoving(next);
      next.title.focus();
      return true;
    }
    case 'Home':
    case 'End': {
      const next = titles[event.key === 'Home' ? 0 : titles.length - 1];
      setRoving(next);
      next.title.focus();
      return true;
    }
    case 'ArrowDown':
    case 'Enter':
    case ' ':
      if (menu.list)
        enterTitle(menu);
      else if (event.key !== 'ArrowDown')
        click(menu.id);
      return true;
    case 'Escape':
      menu.title.blur();
      return true;
    }
    return false;
  }

  // The letter or digit of a key, as its shortcut names it; null for any
  // other key. The character typed where it is a plain letter or digit,
  // else the key's place on the keyboard (Alt may change the character).
  function keyName(event) {
    if (event.key.length === 1 && /^[a-z0-9]$/i.test(event.key))
      return event.key.toUpperCase();
    const place = /^(?:Key([A-Z])|Digit([0-9]))$/.exec(event.code);
    return place ? place[1] || place[2] : null;
  }

  // Only the game's keys are taken; every other key, and every key with
  // Ctrl, Shift or Meta, is left to the browser (reload, tabs, zoom). While
  // a menu is open, keys go to the menu; F10 goes to the menu bar.
  window.addEventListener('keydown', function (event) {
    if (!running)
      return;
    let taken = false;
    if (openMenu)
      taken = menuKey(event);
    else if (menuBar.contains(document.activeElement) && barKey(event))
      taken = true;
    else if (event.key === 'F10' && !event.ctrlKey && !event.metaKey && !event.shiftKey && !event.altKey && titles.length) {
      setRoving(titles[0]);
      titles[0].title.focus();
      taken = true;
    } else if (!event.ctrlKey && !event.metaKey && !event.shiftKey) {
      const name = keyName(event);
      taken = !!name && !!Module._suslik_key(name.charCodeAt(0) + (event.altKey ? 32768 : 0));
    }
    if (taken) {
      event.preventDefault();
      event.stopPropagation();
    }
  }, true);

  document.addEventListener('mousedown', function (event) {
    if (openMenu && !menuBar.contains(event.target))
      closeMenu();
  });

  // ---- On-screen controls ---------------------------------------------

  let repeating = null;

  function stopRepeat() {
    if (repeating)
      clearTimeout(repeating.timer);
    repeating = null;
  }

  // The controls are made when first shown, or else just after the first
  // frame: hidden, they would only delay it.
  let buttonsWaiting = [];

  function addButton(id, name, text, shortCut) {
    if (offScreen.has(name))
      return;
    if (buttonsWaiting) {
      buttonsWaiting.push([id, name, text, shortCut]);
      return;
    }
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = plainCaption(text);
    button.dataset.command = name;
    if (shortCut)
      button.setAttribute('aria-keyshortcuts', shortCut);
    button.disabled = !items[id].enabled;
    // A weapon's control shows its key, as the weapons are known by them.
    if (/^[0-9]$/.test(shortCut))
      button.textContent = shortCut + ' ' + button.textContent;
    if (held.has(name)) {
      // Runs at once on the touch or press, then again while held.
      button.addEventListener('pointerdown', function (event) {
        event.preventDefault();
        stopRepeat();
        click(id);
        const again = function () {
          if (!items[id].enabled || !running)
            return stopRepeat();
          click(id);
          repeating.timer = setTimeout(again, repeatEveryMs);
        };
        repeating = { timer: setTimeout(again, repeatDelayMs) };
      });
      for (const type of ['pointerup', 'pointercancel', 'pointerleave'])
        button.addEventListener(type, stopRepeat);
      // Enter or Space on the focused control: once.
      button.addEventListener('click', function (event) {
        if (event.detail === 0)
          click(id);
      });
    } else {
      button.addEventListener('click', function () { click(id); });
    }
    button.addEventListener('contextmenu', function (event) { event.preventDefault(); });
    touch.appendChild(button);
    items[id].button = button;
  }

  function makeButtons() {
    const waiting = buttonsWaiting;
    buttonsWaiting = null;
    for (const button of waiting || [])
      addButton(...button);
  }

  function showTouch(on) {
    if (on)
      makeButtons();
    touch.hidden = !on;
    touchToggle.setAttribute('aria-pressed', String(on));
    panelChanged();
  }

  touchToggle.addEventListener('click', function () { showTouch(touch.hidden); });

  // ---- Hidden page, end of the game -----------------------------------

  function visibilityChanged() {
    if (!running || !runtimeReady || !Module._suslik_set_hidden)
      return;
    Module._suslik_set_hidden(document.hidden ? 1 : 0);
    if (document.hidden) {
      showNotice('paused: the game goes on when this page is shown again', true);
      document.title = 'suslik (paused)';
    } else {
      notice.hidden = true;
      document.title = 'suslik';
    }
  }
  document.addEventListener('visibilitychange', visibilityChanged);

  function offerNewGame(text, kills) {
    document.getElementById('ended-text').textContent = text;
    document.getElementById('kills').textContent = kills >= 0 ? 'Kills: ' + kills : '';
    ended.hidden = false;
    panelChanged();
    document.getElementById('new-game').focus();
  }

  // A new game: the page again, without any test's script.
  document.getElementById('new-game').addEventListener('click', function () {
    location.replace(location.pathname);
  });

  // ---- Start ------------------------------------------------------------

  Module.onAbort = function (what) {
    fail('its code did not run (' + what + '). Reload the page, or open it over http:// or https://.');
  };

  // The game's code, compiled while the page loaded (shell.html).
  Module.instantiateWasm = function (imports, receive) {
    (window.suslikCode || Promise.reject(new Error('this browser cannot run WebAssembly here')))
      .then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) { return [instance, module]; });
      })
      .then(function (made) { receive(made[0], made[1]); }, function (error) {
        fail('its code did not load (' + (error && error.message || error) + '). ' +
          'Check the connection and reload; open this page over http:// or https://.');
      });
    return {};
  };

  // The pictures, read as soon as the code is compiled, while the page
  // loads and the code is made ready to run; the game starts once they are
  // there, so that its first frame is painted at the next animation frame.
  const reading = window.suslikCode && window.suslikCode.then(readPictures);
  if (reading)
    reading.catch(function () {}); // (said below, once the code runs)
  let pictureSheet = null;
  Module.preRun = [function () {
    addRunDependency('pictures');
    reading.then(function (sheet) {
      pictureSheet = sheet;
      removeRunDependency('pictures');
    }, function (error) {
      console.error('suslik: cannot load the pictures: ' + error.message);
      fail('its pictures did not load (' + error.message + '). Reload the page.');
    });
  }];

  // The game's main() is called here, not by the runtime, which would then
  // end it by throwing an exception to unwind (costly, most of all with
  // developer tools open).
  Module.noInitialRun = true;
  Module.onRuntimeInitialized = function () {
    runtimeReady = true;
    arrange();
    Module._main();
  };
  // A page opened behind another tab starts paused, once the game is made.
  Module.postRun = [function () {
    if (document.hidden)
      visibilityChanged();
  }];

  watchRatio();
  showTouch(matchMedia('(pointer: coarse)').matches);
  // (The page's shell has set the panel below, at the width it will most
  // likely have, for the browser's first layout to measure: reading the
  // viewport's width here again would lay the page out once more.)
  // The root fills the viewport: its size is the viewport's, on every
  // resize and zoom.
  new ResizeObserver(function (entries) {
    const box = entries[entries.length - 1].contentRect;
    viewport = { width: box.width, height: box.height };
    arrange();
  }).observe(document.documentElement);
  new ResizeObserver(function (entries) {
    const box = entries[entries.length - 1].borderBoxSize[0];
    if (panel.className !== 'below' || !viewport || Math.abs(box.inlineSize - (viewport.width - 2 * margin)) > 0.5)
      return;
    const was = panelBelow;
    panelBelow = { width: viewport.width, height: box.blockSize };
    // Its content has changed (tools mounted, a font loaded): fitted again.
    if (was && was.width === viewport.width && Math.abs(was.height - box.blockSize) > 0.5)
      arrange();
  }).observe(panel);
  // Tools mounted in the panel beside the window leave its height below
  // unknown (the observer's first call is of the size it starts with).
  let toolsSeen = false;
  new ResizeObserver(function () {
    if (toolsSeen && panel.className === 'beside')
      panelBelow = null;
    toolsSeen = true;
  }).observe(document.getElementById('page-tools'));

  return {
    setCaption: function (text) {
      caption.textContent = text;
    },

    setSize: function (width, height) {
      page.style.width = width + 'px';
      page.style.height = height + 'px';
      current.width = width;
      current.height = height;
      design.width = Math.max(design.width, width);
      design.height = Math.max(design.height, height);
      client.width = Math.max(0, width - 2 * frame.border);
      client.height = Math.max(0, height - frame.border - frame.caption - frame.menuBar);
      canvas.style.width = client.width + 'px';
      canvas.style.height = client.height + 'px';
      arrange();
    },

    clientWidth: function () { return client.width; },
    clientHeight: function () { return client.height; },

    addMenu: function (id, name, text, enabled, command) {
      const title = document.createElement('span');
      title.className = 'title';
      title.setAttribute('role', 'menuitem');
      title.tabIndex = titles.length === 0 ? 0 : -1;
      title.append(...captionNodes(text));
      const menu = { id: id, title: title, list: null, rows: [], enabled: enabled, caption: plainCaption(text) };
      if (!command) {
        menu.list = document.createElement('div');
        menu.list.className = 'menu';
        menu.list.setAttribute('role', 'menu');
        menu.list.setAttribute('aria-label', menu.caption);
        menu.list.hidden = true;
        title.setAttribute('aria-haspopup', 'menu');
        title.setAttribute('aria-expanded', 'false');
        menuBar.appendChild(menu.list);
      }
      title.addEventListener('mousedown', function (event) {
        event.preventDefault();
        if (command)
          return;
        if (openMenu === menu)
          closeMenu();
        else
          showMenu(menu);
      });
      title.addEventListener('mouseenter', function () {
        if (openMenu && !command)
          showMenu(menu);
      });
      if (command)
        title.addEventListener('click', function () { click(id); });
      title.classList.toggle('disabled', !enabled);
      title.setAttribute('aria-disabled', String(!enabled));
      menuBar.appendChild(title);
      items[id] = menu;
      titles.push(menu);
      if (command)
        addButton(id, name, text, '');
    },

    addItem: function (menuId, id, name, text, shortCut, enabled) {
      const row = document.createElement('div');
      row.className = 'item';
      row.setAttribute('role', 'menuitem');
      row.tabIndex = -1;
      const label = document.createElement('span');
      label.className = 'caption';
      label.append(...captionNodes(text));
      const key = document.createElement('span');
      key.className = 'shortcut';
      key.textContent = shortCut;
      row.append(label, key);
      if (shortCut)
        row.setAttribute('aria-keyshortcuts', shortCut);
      row.classList.toggle('disabled', !enabled);
      row.setAttribute('aria-disabled', String(!enabled));
      row.addEventListener('click', function () {
        if (items[id].enabled)
          click(id);
      });
      items[menuId].list.appendChild(row);
      items[id] = { id: id, title: row, list: null, enabled: enabled, caption: plainCaption(text) };
      items[menuId].rows.push(items[id]);
      addButton(id, name, text, shortCut);
    },

    setEnabled: function (id, enabled) {
      const item = items[id];
      item.enabled = enabled;
      item.title.classList.toggle('disabled', !enabled);
      item.title.setAttribute('aria-disabled', String(!enabled));
      if (item.button) {
        item.button.disabled = !enabled;
        if (!enabled && repeating)
          stopRepeat();
      }
    },

    // The side panel's counts, one line each ("arrow: 10"), for a screen reader.
    setCounts: function (lines) {
      while (counts.children.length > lines.length)
        counts.lastChild.remove();
      lines.forEach(function (line, i) {
        const entry = counts.children[i] || counts.appendChild(document.createElement('li'));
        if (entry.textContent !== line)
          entry.textContent = line;
      });
    },

    // The pictures the game draws, by their ids, in the order of its keys.
    usePictures: function (ids) {
      ids.forEach(function (id, key) {
        pictures[key] = pictureSheet.corners.get(id);
        if (!pictures[key])
          fail('its pictures did not load (' + id + '.png is not built in). Reload the page.');
      });
    },

    sheet: function () { return pictureSheet; },
    pictureCorner: function (key) { return pictures[key] || [-1, -1]; },
    buttonFaceValue: buttonFaceValue,

    // Shows a part of a frame composed at one pixel a layout pixel: put as
    // it is, or put beside and drawn at the canvas's scale.
    show: function (frame, left, top, width, height) {
      if (fit.drawScale === 1) {
        context.putImageData(frame, 0, 0, left, top, width, height);
        return;
      }
      if (!staging || staging.width !== frame.width || staging.height !== frame.height) {
        staging = document.createElement('canvas');
        staging.width = frame.width;
        staging.height = frame.height;
      }
      staging.getContext('2d', { alpha: false }).putImageData(frame, 0, 0, left, top, width, height);
      context.drawImage(staging, left, top, width, height, left, top, width, height);
    },

    label: function (left, top, width, height, x, y, text, background) {
      clipTo(left, top, width, height, background);
      context.fillStyle = '#000000';
      context.fillText(text, x, y);
      context.restore();
    },

    textWidth: function (text) { return Math.round(measurer.measureText(text).width); },

    textAdvance: function (text) { return measurer.measureText(text).width; },

    framePainted: function () {
      if (!firstFrame)
        return;
      firstFrame = false;
      if (!document.hidden)
        notice.hidden = true;
      // The frame just painted is on the screen at the next one.
      requestAnimationFrame(function () {
        performance.mark('suslik-first-frame');
        makeButtons();
        document.documentElement.dataset.painted = 'true';
        // Kept for playing offline, once the game is on the screen.
        if ('serviceWorker' in navigator && /^https?:$/.test(location.protocol))
          navigator.serviceWorker.register('sw.js').catch(function () {});
      });
    },

    // The finale has played to its end: the page offers a new game.
    gameOver: function (kills) {
      offerNewGame('The game is over.', kills);
      document.documentElement.dataset.over = 'true';
    },

    // exit1: the game is over and released; the page says so.
    gameEnded: function (kills) {
      running = false;
      closeMenu();
      stopRepeat();
      page.hidden = true;
      touch.hidden = true;
      touchToggle.hidden = true;
      offerNewGame('The game has ended.', kills);
      document.documentElement.dataset.ended = 'true';
    },

    // Reads a property of the running scene ("Image1", "Left"); empty when
    // unknown or once the game has ended.
    probe: function (name, property) {
      return UTF8ToString(Module.ccall('suslik_probe', 'number', ['string', 'string'], [name, property]));
    },

    scale: function () { return scale; },
    fit: function () { return Object.assign({}, fit); },

    // For tests only: a script-driver script that the game runs on a
    // virtual clock before play, given as ?script=TEXT; none by default.
    scriptParameter: function () { return new URLSearchParams(location.search).get('script') || ''; },
  };
})();
