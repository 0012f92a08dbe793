// The page around the game: the window with its caption bar, the menu bar
// built from the form's menu, the canvas of the client area, and the keys.
// The C++ side (web/*.cpp) calls the functions of Module.suslikPage; the
// page calls back through the functions it exports (_suslik_*).
Module.suslikPage = (function () {
  'use strict';

  // The window frame: borders, caption bar and menu bar, in CSS pixels.
  const frame = { border: 2, caption: 22, menuBar: 22 };
  const font = '11px "MS Sans Serif", sans-serif';

  const page = document.getElementById('window');
  const caption = document.getElementById('caption');
  const menuBar = document.getElementById('menubar');
  const canvas = document.getElementById('client');
  const ended = document.getElementById('ended');
  const context = canvas.getContext('2d', { alpha: false });
  const measurer = document.createElement('canvas').getContext('2d');
  measurer.font = font;

  const client = { width: 0, height: 0 };
  let scale = 1;
  let buttonFace = '#efefef';
  const pictureFiles = [];
  let picturesReady = false;
  const pictures = [];
  const items = [];
  let openMenu = null;
  let running = true;
  let firstFrame = true;

  // The system's button face, as this browser shows it.
  (function () {
    const probe = document.createElement('div');
    probe.style.background = 'ButtonFace';
    document.body.appendChild(probe);
    const match = /rgba?\((\d+), (\d+), (\d+)/.exec(getComputedStyle(probe).backgroundColor);
    if (match)
      buttonFace = 'rgb(' + match[1] + ',' + match[2] + ',' + match[3] + ')';
    probe.remove();
  })();

  // A PNG file's bytes as a picture to draw. Straight from the bytes where
  // the browser can (ImageDecoder): a Blob costs a round trip to the
  // browser's process, some milliseconds each, before the first frame.
  function decodePicture(bytes) {
    const options = { colorSpaceConversion: 'none', premultiplyAlpha: 'none' };
    if (typeof ImageDecoder === 'undefined')
      return createImageBitmap(new Blob([bytes], { type: 'image/png' }), options);
    const decoder = new ImageDecoder(Object.assign({ data: bytes, type: 'image/png' }, options));
    return decoder.decode().then(function (result) {
      return createImageBitmap(result.image).then(function (bitmap) {
        result.image.close();
        decoder.close();
        return bitmap;
      });
    });
  }

  function cssColor(value) {
    return value < 0 ? buttonFace : '#' + value.toString(16).padStart(6, '0');
  }

  // Clips drawing to a rectangle, filled with its background, until the
  // context is restored.
  function clipTo(left, top, width, height, background) {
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

  // Every picture pixel an even block of device pixels: the device pixel
  // ratio rounded to a whole number, halves up, at least 1. At a ratio that
  // is not whole the window is zoomed so that one layout pixel is exactly
  // `scale` device pixels, as the desktop rounds its scale factor.
  function fitScale() {
    const ratio = window.devicePixelRatio || 1;
    scale = Math.max(1, Math.round(ratio));
    page.style.zoom = scale === ratio ? '' : String(scale / ratio);
    canvas.width = client.width * scale;
    canvas.height = client.height * scale;
    context.setTransform(scale, 0, 0, scale, 0, 0);
    context.imageSmoothingEnabled = false;
    context.font = font;
    context.textBaseline = 'top';
  }

  function watchScale() {
    const query = matchMedia('(resolution: ' + (window.devicePixelRatio || 1) + 'dppx)');
    query.addEventListener('change', function () {
      fitScale();
      if (running)
        Module._suslik_repaint_all();
      watchScale();
    }, { once: true });
  }

  function closeMenu() {
    if (!openMenu)
      return;
    openMenu.title.classList.remove('open');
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
    menu.list.style.left = menu.title.offsetLeft + 'px';
    menu.list.hidden = false;
  }

  function click(id) {
    closeMenu();
    if (running && items[id].enabled)
      Module._suslik_menu_click(id);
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
  // Ctrl, Shift or Meta, is left to the browser (reload, tabs, zoom).
  window.addEventListener('keydown', function (event) {
    if (!running || event.ctrlKey || event.metaKey || event.shiftKey)
      return;
    if (event.key === 'Escape' && openMenu) {
      closeMenu();
      event.preventDefault();
      return;
    }
    const name = keyName(event);
    if (!name)
      return;
    const code = name.charCodeAt(0) + (event.altKey ? 32768 : 0);
    if (Module._suslik_key(code)) {
      event.preventDefault();
      event.stopPropagation();
      closeMenu();
    }
  }, true);

  watchScale();

  document.addEventListener('mousedown', function (event) {
    if (openMenu && !menuBar.contains(event.target))
      closeMenu();
  });

  return {
    setCaption: function (text) {
      caption.textContent = text;
      document.title = text;
    },

    setSize: function (width, height) {
      page.style.width = width + 'px';
      page.style.height = height + 'px';
      client.width = Math.max(0, width - 2 * frame.border);
      client.height = Math.max(0, height - frame.border - frame.caption - frame.menuBar);
      canvas.style.width = client.width + 'px';
      canvas.style.height = client.height + 'px';
      fitScale();
    },

    clientWidth: function () { return client.width; },
    clientHeight: function () { return client.height; },

    addMenu: function (id, text, enabled, command) {
      const title = document.createElement('span');
      title.className = 'title';
      title.setAttribute('role', 'menuitem');
      title.append(...captionNodes(text));
      const menu = { title: title, list: null, enabled: enabled };
      if (!command) {
        menu.list = document.createElement('div');
        menu.list.className = 'menu';
        menu.list.setAttribute('role', 'menu');
        menu.list.hidden = true;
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
      menuBar.appendChild(title);
      items[id] = menu;
    },

    addItem: function (menuId, id, text, shortCut, enabled) {
      const row = document.createElement('div');
      row.className = 'item';
      row.setAttribute('role', 'menuitem');
      const name = document.createElement('span');
      name.className = 'caption';
      name.append(...captionNodes(text));
      const key = document.createElement('span');
      key.className = 'shortcut';
      key.textContent = shortCut;
      row.append(name, key);
      row.classList.toggle('disabled', !enabled);
      row.setAttribute('aria-disabled', String(!enabled));
      row.addEventListener('click', function () {
        if (items[id].enabled)
          click(id);
      });
      items[menuId].list.appendChild(row);
      items[id] = { title: row, list: null, enabled: enabled };
    },

    setEnabled: function (id, enabled) {
      items[id].enabled = enabled;
      items[id].title.classList.toggle('disabled', !enabled);
      items[id].title.setAttribute('aria-disabled', String(!enabled));
    },

    // A picture's PNG file, built into the code; `id` names it in messages.
    addPicture: function (key, id, bytes) { pictureFiles[key] = { id: id, bytes: bytes }; },

    // Decodes every picture, exactly as stored: no colour conversion.
    loadPictures: function () {
      Promise.all(pictureFiles.map(function (file, key) {
        if (!file.bytes.length)
          return Promise.reject(new Error(file.id + '.png is not built in'));
        return decodePicture(file.bytes).then(function (bitmap) { pictures[key] = bitmap; });
      })).then(function () {
        pictureFiles.length = 0;
        picturesReady = true;
        if (running)
          Module._suslik_pictures_loaded();
      }, function (error) {
        console.error('suslik: cannot load the pictures: ' + error.message);
      });
    },

    picturesReady: function () { return picturesReady; },

    beginArea: clipTo,

    endArea: function () { context.restore(); },

    picture: function (key, left, top, width, height) {
      const bitmap = pictures[key];
      if (bitmap)
        context.drawImage(bitmap, 0, 0, width, height, left, top, width, height);
    },

    shape: function (left, top, width, height, pen, brush) {
      context.fillStyle = cssColor(brush);
      context.fillRect(left, top, width, height);
      context.fillStyle = cssColor(pen);
      context.fillRect(left, top, width, 1);
      context.fillRect(left, top + height - 1, width, 1);
      context.fillRect(left, top, 1, height);
      context.fillRect(left + width - 1, top, 1, height);
    },

    label: function (left, top, width, height, text, background) {
      clipTo(left, top, width, height, background);
      context.fillStyle = '#000000';
      context.fillText(text, left, top);
      context.restore();
    },

    textWidth: function (text) { return Math.round(measurer.measureText(text).width); },

    framePainted: function () {
      if (!firstFrame)
        return;
      firstFrame = false;
      // The frame just painted is on the screen at the next one.
      requestAnimationFrame(function () {
        performance.mark('suslik-first-frame');
        document.documentElement.dataset.painted = 'true';
      });
    },

    // exit1: the game is over and released; the page says so.
    gameEnded: function () {
      running = false;
      closeMenu();
      page.hidden = true;
      ended.hidden = false;
      document.documentElement.dataset.ended = 'true';
    },

    // Reads a property of the running scene ("Image1", "Left"); empty when
    // unknown or once the game has ended.
    probe: function (name, property) {
      return UTF8ToString(Module.ccall('suslik_probe', 'number', ['string', 'string'], [name, property]));
    },

    scale: function () { return scale; },

    // For tests only: a script-driver script that the game runs on a
    // virtual clock before play, given as ?script=TEXT; none by default.
    scriptParameter: function () { return new URLSearchParams(location.search).get('script') || ''; },
  };
})();

// The button that starts a new game once this one has ended.
document.getElementById('new-game').addEventListener('click', function () { location.reload(); });
