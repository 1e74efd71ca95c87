/*
 * Holds the whole status page as one text and puts a request's nonce into it and into the matching
 * policy. In the browser, refresh fetches status.json, takes the condition from the answer's
 * headers and the screen from its body, passes both to show, and starts its one-second timer only
 * when that is done, so requests do not overlap. show draws the screen again only for new text; an
 * answer without text leaves the last screen standing and changes the banner. StatusPage and
 * PagePolicy must get the same nonce, or the browser blocks the style and the script.
 */
#include "utilities/zpmweb/status_page.h"

#include <string_view>

namespace zpm::web {
namespace {

// NONCE stands where the request's nonce goes.
constexpr std::string_view kPage = R"PAGE(<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<meta name="viewport" content="width=device-width, initial-scale=1">
<title>zpmgr status</title>
<style nonce="NONCE">
body { background: #1c1c1c; color: #ddd; margin: 16px;
  font-family: "DejaVu Sans Mono", "Liberation Mono", Menlo, Consolas, monospace; }
#banner { font: 15px sans-serif; padding: 6px 10px; margin-bottom: 10px; width: 80ch;
  box-sizing: border-box; border-radius: 3px; }
#banner.running { background: #14401c; color: #cfc; }
#banner.down { background: #8b1010; color: #fff; font-weight: bold; }
#screen { display: inline-block; white-space: pre; font-size: 16px; line-height: normal;
  background: #000; padding: 4px; }
.row { min-height: 1em; }
.f0 { color: #000 } .f1 { color: #0000aa } .f2 { color: #00aa00 } .f3 { color: #00aaaa }
.f4 { color: #aa0000 } .f5 { color: #aa00aa } .f6 { color: #aa5500 } .f7 { color: #aaaaaa }
.f8 { color: #555 } .f9 { color: #5555ff } .f10 { color: #55ff55 } .f11 { color: #55ffff }
.f12 { color: #ff5555 } .f13 { color: #ff55ff } .f14 { color: #ffff55 } .f15 { color: #fff }
.b0 { background: #000 } .b1 { background: #0000aa } .b2 { background: #00aa00 }
.b3 { background: #00aaaa } .b4 { background: #aa0000 } .b5 { background: #aa00aa }
.b6 { background: #aa5500 } .b7 { background: #aaaaaa }
.blink { animation: blink 1s steps(1) infinite; }
@keyframes blink { 50% { color: transparent; } }
#more { font: 14px sans-serif; width: 80ch; margin-top: 12px; }
#more table { border-collapse: collapse; }
#more td, #more th { text-align: left; padding: 2px 12px 2px 0; }
</style>
</head>
<body data-condition="unknown" data-updates="0">
<div id="banner" role="status">Reading the status...</div>
<div id="screen" aria-label="status screen"></div>
<div id="more">
<h3>BBS users on-line</h3>
<table><tbody id="users"></tbody></table>
<p id="counters"></p>
</div>
<script nonce="NONCE">
'use strict';
const screenBox = document.getElementById('screen');
const banner = document.getElementById('banner');
const users = document.getElementById('users');
const counters = document.getElementById('counters');
let lastText = null;
let lastState = null;

function run(attribute, text) {
  const span = document.createElement('span');
  span.textContent = text;
  span.className = 'f' + (attribute & 15) + ' b' + ((attribute >> 4) & 7) +
      (attribute & 128 ? ' blink' : '');
  return span;
}

function drawScreen(doc) {
  const rows = Array.isArray(doc.screen) ? doc.screen : [];
  const all = document.createDocumentFragment();
  for (const row of rows) {
    const line = document.createElement('div');
    line.className = 'row';
    for (const cells of Array.isArray(row) ? row : []) {
      if (Array.isArray(cells) && cells.length === 2) {
        line.appendChild(run(Number(cells[0]) | 0, String(cells[1])));
      }
    }
    all.appendChild(line);
  }
  screenBox.replaceChildren(all);
}

function cell(row, text) {
  const td = document.createElement('td');
  td.textContent = text === undefined || text === null ? '' : String(text);
  row.appendChild(td);
}

function drawMore(doc) {
  const rows = document.createDocumentFragment();
  for (const user of Array.isArray(doc.bbs_users) ? doc.bbs_users : []) {
    const tr = document.createElement('tr');
    cell(tr, 'Node ' + user.node);
    cell(tr, user.name);
    cell(tr, user.location);
    cell(tr, user.bps ? user.bps + ' bps' : 'local');
    cell(tr, user.status);
    rows.appendChild(tr);
  }
  if (!rows.childNodes.length) {
    const tr = document.createElement('tr');
    cell(tr, 'nobody');
    rows.appendChild(tr);
  }
  users.replaceChildren(rows);
  const c = doc.counters || {};
  const started = doc.started && doc.started.local ? doc.started.local : '?';
  counters.textContent = 'Since ' + started + ': ' + (c.tosses | 0) + ' tosses, ' +
      (c.scans | 0) + ' scans, ' + (c.sessions_started | 0) + ' mail sessions started.';
}

function drawBanner(state, since, doc) {
  const texts = {
    'running': 'zpmgr is running' + (doc && doc.last_poll ? '; last poll ' +
        doc.last_poll.local : ''),
    'not-polling': 'zpmgr has not polled since ' + since +
        ' (a program runs, it sleeps, or it hangs)',
    'not-running': 'zpmgr is not running, since ' + since,
    'no-status': 'zpmgr is not running: it has written no status here yet',
    'unauthorized': 'Not signed in: open the link that "zpmweb --link" prints',
    'unreachable': 'zpmweb does not answer, since ' + since,
  };
  banner.textContent = texts[state] || state;
  banner.className = state === 'running' ? 'running' : 'down';
  document.body.dataset.condition = state;
}

function show(state, since, text) {
  if (text === lastText && state + since === lastState) return;
  let doc = null;
  if (text !== null && text !== lastText) {
    try { doc = JSON.parse(text); } catch (e) { doc = null; }
    if (doc) { drawScreen(doc); drawMore(doc); }
    lastText = text;
  } else if (lastText) {
    try { doc = JSON.parse(lastText); } catch (e) { doc = null; }
  }
  drawBanner(state, since, doc);
  lastState = state + since;
  document.body.dataset.updates = String((Number(document.body.dataset.updates) | 0) + 1);
}

async function refresh() {
  try {
    const response = await fetch('status.json', { cache: 'no-store', credentials: 'same-origin' });
    const text = await response.text();
    if (response.status === 401) {
      show('unauthorized', '', null);
    } else {
      show(response.headers.get('Zpmgr-Condition') || 'no-status',
           response.headers.get('Zpmgr-Since') || '', response.ok ? text : null);
    }
  } catch (error) {
    if (!lastState || !lastState.startsWith('unreachable')) {
      show('unreachable', new Date().toLocaleString(), null);
    }
  }
  setTimeout(refresh, 1000);
}
refresh();
</script>
</body>
</html>
)PAGE";

// Copies text with each mark replaced by value, in one pass from left to right; at is the first
// character not yet copied. With text "aXbX", mark "X" and value "12", it copies a, adds 12, goes
// on at 2, copies b, adds 12, goes on at 4, and returns "a12b12". The inserted value is not
// searched, so a value that holds the mark does no harm. The mark must not be empty: find would
// then succeed without at ever moving on, and the loop would not end.
std::string Replaced(std::string_view text, std::string_view mark, const std::string& value) {
  std::string out;
  size_t at = 0;
  for (size_t found; (found = text.find(mark, at)) != std::string_view::npos;) {
    out.append(text.substr(at, found - at));
    out += value;
    // Steps over the mark in the source, whatever the length of the value: a five-letter mark
    // found at 10 makes at 15.
    at = found + mark.size();
  }
  // Adds the tail after the last mark, or the whole text when there was none. If the text ends
  // with a mark, at equals its size, for which substr gives an empty view and does not throw.
  out.append(text.substr(at));
  return out;
}

}  // namespace

// The search is for the bare word in capitals, so it would also be replaced in any script or
// visible text added to kPage. The nonce goes into quoted attributes without escaping and must
// therefore hold no quotes or markup.
std::string StatusPage(const std::string& nonce) { return Replaced(kPage, "NONCE", nonce); }

// Starts from 'none' and opens only what the page uses: the style and script that carry this
// nonce, and the fetch of status.json from the same origin. A style attribute or an onclick in the
// markup cannot carry a nonce and is blocked, so new styling belongs in the style block and new
// handlers in the script.
std::string PagePolicy(const std::string& nonce) {
  // base-uri, form-action and frame-ancestors do not fall back to default-src, so each has to be
  // named to be closed.
  return "default-src 'none'; script-src 'nonce-" + nonce + "'; style-src 'nonce-" + nonce +
         "'; connect-src 'self'; img-src 'none'; base-uri 'none'; form-action 'none'; "
         "frame-ancestors 'none'";
}

}  // namespace zpm::web
