// Drives the modern page in headless Chromium through playwright-core, for the end-to-end tests:
// opens a page at a width, performs the actions given, and after each prints one line of JSON
// telling what a person would see: the drawn add-ons' titles and authors, the paths, links and
// descriptions of the cards opened, the count, the fragment, the rows wholly in view, and any
// element that reaches past the view.
// Usage: node page_driver.cjs CHROMIUM WIDTH URL [ACTION...]
//   WIDTH: pixels (800 high) or WIDTHxHEIGHT, followed by "-noscript" for a browser with
//   script turned off
//   ACTION: type:TEXT | clear | click:SELECTOR | select:ID=VALUE | hash:FRAGMENT | open:all |
//   open:N (the Nth row, from 0) | key:KEY | back | forward | report
'use strict';
const { chromium } = require('playwright-core');

async function report(page, dialogs) {
  const seen = await page.evaluate(() => {
    const scripted = document.documentElement.classList.contains('scripted');
    // Without script the articles are the page's own list inside <noscript>.
    const articles = Array.from(document.querySelectorAll(scripted ? '#list article' : 'main article.row:not(.head)'));
    const text = (a, selector) => {
      const e = a.querySelector(selector);
      return e ? e.textContent : null;
    };
    const width = document.documentElement.clientWidth;
    const wider = [];
    for (const e of document.querySelectorAll('body *')) {
      const box = e.getBoundingClientRect();
      if (box.width > 0 && (box.right > width + 0.5 || box.left < -0.5)) {
        wider.push(e.tagName.toLowerCase() + (e.className ? '.' + e.className : '') +
                   ' ' + Math.round(box.left) + '..' + Math.round(box.right));
      }
    }
    return {
      hash: location.hash,
      scripted,
      count: (document.getElementById('count') || {}).textContent || null,
      searchHidden: document.getElementById('find').hidden,
      titles: articles.map(a => text(a, 'h2')),
      authors: articles.map(a => text(a, '.by bdi')),
      paths: articles.map(a => text(a, '.links bdi')),
      links: articles.map(a => {
        const link = a.querySelector('.links a, h2 a');
        return link ? link.href : null;
      }),
      descriptions: articles.map(a => {
        const d = a.querySelector('.desc');
        return d ? Array.from(d.children).map(b => b.textContent).join('\n\n') : null;
      }),
      // The art blocks of the open cards: each scrolls sideways inside the card.
      art: Array.from(document.querySelectorAll('.card pre')).map(p => ({
        scrolls: getComputedStyle(p).overflowX === 'auto', wrapped: getComputedStyle(p).whiteSpace !== 'pre'})),
      opened: articles.filter(a => a.querySelector('.card')).length,
      expanded: articles.map(a => {
        const b = a.querySelector('h2 button');
        return b ? b.getAttribute('aria-expanded') : null;
      }),
      // Rows wholly inside the view and below the header, as they are painted.
      rowsInView: (() => {
        const header = document.querySelector('header');
        const sticky = getComputedStyle(header).position === 'sticky';
        const under = sticky ? header.getBoundingClientRect().bottom : 0;
        return articles.filter(a => {
          const box = a.getBoundingClientRect();
          return box.top >= under - 0.5 && box.bottom <= window.innerHeight + 0.5;
        }).length;
      })(),
      // The controls a person can see: none may be dead without script.
      controls: Array.from(document.querySelectorAll('input, select, button'))
        .filter(e => e.getClientRects().length > 0).map(e => e.id || e.tagName.toLowerCase()),
      note: (() => {
        const n = document.querySelector('.note, .none');
        return n && n.getClientRects().length ? n.textContent : null;
      })(),
      title: document.title,
      heading: document.querySelector('h1').textContent,
      footer: document.querySelector('footer').textContent,
      scrollY: window.scrollY,
      // The focused control wholly in view and not under the sticky header, with a ring drawn.
      focusInView: (() => {
        const e = document.activeElement;
        if (!e || e === document.body) return null;
        const box = e.getBoundingClientRect();
        const header = document.querySelector('header');
        const under = getComputedStyle(header).position === 'sticky' && !header.contains(e)
          ? header.getBoundingClientRect().bottom : 0;
        const style = getComputedStyle(e);
        return box.top >= under - 0.5 && box.bottom <= window.innerHeight + 0.5 &&
          style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) > 0;
      })(),
      focused: (() => {
        const e = document.activeElement;
        const a = e && e.closest('article');
        return a ? a.querySelector('h2').textContent : e ? e.id || e.tagName.toLowerCase() : null;
      })(),
      // Every heading's text inside one isolating element.
      isolated: articles.every(a => {
        const h = a.querySelector('h2');
        const b = h.querySelector('bdi');
        return b !== null && b.textContent === h.textContent;
      }),
      viewport: width,
      scrollWidth: document.documentElement.scrollWidth,
      wider: wider.slice(0, 10),
      sort: (() => {
        const s = document.getElementById('sort');
        return s.selectedIndex >= 0 ? s.options[s.selectedIndex].text : null;
      })(),
    };
  });
  seen.dialogs = dialogs.length;
  return seen;
}

(async () => {
  const [binary, width, url, ...actions] = process.argv.slice(2);
  const args = ['--disable-gpu', '--disable-quic', '--no-first-run',
                '--disable-background-networking', '--disable-component-update', '--disable-sync'];
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await chromium.launch({ executablePath: binary, headless: true, args });
  try {
    const [w, h] = width.split('-')[0].split('x');
    const page = await browser.newPage({ viewport: { width: parseInt(w, 10), height: parseInt(h || '800', 10) },
                                         javaScriptEnabled: !width.endsWith('-noscript') });
    const dialogs = [];
    page.on('dialog', d => { dialogs.push(d.message()); d.dismiss(); });
    const errors = [];
    page.on('pageerror', e => errors.push(String(e)));
    await page.goto(url, { waitUntil: 'load' });
    for (const action of actions) {
      const colon = action.indexOf(':');
      const verb = colon < 0 ? action : action.slice(0, colon);
      const arg = colon < 0 ? '' : action.slice(colon + 1);
      if (verb === 'type') {
        await page.click('#q');
        await page.keyboard.type(arg);
      } else if (verb === 'clear') {
        await page.fill('#q', '');
      } else if (verb === 'click') {
        await page.click(arg);
      } else if (verb === 'select') {
        const [id, value] = arg.split('=');
        await page.selectOption('#' + id, value);
      } else if (verb === 'open') {
        const buttons = await page.$$('#list article h2 button');
        for (const [n, b] of buttons.entries()) {
          if (arg === 'all' || String(n) === arg) await b.click();
        }
      } else if (verb === 'key') {
        await page.keyboard.press(arg);
      } else if (verb === 'back' || verb === 'forward') {
        await page.evaluate(v => { if (v === 'back') history.back(); else history.forward(); }, verb);
        await page.waitForTimeout(100);
      } else if (verb === 'hash') {
        await page.evaluate(h => { location.hash = h; }, arg);
        await page.waitForTimeout(50);
      }
      const seen = await report(page, dialogs);
      seen.errors = errors;
      console.log(JSON.stringify(seen));
    }
  } finally {
    await browser.close();
  }
})().catch(e => { console.error(String(e && e.stack || e)); process.exit(1); });
