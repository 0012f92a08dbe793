// The floor of the first frame: the game's page, its window sized as the
// game sizes it, an empty canvas, no game.
(function () {
  const page = document.getElementById('window');
  const canvas = document.getElementById('client');
  page.style.width = '708px';
  page.style.height = '608px';
  document.getElementById('caption').textContent = 'Form1';
  canvas.style.width = '704px';
  canvas.style.height = '562px';
  canvas.width = 704;
  canvas.height = 562;
  canvas.getContext('2d', { alpha: false });
  document.getElementById('notice').hidden = true;
  // The panel beside it shown, as the game's first fit shows it.
  document.documentElement.dataset.fit = 'whole';
  requestAnimationFrame(function () {
    requestAnimationFrame(function () {
      performance.mark('suslik-first-frame');
      document.documentElement.dataset.painted = 'true';
    });
  });
})();
