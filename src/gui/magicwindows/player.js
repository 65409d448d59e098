// Runs in every page of the animation player before the page's own scripts, followed by the
// Flash player (Ruffle).
//
// The player keeps one page loaded, the stage, with the Flash player started. Each animation's
// page (the fixed template the player window writes as tmp.htm) is brought into the stage
// instead of being navigated to: its scripts run, its movie object is handed to the Flash
// player, and showing a movie only loads the movie. The stage tells the program what happens
// through console lines starting with "luckydraw:": "ready" once the Flash player has started,
// "first-frame N" when the movie of show N has drawn its first frame, "failed N reason" when
// the Flash player cannot show it.
(function () {
  'use strict';
  var SCHEME = 'luckydraw:';
  var ORIGIN = 'luckydraw://app/';
  var FONT_FAMILY = window.luckydrawDeviceFont;
  var FONT_URL = FONT_FAMILY ? ORIGIN + 'devicefont' : null;

  function report(what, seq, detail) {
    console.info('luckydraw:' + what + ' ' + seq + (detail ? ' ' + detail : ''));
  }

  // fetch() cannot reach a custom scheme in this browser, XMLHttpRequest can: the player's own
  // files, the font and the movies are fetched through it. The font is large and the same for
  // every movie, so it is read once.
  var nativeFetch = window.fetch.bind(window);
  var fontBytes = null;
  window.fetch = function (input, init) {
    var url;
    try {
      url = new URL(input instanceof Request ? input.url : String(input), document.baseURI);
    } catch (e) {
      return nativeFetch(input, init);
    }
    if (url.protocol !== SCHEME)
      return nativeFetch(input, init);
    if (fontBytes && url.href === FONT_URL)
      return Promise.resolve(new Response(fontBytes, { status: 200 }));
    return new Promise(function (resolve, reject) {
      var xhr = new XMLHttpRequest();
      xhr.open('GET', url.href);
      xhr.responseType = 'arraybuffer';
      xhr.onload = function () {
        var headers = new Headers();
        var type = xhr.getResponseHeader('Content-Type');
        if (type)
          headers.set('Content-Type', type);
        if (url.href === FONT_URL && xhr.response)
          fontBytes = xhr.response;
        var response = new Response(xhr.response, {
          status: xhr.status || 200, statusText: xhr.statusText || 'OK', headers: headers });
        Object.defineProperty(response, 'url', { value: url.href });
        resolve(response);
      };
      xhr.onerror = function () { reject(new TypeError('Failed to fetch ' + url.href)); };
      xhr.send();
    });
  };

  // The page names the movie by its path on disk (a drive letter, a network path, '#' or
  // Chinese characters alike); the browser reaches it through the program's scheme.
  function rewriteMoviePaths(root) {
    var params = root.querySelectorAll('object > param');
    for (var i = 0; i < params.length; ++i) {
      var p = params[i];
      if ((p.getAttribute('name') || '').toLowerCase() !== 'movie')
        continue;
      var path = p.getAttribute('value') || '';
      if (path && path.toLowerCase().indexOf(SCHEME) !== 0)
        p.setAttribute('value', ORIGIN + 'movie.swf?path=' + encodeURIComponent(path));
    }
  }
  document.addEventListener('readystatechange', function () {
    if (document.readyState === 'interactive')
      rewriteMoviePaths(document);
  });

  // The Flash player hands a movie's FSCommand to a callback instead of the page's
  // <id>_DoFSCommand. Forward it, a moment later: the page's handler may remove the player,
  // which must not happen inside the player's own call.
  function connectCommands(el) {
    if (el.dataset.commandsConnected)
      return;
    el.dataset.commandsConnected = '1';
    el.onFSCommand = function (command, args) {
      setTimeout(function () {
        var handler = window[(el.id || '') + '_DoFSCommand'];
        if (typeof handler === 'function')
          handler(String(command), String(args));
      }, 0);
      return true;
    };
  }

  var stage = { seq: 0, muted: false, held: false };
  var config;

  // The audience never sees the Flash player's own panels (errors, messages, buttons): a movie
  // it cannot show is reported instead, and the program closes the window.
  function watchPlayer(el) {
    if (el.dataset.watched)
      return;
    el.dataset.watched = '1';
    var seq = stage.seq;
    var failed = false;
    var root = el.shadowRoot;
    if (root) {
      var style = document.createElement('style');
      style.textContent = '#panic, #message-overlay, #play-button, #unmute-overlay, #splash-screen '
        + '{ display: none !important; }';
      root.appendChild(style);
      var checkPanels = function () {
        var panel = root.querySelector('#panic, #message-overlay');
        if (!panel || failed)
          return;
        failed = true;
        var text = (panel.textContent || '').replace(/\s+/g, ' ').trim().slice(0, 200);
        report('failed', seq, text || 'panic');
      };
      new MutationObserver(checkPanels).observe(root, { childList: true, subtree: true });
      checkPanels();
    }
    var mute = function () {
      if (stage.muted && typeof el.ruffle === 'function')
        el.ruffle().volume = 0;
    };
    mute();
    el.addEventListener('loadedmetadata', mute);
    // A movie loaded while the stage is held waits at its start until the stage is started.
    var heldAtLoad = stage.held;
    var loaded = false;
    var started = false;
    var begin = function () {
      if (started || failed || !loaded || stage.held || seq !== stage.seq)
        return;
      started = true;
      if (heldAtLoad && typeof el.ruffle === 'function')
        el.ruffle().resume();
      // The movie plays from now on; two animation frames later its first frame is on screen.
      requestAnimationFrame(function () {
        requestAnimationFrame(function () {
          if (!failed)
            report('first-frame', seq);
        });
      });
    };
    el.luckydrawBegin = begin;
    var onLoaded = function () {
      mute();
      loaded = true;
      begin();
    };
    el.addEventListener('loadeddata', onLoaded);
    if (el.readyState === 2)
      onLoaded();
  }

  new MutationObserver(function () {
    var players = document.querySelectorAll('ruffle-object, ruffle-embed');
    for (var i = 0; i < players.length; ++i) {
      connectCommands(players[i]);
      watchPlayer(players[i]);
    }
  }).observe(document, { childList: true, subtree: true });

  function clearBody() {
    if (document.body)
      document.body.textContent = '';
  }

  // Brings the page tmp.htm into the stage: its scripts run as the browser would run them when
  // loading the page (the JavaScript ones, not the VBScript one), the rest is copied over.
  stage.show = function (seq, muted, held) {
    stage.seq = seq;
    stage.muted = !!muted;
    stage.held = !!held;
    config.autoplay = stage.held ? 'off' : 'on';
    clearBody();
    var xhr = new XMLHttpRequest();
    xhr.open('GET', ORIGIN + 'tmp.htm?show=' + seq);
    xhr.responseType = 'document';
    xhr.onload = function () {
      if (seq !== stage.seq)
        return;
      var page = xhr.response;
      if (!page || !page.body) {
        report('failed', seq, 'tmp.htm');
        return;
      }
      rewriteMoviePaths(page);
      var nodes = Array.prototype.slice.call(page.body.childNodes);
      for (var i = 0; i < nodes.length; ++i) {
        var node = nodes[i];
        if (node.nodeName === 'SCRIPT') {
          var script = document.createElement('script');
          for (var a = 0; a < node.attributes.length; ++a)
            script.setAttribute(node.attributes[a].name, node.attributes[a].value);
          script.text = node.text;
          document.body.appendChild(script);
        } else {
          document.body.appendChild(document.importNode(node, true));
        }
      }
    };
    xhr.onerror = function () {
      if (seq === stage.seq)
        report('failed', seq, 'tmp.htm');
    };
    xhr.send();
  };

  stage.start = function (seq) {
    if (seq !== stage.seq)
      return;
    stage.held = false;
    config.autoplay = 'on';
    var players = document.querySelectorAll('ruffle-object, ruffle-embed');
    for (var i = 0; i < players.length; ++i) {
      if (typeof players[i].luckydrawBegin === 'function')
        players[i].luckydrawBegin();
    }
  };

  // Empties the stage; once the empty stage is on screen it says so, so that the window hides
  // only then and never shows an old frame when it shows again.
  stage.clear = function (seq) {
    stage.seq = seq;
    stage.muted = false;
    stage.held = false;
    config.autoplay = 'on';
    clearBody();
    requestAnimationFrame(function () {
      requestAnimationFrame(function () {
        report('cleared', seq);
      });
    });
  };

  // A movie of one empty frame, 1 × 1 pixel: loading it starts the Flash player (its code
  // compiled, its renderer and fonts set up) before any animation is asked for.
  var EMPTY_MOVIE = [70, 87, 83, 10, 26, 0, 0, 0, 48, 10, 0, 160, 0, 24, 1, 0, 68, 17, 0, 0, 0, 0, 64, 0, 0, 0];

  stage.warmUp = function () {
    var flash = window.RufflePlayer;
    if (!flash || typeof flash.newest !== 'function' || !flash.newest()) {
      report('ready', 0, 'no-player');
      return;
    }
    var holder = document.createElement('div');
    holder.style.cssText = 'position:absolute;left:0;top:0;width:1px;height:1px;overflow:hidden;opacity:0';
    document.documentElement.appendChild(holder);
    var player = flash.newest().createPlayer();
    holder.appendChild(player);
    var finished = false;
    var finish = function () {
      if (finished)
        return;
      finished = true;
      holder.remove();
      report('ready', 0);
    };
    player.addEventListener('loadeddata', finish);
    setTimeout(finish, 15000);
    Promise.resolve(player.ruffle().load({ data: new Uint8Array(EMPTY_MOVIE).buffer })).catch(finish);
  };

  if (location.href === ORIGIN + 'stage.htm') {
    window.luckydrawStage = stage;
    document.addEventListener('DOMContentLoaded', stage.warmUp);
  }

  config = {
    publicPath: ORIGIN + 'ruffle/',
    autoplay: 'on',
    splashScreen: false,
    unmuteOverlay: 'hidden',
    contextMenu: 'off',
    menu: false,
    letterbox: 'off',
    openUrlMode: 'deny',
    warnOnUnsupportedContent: false,
    showSwfDownload: false,
    wmode: 'transparent',
    logLevel: 'error'
  };
  // Texts that movies draw with the player's own fonts need a font with Chinese characters.
  if (FONT_URL) {
    config.fontSources = [FONT_URL];
    config.defaultFonts = {
      sans: [FONT_FAMILY], serif: [FONT_FAMILY], typewriter: [FONT_FAMILY],
      japaneseGothic: [FONT_FAMILY], japaneseGothicMono: [FONT_FAMILY], japaneseMincho: [FONT_FAMILY]
    };
  }
  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = config;
})();
