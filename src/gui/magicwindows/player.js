// Runs in every page of the animation player before the page's own scripts, followed by the
// Flash player (Ruffle). The page itself is the fixed template the player window writes.
(function () {
  'use strict';
  var SCHEME = 'luckydraw:';
  var ORIGIN = 'luckydraw://app/';

  // fetch() cannot reach a custom scheme in this browser, XMLHttpRequest can: the player's own
  // files and the movies are fetched through it.
  var nativeFetch = window.fetch.bind(window);
  window.fetch = function (input, init) {
    var url;
    try {
      url = new URL(input instanceof Request ? input.url : String(input), document.baseURI);
    } catch (e) {
      return nativeFetch(input, init);
    }
    if (url.protocol !== SCHEME)
      return nativeFetch(input, init);
    return new Promise(function (resolve, reject) {
      var xhr = new XMLHttpRequest();
      xhr.open('GET', url.href);
      xhr.responseType = 'arraybuffer';
      xhr.onload = function () {
        var headers = new Headers();
        var type = xhr.getResponseHeader('Content-Type');
        if (type)
          headers.set('Content-Type', type);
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
  // Chinese characters alike); the browser reaches it through the program's scheme. This runs
  // before the Flash player looks at the page.
  function rewriteMoviePaths() {
    var params = document.querySelectorAll('object > param');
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
      rewriteMoviePaths();
  });

  // The Flash player hands a movie's FSCommand to a callback instead of the page's
  // <id>_DoFSCommand. Forward it, a moment later: the page's handler may remove the player,
  // which must not happen inside the player's own call.
  function connectCommands() {
    var players = document.querySelectorAll('ruffle-object, ruffle-embed');
    for (var i = 0; i < players.length; ++i) {
      var el = players[i];
      if (el.dataset.commandsConnected)
        continue;
      el.dataset.commandsConnected = '1';
      el.onFSCommand = (function (player) {
        return function (command, args) {
          setTimeout(function () {
            var handler = window[(player.id || '') + '_DoFSCommand'];
            if (typeof handler === 'function')
              handler(String(command), String(args));
          }, 0);
          return true;
        };
      })(el);
    }
  }
  new MutationObserver(connectCommands).observe(document, { childList: true, subtree: true });

  window.RufflePlayer = window.RufflePlayer || {};
  window.RufflePlayer.config = {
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
})();
