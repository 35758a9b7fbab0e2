#include "modern/writers/page_assets.h"

namespace wadroll {
namespace {

constexpr std::string_view kStyle = R"css(
:root{--bg:#fdfdfb;--fg:#1c1c1c;--muted:#5b5b5b;--line:#d8d8d0;--card:#fff;--accent:#8a2b0d;--mark:#ece6d8}
@media (prefers-color-scheme:dark){:root{--bg:#17181a;--fg:#e6e3dc;--muted:#a5a29a;--line:#3a3b3e;--card:#1f2023;--accent:#f0a070;--mark:#33322e}}
*{box-sizing:border-box}
html{-webkit-text-size-adjust:100%}
body{margin:0;background:var(--bg);color:var(--fg);font:16px/1.45 system-ui,sans-serif}
a{color:var(--accent)}
header{position:sticky;top:0;z-index:1;background:var(--bg);border-bottom:1px solid var(--line);padding:.5rem 1rem}
header h1{font-size:1.25rem;margin:0 0 .3rem}
.bar{display:flex;flex-wrap:wrap;gap:.4rem .6rem;align-items:center}
.bar input[type=search]{flex:1 1 14rem;min-width:0;font:inherit;padding:.3rem .5rem}
.bar select,.bar button{font:inherit;padding:.25rem .4rem}
.sort{display:flex;flex-wrap:wrap;gap:.3rem;align-items:center}
.sort button[aria-pressed=true]{font-weight:bold;outline:2px solid var(--accent)}
#count{color:var(--muted);font-size:.9rem}
details.legend{font-size:.85rem;color:var(--muted)}
details.legend summary{cursor:pointer}
main{max-width:72rem;margin:0 auto;padding:.5rem 1rem}
article{background:var(--card);border:1px solid var(--line);border-radius:6px;padding:.6rem .9rem;margin:.6rem 0;content-visibility:auto;contain-intrinsic-size:auto 14rem;overflow-wrap:anywhere}
article h2{font-size:1.15rem;margin:0}
.by{margin:.1rem 0 .3rem;color:var(--muted)}
dl.facts{display:grid;grid-template-columns:max-content minmax(0,1fr);gap:0 .8rem;margin:.2rem 0}
dl.facts dt{color:var(--muted)}
dl.facts dd{margin:0;white-space:pre-line}
.marks{margin:.3rem 0}
.mk{display:inline-block;background:var(--mark);border-radius:3px;padding:0 .35rem;margin:0 .25rem .2rem 0;font-size:.8rem;font-weight:600}
.desc{white-space:pre-line;margin:.4rem 0}
pre.desc{white-space:pre-wrap;font:.85rem/1.3 ui-monospace,Menlo,Consolas,monospace;overflow-x:auto;max-width:100%}
details.more summary{cursor:pointer;color:var(--muted)}
.links{margin:.3rem 0 0;font-size:.9rem}
footer{max-width:72rem;margin:0 auto;padding:1rem;color:var(--muted)}
@media (max-width:40rem){body{font-size:15px}header{padding:.35rem .6rem}header h1{font-size:1.05rem;margin:0 0 .2rem}.bar{gap:.3rem .4rem}.bar select{flex:1 1 40%;min-width:0}.sort button{padding:.15rem .35rem}main{padding:.3rem .6rem}dl.facts{grid-template-columns:minmax(0,1fr)}dl.facts dd{margin-left:.8rem}pre.desc{font-size:.75rem}}
@media print{:root{--bg:#fff;--fg:#000;--muted:#444;--line:#999;--card:#fff;--accent:#000;--mark:#e8e8e8}
header{position:static;border:0}.bar,details.legend,details.more{display:none}
article{break-inside:avoid;border:0;border-top:1px solid #999;border-radius:0;content-visibility:visible}}
)css";

// Written so that it holds no "</" (which would end the inline script) and reads every field
// only as text: records come from JSON.parse and reach the document through textContent and
// href, never through markup.
constexpr std::string_view kScript = R"js(
(function () {
  'use strict';
  var holder = document.getElementById('records');
  var nodes = holder.querySelectorAll('script[type="application/json"]');
  var all = new Array(nodes.length);
  var opens = ['<p class="desc" dir="auto">', '<pre class="desc" dir="auto">'];
  function unescaped(s) {
    return s.replace(/&lt;/g, '<').replace(/&gt;/g, '>').replace(/&amp;/g, '&');
  }
  for (var i = 0; i < nodes.length; i++) {
    var rec = JSON.parse(nodes[i].textContent);
    rec.i = i;
    if (rec.x) rec.n = nodes[i].nextElementSibling;
    all[i] = rec;
  }
  // Taken out of the document at once; a record's article stays with it until it is prepared.
  holder.remove();
  var keys = JSON.parse(document.getElementById('page-keys').textContent);
  var marks = keys.marks;
  function folded(s) {
    return s.normalize('NFD').replace(/[\u0300-\u036f]/g, '').toLowerCase();
  }
  // A record's description (read from its article) and its search key: its words with case
  // and accents folded. Made for every record in slices after the first frame, so that the
  // page opens before they are all done, and at once for any record drawn or searched first.
  function prepare(r) {
    if (r.s !== undefined) return;
    if (r.n) {
      var article = r.n.textContent;
      var open = opens[r.pre ? 1 : 0];
      var at = article.indexOf(open) + open.length;
      r.x = unescaped(article.slice(at, article.indexOf('<' + '/', at)));
      r.n = null;
    }
    r.s = folded([r.t || '', r.a || '', r.f || '', r.p || '', r.x || ''].join('\n'));
  }
  var prepared = 0;
  function prepareUpTo(n) {
    for (; prepared < n; prepared++) prepare(all[prepared]);
  }
  function prepareSlice() {
    prepareUpTo(Math.min(all.length, prepared + 1000));
    if (prepared < all.length) setTimeout(prepareSlice, 0);
  }
  requestAnimationFrame(function () { setTimeout(prepareSlice, 0); });
  var list = document.getElementById('list');
  var form = document.getElementById('find');
  var q = document.getElementById('q');
  var game = document.getElementById('game');
  var mode = document.getElementById('mode');
  var count = document.getElementById('count');
  var sortButtons = form.querySelectorAll('.sort button');
  var groups = {};
  all.forEach(function (r) { if (r.g) groups[r.g] = (groups[r.g] || 0) + 1; });
  Object.keys(groups).sort().forEach(function (g) {
    var o = document.createElement('option');
    o.value = g;
    o.textContent = g + ' (' + groups[g] + ')';
    game.appendChild(o);
  });
  marks.forEach(function (m) {
    if (!m.mode) return;
    var o = document.createElement('option');
    o.value = m.code;
    o.textContent = m.legend;
    mode.appendChild(o);
  });
  form.hidden = false;
  document.documentElement.classList.add('scripted');

  // Each sort field's order, made once from folded keys: the records that have the field
  // first, in order, then those without it, which stay last when the order is reversed.
  var sortKeys = {};
  function keyOf(field, r) {
    if (field === 'date') return r.dk || null;
    var v = field === 'title' ? (r.t || r.f || r.p) : field === 'author' ? r.a : r.p;
    return v ? folded(v) : null;
  }
  function order(field) {
    if (!sortKeys[field]) {
      var keyed = [];
      var missing = [];
      all.forEach(function (r) {
        var k = keyOf(field, r);
        if (k === null) missing.push(r.i); else keyed.push([k, r.i]);
      });
      keyed.sort(function (a, b) { return a[0] < b[0] ? -1 : a[0] > b[0] ? 1 : a[1] - b[1]; });
      sortKeys[field] = {ids: keyed.map(function (k) { return k[1]; }).concat(missing),
                         known: keyed.length};
    }
    return sortKeys[field];
  }

  var shown = [];
  var drawn = 0;
  var PAGE = 40;
  function el(tag, cls, text) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }
  function bdi(text) { return el('bdi', '', text); }
  function card(r) {
    prepare(r);
    var a = el('article');
    var h = el('h2');
    h.appendChild(bdi(r.t || r.f || r.p));
    a.appendChild(h);
    if (r.a || r.d) {
      var by = el('p', 'by');
      if (r.a) by.appendChild(bdi(r.a));
      if (r.a && r.d) by.appendChild(document.createTextNode(' \u00b7 '));
      if (r.d) by.appendChild(bdi(r.d));
      a.appendChild(by);
    }
    if (r.facts) {
      var dl = el('dl', 'facts');
      r.facts.forEach(function (f) {
        dl.appendChild(el('dt', '', f[0]));
        var dd = el('dd');
        dd.appendChild(bdi(f[1]));
        dl.appendChild(dd);
      });
      a.appendChild(dl);
    }
    if (r.k) {
      var p = el('p', 'marks');
      r.k.forEach(function (c) {
        var m = marks.find(function (x) { return x.code === c; });
        var s = el('span', 'mk', c);
        s.title = m ? m.legend : c;
        p.appendChild(s);
      });
      a.appendChild(p);
    }
    if (r.x) {
      var d = el(r.pre ? 'pre' : 'p', 'desc');
      d.dir = 'auto';
      d.textContent = r.x;
      a.appendChild(d);
    }
    if (r.more) {
      var det = el('details', 'more');
      det.appendChild(el('summary', '', 'More fields'));
      var more = el('dl', 'facts');
      r.more.forEach(function (f) {
        more.appendChild(el('dt', '', keys.labels[f[0]]));
        var dd = el('dd');
        dd.appendChild(bdi(f[1]));
        more.appendChild(dd);
      });
      det.appendChild(more);
      a.appendChild(det);
    }
    var links = el('p', 'links');
    var link = el('a', '', 'description file');
    link.href = r.h;
    links.appendChild(link);
    if (r.ar) {
      links.appendChild(document.createTextNode(' \u00b7 '));
      var ar = el('a', '', 'archive');
      ar.href = r.ar;
      links.appendChild(ar);
    }
    if (r.wd) {
      links.appendChild(document.createTextNode(' \u00b7 '));
      var wd = el('a', '', 'WAD');
      wd.href = r.wd;
      links.appendChild(wd);
    }
    links.appendChild(document.createTextNode(' '));
    links.appendChild(bdi(r.p));
    a.appendChild(links);
    return a;
  }
  function drawMore(n) {
    var f = document.createDocumentFragment();
    var end = Math.min(shown.length, drawn + n);
    for (; drawn < end; drawn++) f.appendChild(card(all[shown[drawn]]));
    list.insertBefore(f, sentinel);
  }
  var sentinel = el('div');
  sentinel.style.height = '1px';
  list.appendChild(sentinel);
  if ('IntersectionObserver' in window) {
    new IntersectionObserver(function (entries) {
      if (entries[0].isIntersecting && drawn < shown.length) drawMore(PAGE);
    }, {rootMargin: '1500px'}).observe(sentinel);
  }
  window.addEventListener('scroll', function () {
    if (drawn < shown.length && window.innerHeight + window.scrollY > document.body.offsetHeight - 2000) drawMore(PAGE);
  }, {passive: true});
  window.addEventListener('beforeprint', function () { drawMore(shown.length); });

  var state = {q: '', game: '', mode: '', sort: ''};
  function readHash() {
    var params = new URLSearchParams(location.hash.slice(1));
    state.q = params.get('q') || '';
    state.game = params.get('game') || '';
    state.mode = params.get('mode') || '';
    state.sort = params.get('sort') || '';
    q.value = state.q;
    game.value = state.game;
    mode.value = state.mode;
  }
  function writeHash() {
    var params = new URLSearchParams();
    ['q', 'game', 'mode', 'sort'].forEach(function (k) { if (state[k]) params.set(k, state[k]); });
    var s = params.toString().replace(/\+/g, '%20');
    history.replaceState(null, '', s ? '#' + s : location.pathname + location.search);
  }
  function apply() {
    var words = folded(state.q).split(/\s+/).filter(Boolean);
    if (words.length) prepareUpTo(all.length);
    var desc = state.sort.charAt(0) === '-';
    var field = desc ? state.sort.slice(1) : state.sort;
    var sorted = field === 'title' || field === 'author' || field === 'date' || field === 'path'
      ? order(field) : null;
    shown = [];
    var n = all.length;
    for (var k = 0; k < n; k++) {
      var at = k;
      if (sorted) at = sorted.ids[desc && k < sorted.known ? sorted.known - 1 - k : k];
      var r = all[at];
      if (state.game && r.g !== state.game) continue;
      if (state.mode && !(r.k && r.k.indexOf(state.mode) >= 0)) continue;
      var ok = true;
      for (var w = 0; w < words.length; w++) {
        if (r.s.indexOf(words[w]) < 0) { ok = false; break; }
      }
      if (ok) shown.push(r.i);
    }
    sortButtons.forEach(function (b) {
      var f = b.getAttribute('data-sort');
      b.setAttribute('aria-pressed', String(f === field));
      b.textContent = b.getAttribute('data-label') + (f === field ? (desc ? ' \u2191' : ' \u2193') : '');
    });
    count.textContent = shown.length === all.length
      ? all.length + (all.length === 1 ? ' add-on' : ' add-ons')
      : shown.length + ' of ' + all.length + ' add-ons';
    while (list.firstChild !== sentinel) list.removeChild(list.firstChild);
    drawn = 0;
    drawMore(PAGE);
  }
  q.addEventListener('input', function () { state.q = q.value; writeHash(); apply(); });
  game.addEventListener('change', function () { state.game = game.value; writeHash(); apply(); });
  mode.addEventListener('change', function () { state.mode = mode.value; writeHash(); apply(); });
  sortButtons.forEach(function (b) {
    b.addEventListener('click', function () {
      var f = b.getAttribute('data-sort');
      state.sort = state.sort === f ? '-' + f : state.sort === '-' + f ? '' : f;
      writeHash();
      apply();
    });
  });
  window.addEventListener('hashchange', function () { readHash(); apply(); });
  readHash();
  apply();
})();
)js";

}  // namespace

std::string_view pageStyle() {
  return kStyle;
}

std::string_view pageScript() {
  return kScript;
}

}  // namespace wadroll
