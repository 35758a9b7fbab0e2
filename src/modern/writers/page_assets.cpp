/*
 * Holds a web page's stylesheet and script as constant text, handed out whole by pageStyle and
 * pageScript. The script parses the records that the page carries as JSON blocks, removes their
 * holder and keeps them in one array. From then on one shared state (search, game, mode, sort,
 * page, id) drives the page: a control or the address's hash changes it, commit writes it to the
 * hash, and apply filters, sorts and draws at most 50 rows. The two texts share class names and
 * ids, so a name changed in one must be changed in the other.
 */
#include "modern/writers/page_assets.h"

namespace wadroll {
namespace {

// Colours are variables set in :root; the dark and print blocks replace them, and print comes last
// so that it wins over dark at equal weight. [hidden] is doubled to outweigh a single class:
// otherwise the display:flex of .pager would show a pager the script has hidden. The seven grid
// columns of .row match the order in which the script's row() appends its children, so a column is
// added or moved in both. The .card rule must stay after .row>*, which has the same weight, or an
// open card would keep nowrap and hidden overflow.
constexpr std::string_view kStyle = R"css(
:root{--bg:#fdfdfb;--fg:#1c1c1c;--muted:#5b5b5b;--line:#d8d8d0;--card:#fff;--accent:#8a2b0d;--mark:#ece6d8;--open:#f4f0e6}
@media (prefers-color-scheme:dark){:root{--bg:#17181a;--fg:#e6e3dc;--muted:#a5a29a;--line:#3a3b3e;--card:#1f2023;--accent:#f0a070;--mark:#33322e;--open:#222326}}
*{box-sizing:border-box}
[hidden][hidden]{display:none}
html{-webkit-text-size-adjust:100%}
body{margin:0;background:var(--bg);color:var(--fg);font:16px/1.45 system-ui,sans-serif}
a{color:var(--accent)}
:focus-visible{outline:2px solid var(--accent);outline-offset:1px}
header{position:sticky;top:0;z-index:1;background:var(--bg);border-bottom:1px solid var(--line);padding:.45rem 1rem}
header h1{font-size:1.2rem;margin:0 0 .3rem;overflow-wrap:anywhere}
.bar{display:flex;flex-wrap:wrap;gap:.4rem .6rem;align-items:center}
.bar input[type=search]{flex:1 1 14rem;min-width:0;font:inherit;padding:.3rem .5rem}
.bar input::placeholder{color:var(--muted);opacity:1}
.bar select,.pager button,.none button{font:inherit;padding:.25rem .4rem}
details.legend{font-size:.85rem;color:var(--muted)}
details.legend summary{cursor:pointer}
main{max-width:80rem;margin:0 auto;padding:.3rem 1rem}
.pager{display:flex;flex-wrap:wrap;gap:.3rem;align-items:center;margin:.3rem 0;color:var(--muted)}
.pager .at{margin:0 .4rem}
#inforce{display:none}
.row{display:grid;grid-template-columns:minmax(0,3fr) minmax(0,2fr) 7rem minmax(0,1fr) minmax(0,1.3fr) 10.5rem 4.5rem;gap:0 .7rem;align-items:baseline;padding:.18rem .4rem;border-bottom:1px solid var(--line)}
.row>*,.row>*>bdi,.row h2 bdi{min-width:0;overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
.row>*>bdi,.row h2 bdi{display:block}
.row.head{color:var(--muted);font-size:.85rem;border-bottom-width:2px}
.row h2{font-size:1rem;margin:0;font-weight:600}
.row h2 button{display:block;width:100%;background:none;border:0;padding:0;margin:0;font:inherit;color:inherit;text-align:start;cursor:pointer;overflow:hidden;text-overflow:ellipsis;white-space:nowrap}
.row h2 button:hover{text-decoration:underline}
.row .by,.row .dt,.row .gm,.row .mp,.row .sz{color:var(--muted);font-size:.92rem}
.row .sz{text-align:end}
.row.open{background:var(--open)}
.mk{display:inline-block;background:var(--mark);border-radius:3px;padding:0 .3rem;margin:0 .2rem 0 0;font-size:.78rem;font-weight:600;text-decoration:none;color:var(--fg)}
.card{grid-column:1/-1;white-space:normal;overflow:visible;overflow-wrap:anywhere;padding:.3rem .2rem .7rem;cursor:auto}
.card h3{font-size:1.15rem;margin:.1rem 0 .3rem}
dl.facts{display:grid;grid-template-columns:max-content minmax(0,1fr);gap:0 .8rem;margin:.2rem 0}
dl.facts dt{color:var(--muted)}
dl.facts dd{margin:0;white-space:pre-line}
.desc{margin:.5rem 0;max-width:50rem}
.desc p{margin:0 0 .5rem}
.desc .list{white-space:pre-line}
.desc pre{font:.85rem/1.3 ui-monospace,Menlo,Consolas,monospace;overflow-x:auto;white-space:pre;margin:0 0 .5rem;max-width:100%}
.links{margin:.3rem 0 0;font-size:.9rem}
.none{padding:1rem .4rem}
.note{color:var(--muted)}
footer{max-width:80rem;margin:0 auto;padding:1rem;color:var(--muted)}
@media (max-width:40rem){body{font-size:15px}header{position:static;padding:.35rem .6rem}header h1{font-size:1.05rem;margin:0 0 .2rem}.bar{gap:.3rem .4rem}.bar input[type=search]{flex-basis:100%}.bar select{flex:1 1 30%;min-width:0}.pager .w{display:none}.pager{font-size:.9rem}main{padding:.2rem .6rem}
.row{display:flex;flex-wrap:wrap;gap:0 .5rem;padding:.25rem .2rem}.row.head{display:none}.row h2{flex:1 0 100%}.row>span{max-width:100%;font-size:.82rem}.row .mp{display:none}.row .sz{margin-left:auto}
.card{flex:1 0 100%;max-width:100%}dl.facts{grid-template-columns:minmax(0,1fr)}dl.facts dd{margin-left:.8rem}.desc pre{font-size:.75rem}}
@media print{:root{--bg:#fff;--fg:#000;--muted:#444;--line:#999;--card:#fff;--accent:#000;--mark:#e8e8e8;--open:#fff}
header{position:static;border:0}.bar,details.legend,.pager button{display:none}#inforce{display:block}
.row{break-inside:avoid}}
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
  for (var i = 0; i < nodes.length; i++) {
    var rec = JSON.parse(nodes[i].textContent);
    rec.i = i;
    all[i] = rec;
  }
  holder.remove();
  var keys = JSON.parse(document.getElementById('page-keys').textContent);
  var marks = keys.marks;
  var legends = {};
  marks.forEach(function (m) { legends[m.code] = m.legend; });
  var PAGE = 50;
  function thousands(n) { return String(n).replace(/\B(?=(\d{3})+(?!\d))/g, ','); }
  // Case and accents folded, the letters that do not come apart under NFD spelled out, every
  // run of blanks one space: "D\u00e6mon  Keep" and "daemon keep" read alike.
  var spelled = {'\u00e6': 'ae', '\u0153': 'oe', '\u00df': 'ss', '\u00f8': 'o', '\u0111': 'd',
                 '\u00f0': 'd', '\u0142': 'l', '\u00fe': 'th', '\u0131': 'i'};
  function folded(s) {
    s = s.toLowerCase();
    // Most text is ASCII, which has nothing to fold but its blanks.
    if (/[^\x00-\x7f]/.test(s)) {
      s = s.normalize('NFD').replace(/[\u0300-\u036f]/g, '')
        .replace(/[\u00e6\u0153\u00df\u00f8\u0111\u00f0\u0142\u00fe\u0131]/g, function (c) { return spelled[c]; });
    }
    return s.replace(/\s+/g, ' ');
  }
  function textOf(x) { return typeof x === 'string' ? x : x[1]; }
  // Every field a record has, folded once into its search key: made for every record in
  // slices after the first frame, and at once for all when a search comes first.
  function prepare(r) {
    if (r.s !== undefined) return;
    var parts = [r.t, r.a, r.f, r.d, r.p, r.g, r.rg, r.m];
    (r.facts || []).forEach(function (f) { parts.push(f[1]); });
    (r.more || []).forEach(function (f) { parts.push(f[1]); });
    (r.x || []).forEach(function (b) { parts.push(textOf(b)); });
    (r.k || []).forEach(function (c) { parts.push(legends[c]); });
    r.s = folded(parts.filter(Boolean).join('\n'));
  }
  var prepared = 0;
  function prepareUpTo(n) {
    for (; prepared < n; prepared++) prepare(all[prepared]);
  }
  function prepareSlice() {
    prepareUpTo(Math.min(all.length, prepared + 2000));
    if (prepared < all.length) setTimeout(prepareSlice, 0);
  }
  requestAnimationFrame(function () { setTimeout(prepareSlice, 0); });

  var list = document.getElementById('list');
  var form = document.getElementById('find');
  var q = document.getElementById('q');
  var game = document.getElementById('game');
  var mode = document.getElementById('mode');
  var sortSelect = document.getElementById('sort');
  var header = document.querySelector('header');
  var gameOptions = {};
  var groupNames = [];
  all.forEach(function (r) { if (r.g && !gameOptions[r.g]) { gameOptions[r.g] = 1; groupNames.push(r.g); } });
  groupNames.sort().forEach(function (g) {
    var o = document.createElement('option');
    o.value = g;
    game.appendChild(o);
    gameOptions[g] = o;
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

  function el(tag, cls, text) {
    var e = document.createElement(tag);
    if (cls) e.className = cls;
    if (text !== undefined) e.textContent = text;
    return e;
  }
  function bdi(text) { return el('bdi', '', text); }
  function pager(where) {
    var nav = el('nav', 'pager');
    nav.setAttribute('aria-label', 'Pages, ' + where);
    var buttons = {};
    // On a phone only the arrows show; the names stay for a screen reader.
    [['first', '\u00ab', ' First'], ['prev', '\u2039', ' Previous'], ['at'],
     ['next', '\u203a', 'Next '], ['last', '\u00bb', 'Last ']].forEach(function (b) {
      if (b[0] === 'at') { buttons.at = el('span', 'at'); nav.appendChild(buttons.at); return; }
      var button = el('button');
      var arrow = el('span', '', b[1]);
      arrow.setAttribute('aria-hidden', 'true');
      var word = el('span', 'w', b[2]);
      if (b[0] === 'next' || b[0] === 'last') { button.appendChild(word); button.appendChild(arrow); }
      else { button.appendChild(arrow); button.appendChild(word); }
      button.setAttribute('aria-label', b[2].trim() + ' page');
      button.type = 'button';
      button.setAttribute('data-page', b[0]);
      nav.appendChild(button);
      buttons[b[0]] = button;
    });
    return {nav: nav, buttons: buttons};
  }
  var inforce = el('p');
  inforce.id = 'inforce';
  var top = pager('top');
  top.buttons.at.id = 'count';
  top.buttons.at.setAttribute('aria-live', 'polite');
  var bottom = pager('bottom');
  list.parentNode.insertBefore(inforce, list.previousElementSibling);
  list.parentNode.insertBefore(top.nav, list.previousElementSibling);
  list.parentNode.insertBefore(bottom.nav, list.nextSibling);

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

  function card(r) {
    var c = el('div', 'card');
    var h = el('h3');
    h.appendChild(bdi(r.t || r.f || r.p));
    c.appendChild(h);
    var dl = el('dl', 'facts');
    function fact(label, value) {
      dl.appendChild(el('dt', '', label));
      var dd = el('dd');
      dd.appendChild(bdi(value));
      dl.appendChild(dd);
    }
    if (r.a) fact('Author', r.a);
    if (r.d) fact('Released', r.d);
    (r.facts || []).forEach(function (f) { fact(f[0], f[1]); });
    if (r.k) fact('Marks', r.k.map(function (m) { return legends[m] || m; }).join(', '));
    if (r.x) {
      var d = el('div', 'desc');
      d.dir = 'auto';
      r.x.forEach(function (b) {
        if (typeof b === 'string') d.appendChild(el('p', '', b));
        else if (b[0] === 1) d.appendChild(el('p', 'list', b[1]));
        else {
          var pre = el('pre', '', b[1]);
          pre.tabIndex = 0;
          pre.setAttribute('aria-label', 'Art, scrolls sideways');
          d.appendChild(pre);
        }
      });
      c.appendChild(d);
    }
    var more = el('dl', 'facts');
    dl.className = 'facts';
    c.insertBefore(dl, c.children[1] || null);
    if (r.more) {
      r.more.forEach(function (f) {
        more.appendChild(el('dt', '', keys.labels[f[0]]));
        var dd = el('dd');
        dd.appendChild(bdi(f[1]));
        more.appendChild(dd);
      });
      c.appendChild(more);
    }
    var links = el('p', 'links');
    function link(text, href) {
      if (links.firstChild) links.appendChild(document.createTextNode(' \u00b7 '));
      var a = el('a', '', text);
      a.href = href;
      links.appendChild(a);
    }
    link('description file', r.h);
    if (r.ar && r.ar !== r.h) link('archive', r.ar);
    if (r.wd) link('WAD', r.wd);
    link('link to this add-on', '#id=' + encodeURIComponent(r.p));
    links.appendChild(document.createTextNode(' '));
    links.appendChild(bdi(r.p));
    c.appendChild(links);
    return c;
  }
  function span(cls, text) {
    var s = el('span', cls);
    if (text) s.appendChild(bdi(text));
    return s;
  }
  function row(r) {
    var a = el('article', 'row');
    var h = el('h2');
    var b = el('button');
    b.type = 'button';
    b.setAttribute('aria-expanded', 'false');
    b.appendChild(bdi(r.t || r.f || r.p));
    h.appendChild(b);
    a.appendChild(h);
    a.appendChild(span('by', r.a));
    a.appendChild(span('dt', r.d));
    a.appendChild(span('gm', r.g || r.rg));
    a.appendChild(span('mp', r.m));
    var mk = el('span', 'mks');
    (r.k || []).forEach(function (c) {
      var m = el('abbr', 'mk', c);
      m.title = legends[c] || c;
      mk.appendChild(m);
    });
    a.appendChild(mk);
    a.appendChild(span('sz', r.z));
    a.r = r;
    return a;
  }
  function toggle(a, open) {
    var b = a.querySelector('h2 button');
    var isOpen = b.getAttribute('aria-expanded') === 'true';
    if (open === isOpen) return;
    b.setAttribute('aria-expanded', String(open));
    a.classList.toggle('open', open);
    if (open) a.appendChild(card(a.r));
    else a.removeChild(a.querySelector('.card'));
  }
  list.addEventListener('click', function (e) {
    var a = e.target.closest('article.row');
    if (!a || e.target.closest('.card') && !e.target.closest('h2')) return;
    if (e.target.closest('a')) return;
    toggle(a, a.querySelector('h2 button').getAttribute('aria-expanded') !== 'true');
  });

  var state = {q: '', game: '', mode: '', sort: '', page: 1, id: ''};
  var FIELDS = ['q', 'game', 'mode', 'sort', 'page', 'id'];
  function readHash() {
    var params = new URLSearchParams(location.hash.slice(1));
    FIELDS.forEach(function (k) { state[k] = params.get(k) || ''; });
    state.page = Math.max(1, parseInt(state.page, 10) || 1);
    q.value = state.q;
    game.value = state.game;
    mode.value = state.mode;
    sortSelect.value = state.sort;
    if (sortSelect.value !== state.sort) sortSelect.value = '';
  }
  function hashOf() {
    var params = new URLSearchParams();
    FIELDS.forEach(function (k) { if (state[k] && !(k === 'page' && state[k] === 1)) params.set(k, state[k]); });
    var s = params.toString().replace(/\+/g, '%20');
    return s ? '#' + s : '';
  }
  // A deliberate step (a page, a sort, a filter) is a place in the history; each keystroke of
  // a search replaces the one before.
  function commit(push) {
    var h = hashOf();
    if (h === location.hash) return;
    var url = h || location.pathname + location.search;
    if (push) history.pushState(null, '', url); else history.replaceState(null, '', url);
  }
  // The search's terms: "quoted phrases" and words, folded as the records are.
  function terms(text) {
    var out = [];
    text.replace(/"([^"]*)"?|(\S+)/g, function (m, phrase, word) {
      var t = folded(phrase !== undefined ? phrase : word).trim();
      if (t) out.push(t);
      return m;
    });
    return out;
  }
  var shown = [];
  function apply(toTop) {
    var words = terms(state.q);
    if (words.length) prepareUpTo(all.length);
    var desc = state.sort.charAt(0) === '-';
    var field = desc ? state.sort.slice(1) : state.sort;
    var sorted = field === 'title' || field === 'author' || field === 'date' || field === 'path'
      ? order(field) : null;
    shown = [];
    var counts = {};
    var n = all.length;
    for (var k = 0; k < n; k++) {
      var at = k;
      if (sorted) at = sorted.ids[desc && k < sorted.known ? sorted.known - 1 - k : k];
      var r = all[at];
      if (state.mode && !(r.k && r.k.indexOf(state.mode) >= 0)) continue;
      var ok = true;
      for (var w = 0; w < words.length; w++) {
        if (r.s.indexOf(words[w]) < 0) { ok = false; break; }
      }
      if (!ok) continue;
      if (r.g) counts[r.g] = (counts[r.g] || 0) + 1;
      if (state.game && r.g !== state.game) continue;
      shown.push(r.i);
    }
    // The game filter's counts follow the search and the play mode.
    groupNames.forEach(function (g) { gameOptions[g].textContent = g + ' (' + thousands(counts[g] || 0) + ')'; });
    var target = -1;
    if (state.id) {
      for (var j = 0; j < shown.length; j++) {
        if (all[shown[j]].p === state.id) { target = j; break; }
      }
      if (target >= 0) state.page = Math.floor(target / PAGE) + 1;
    }
    var pages = Math.max(1, Math.ceil(shown.length / PAGE));
    if (state.page > pages) state.page = pages;
    var from = (state.page - 1) * PAGE;
    var to = Math.min(shown.length, from + PAGE);
    var f = document.createDocumentFragment();
    var opened = null;
    for (var m = from; m < to; m++) {
      var a = row(all[shown[m]]);
      f.appendChild(a);
      if (m === target) opened = a;
    }
    list.textContent = '';
    if (!shown.length) {
      var none = el('p', 'none', 'No add-on matches ');
      if (state.q) none.appendChild(el('bdi', '', '\u201c' + state.q + '\u201d '));
      if (state.game) none.appendChild(document.createTextNode('in ' + state.game + ' '));
      if (state.mode) none.appendChild(document.createTextNode('for ' + (legends[state.mode] || state.mode) + ' '));
      var clear = el('button', 'clear', 'Clear');
      clear.type = 'button';
      clear.addEventListener('click', function () {
        state.q = ''; state.game = ''; state.mode = ''; state.page = 1;
        q.value = ''; game.value = ''; mode.value = '';
        commit(true); apply(true); q.focus();
      });
      none.appendChild(clear);
      list.appendChild(none);
    }
    list.appendChild(f);
    var total = all.length;
    var inAll = thousands(total) + (total === 1 ? ' add-on' : ' add-ons');
    var label = !shown.length ? '0 of ' + inAll
      : thousands(from + 1) + '\u2013' + thousands(to) + ' of ' +
        (shown.length === total ? inAll : thousands(shown.length) + ' matching, of ' + inAll);
    [top, bottom].forEach(function (p) {
      p.buttons.at.textContent = label;
      p.buttons.first.disabled = p.buttons.prev.disabled = state.page <= 1;
      p.buttons.next.disabled = p.buttons.last.disabled = state.page >= pages;
      p.nav.hidden = pages <= 1 && p === bottom;
    });
    inforce.textContent = state.q || state.game || state.mode
      ? 'Shown: ' + [state.q && 'search \u201c' + state.q + '\u201d', state.game, state.mode && legends[state.mode]].filter(Boolean).join(', ')
      : '';
    if (opened) {
      toggle(opened, true);
      opened.scrollIntoView({block: 'start'});
      opened.querySelector('h2 button').focus({preventScroll: true});
    } else if (toTop) {
      window.scrollTo(0, 0);
    }
    applied = location.hash;
  }
  var applied = null;
  function step(push) {
    state.id = '';
    state.page = 1;
    commit(push);
    apply(true);
  }
  q.addEventListener('input', function () { state.q = q.value; step(false); });
  // Leaving the search field after typing makes the search a place to come back to.
  q.addEventListener('change', function () { history.pushState(null, '', location.href); });
  game.addEventListener('change', function () { state.game = game.value; step(true); });
  mode.addEventListener('change', function () { state.mode = mode.value; step(true); });
  sortSelect.addEventListener('change', function () { state.sort = sortSelect.value; step(true); });
  [top, bottom].forEach(function (p) {
    p.nav.addEventListener('click', function (e) {
      var b = e.target.closest('button');
      if (!b || b.disabled) return;
      var pages = Math.max(1, Math.ceil(shown.length / PAGE));
      var to = {first: 1, prev: state.page - 1, next: state.page + 1, last: pages}[b.getAttribute('data-page')];
      state.id = '';
      state.page = Math.min(pages, Math.max(1, to));
      commit(true);
      apply(true);
    });
  });
  function fromHistory() {
    if (location.hash === applied) return;
    readHash();
    apply(!state.id);
  }
  window.addEventListener('popstate', fromHistory);
  window.addEventListener('hashchange', fromHistory);
  // Focus never hides under the sticky header.
  function padTop() {
    document.documentElement.style.scrollPaddingTop =
      getComputedStyle(header).position === 'sticky' ? header.offsetHeight + 8 + 'px' : '';
  }
  window.addEventListener('resize', padTop);
  padTop();
  readHash();
  apply(false);
})();
)js";

}  // namespace

// The view is of constant data and stays valid for the whole run. The text is bare CSS with no
// style element around it, and it starts and ends with a line feed because the raw string's
// delimiters stand on lines of their own.
std::string_view pageStyle() {
  // Up to 40rem wide, rows change from grid to flex, the heading row and the maps column go, and
  // the header stops being sticky. The script's padTop reads that computed position and then drops
  // its scroll padding, so the two depend on each other. In print the search bar is hidden and
  // #inforce is shown instead, the paragraph in which apply writes the search and filters in
  // force.
  return kStyle;
}

// The script runs as soon as it is reached, so the elements it looks up by id (records, page-keys,
// list, find, q, game, mode, sort) must stand before it in the page. A record's number is its
// index in the array and must stay so: sorting makes lists of these numbers and never moves the
// records. Drawing clamps the page first: with 120 matches there are 3 pages, so a hash asking for
// page 9 gets page 3, which starts at index 100 and is labelled 101 to 120.
std::string_view pageScript() {
  // Some steps in the script depend on their order. A search folds every record first, as its
  // terms are looked up in the folded keys. Games are counted before the game filter, so each
  // option shows what choosing it would give. commit comes before apply, which notes the hash it
  // has drawn so that fromHistory can skip it. A reversed sort turns just the records that have
  // the field: with 3 of 5 known, places 0, 1, 2 read 2, 1, 0, and places 3 and 4 stay last.
  return kScript;
}

}  // namespace wadroll
