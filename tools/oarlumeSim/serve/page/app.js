// The tuning page's behaviour: builds the form from GET /api/settings, asks the server how the
// plug-in reads each typed value (POST /api/read), rides the values it takes as typed through
// POST /api/preview against the chosen reference and draws the answer; Save, Download and the
// kept versions. Every user's text goes in as text.
'use strict';

// Changes are debounced by the ride itself rather than by a fixed pause: the first change rides
// at once (after the events of the same moment, so one drag step is one ride), and whatever
// changes while a ride is in flight is gathered into one more ride, with the latest values.
const debounceMs = 0;
const timingsKept = 200;    // bench/serveRedraw.mjs reads at most 41
// A request is at most 64 KiB; a picked file goes in one with the changes, escaped as JSON.
const pickedLimit = 60 * 1024;

const page = {
  settings: null,          // GET /api/settings
  loaded: new Map(),       // "SECTION KEY" -> raw, as the file was loaded
  loadedUsed: new Map(),   // "SECTION KEY" -> the value used, as `oarlume-sim ini` prints it
  edited: new Map(),       // "SECTION KEY" -> raw, the latest value the plug-in takes as typed
  used: new Map(),         // "SECTION KEY" -> its value used
  rows: new Map(),         // "SECTION KEY" -> the row's elements and state
  sectionWarnings: new Map(),
  reference: 'loaded',     // what the figures compare with: 'loaded', 'shipped' or {text, name}
  picked: null,            // the latest file picked to compare with: {text, name}
  drawn: 0,                // previews drawn so far, as body's data-drawn for the checks to wait on
  later: [],               // [figure, svg] of the latest preview, drawn once the rest is painted
  timer: 0,
  riding: false,           // a preview is in flight
  again: false,            // and the form changed since it was asked for
  timings: [],             // per drawn preview, when its change, request, answer, drawing were;
                           // the latest timingsKept only, for a page left open all day
  changedAt: 0,
  token: '',               // this run's secret from GET /api/settings, sent back with each POST
};
window.oarlumeTimings = page.timings;

const $ = (id) => document.getElementById(id);
const keyId = (section, key) => `${section} ${key}`;
const keyOf = (id) => id.split(' ')[1];

function element(tag, className, text) {
  const node = document.createElement(tag);
  if (className) node.className = className;
  if (text !== undefined && text !== null) node.textContent = String(text);
  return node;
}

async function api(path, body) {
  const options = body === undefined ? {} : {
    method: 'POST', body: JSON.stringify(body),
    headers: { 'Content-Type': 'application/json', 'X-Oarlume-Token': page.token },
  };
  const response = await fetch(path, options);
  if (!response.ok) {
    let message = `${response.status} ${response.statusText}`;
    try { message = (await response.json()).error || message; } catch (e) { /* not JSON */ }
    const error = new Error(message);
    error.status = response.status;
    throw error;
  }
  return response;
}

function status(text) { $('status').textContent = text; }

function banner(text, offerReload) {
  $('banner').hidden = !text;
  $('banner-text').textContent = text || '';
  $('banner-reload').hidden = !offerReload;
}

// The changes from the file as loaded, as the API takes them.
function changes() {
  const list = [];
  for (const [id, raw] of page.edited) {
    if (raw === page.loaded.get(id)) continue;
    const [section, key] = id.split(' ');
    list.push({ section, key, raw });
  }
  return list;
}

function usedText(used, isSwitch) {
  if (isSwitch) return used === 'true' ? 'on' : 'off';
  return `used as ${used}`;
}

// A slider reaches well past the value loaded, so a tuner can drag to twice or more of it.
function sliderMax(raw, isSwitch) {
  if (isSwitch) return 1;
  return Math.max(5000, Math.ceil((2 * raw) / 500) * 500);
}

function keyRow(section, entry) {
  const id = keyId(section, entry.key);
  const row = element('div', 'setting');
  const label = element('label', 'key', entry.key);
  label.htmlFor = `field-${section}-${entry.key}`;
  // Text, not a number field: the check must see what was typed (" 1e3", "0x10") to ask how
  // the plug-in reads it; a number field hides what it cannot parse.
  const number = element('input', 'number');
  Object.assign(number, { type: 'text', id: label.htmlFor, inputMode: 'numeric',
                          spellcheck: false, value: entry.raw });
  const slider = element('input', 'slider');
  Object.assign(slider, { type: 'range', min: 0, max: sliderMax(entry.raw, entry.switch),
                          step: entry.switch ? 1 : 10, value: entry.raw });
  slider.setAttribute('aria-label', `${entry.key} slider`);
  const used = element('span', 'used');
  const was = element('span', 'was');
  const undo = element('button', 'undo', '↺');
  Object.assign(undo, { type: 'button', title: 'Back to the value as loaded', hidden: true });
  const line = element('div', 'line');
  line.append(label, number, slider, used, was, undo);
  const note = element('p', 'not-ridden');
  note.id = `${label.htmlFor}-note`;
  number.setAttribute('aria-describedby', note.id);
  row.append(line, note, element('p', 'help', entry.help));
  if (entry.reads > 1)
    row.append(element('p', 'shared', `Shared: ${entry.read_by.join(' and ')} read this one value.`));
  if (entry.feeds.length > 0) row.append(element('p', 'feeds', `Feeds: ${entry.feeds.join(', ')}`));
  const warnings = element('ul', 'warnings');
  row.append(warnings);
  page.rows.set(id, { row, number, slider, used, was, undo, note, warnings, isSwitch: entry.switch,
                      asked: 0, problem: '' });
  number.addEventListener('input', () => valueTyped(id, number));
  slider.addEventListener('input', () => valueTyped(id, slider));
  undo.addEventListener('click', () => setValue(id, page.loaded.get(id), page.loadedUsed.get(id)));
  return row;
}

function buildForm(settings) {
  const form = $('settings');
  for (const section of settings.sections) {
    const fieldset = element('fieldset', 'section');
    fieldset.append(element('legend', null, `[${section.section}]`));
    if (section.note) fieldset.append(element('p', 'note', section.note));
    if (section.shared)
      fieldset.append(element('p', 'shared', 'These keys are shown once: the plug-in reads each ' +
        'marked one twice, once for forward rowing and once for the cruise pace, so one value ' +
        'sets both.'));
    const warnings = element('ul', 'warnings');
    fieldset.append(warnings);
    page.sectionWarnings.set(section.section.toUpperCase(), warnings);
    for (const entry of section.keys) fieldset.append(keyRow(section.section, entry));
    form.append(fieldset);
  }
}

// The form's values become the file as loaded (at start, after Save or Reload). A value the
// tuner changed stays; one left as it was loaded follows the file, or the next Save would
// write the old value back over someone else's edit. dropEdits: every value follows the file
// (after a Restore, which the tuner agreed would drop them).
function takeLoaded(settings, dropEdits) {
  page.settings = settings;
  $('file-name').textContent = settings.file;
  banner(settings.starting_point);
  for (const section of settings.sections)
    for (const entry of section.keys) {
      const id = keyId(section.section, entry.key);
      const before = page.loaded.get(id);
      page.loaded.set(id, entry.raw);
      page.loadedUsed.set(id, entry.used);
      const r = page.rows.get(id);
      const untouched = !page.edited.has(id) || page.edited.get(id) === before;
      if (dropEdits || (untouched && !r.problem)) {
        ++r.asked;  // a reading still on its way is of a text no longer there
        showValue(id, entry.raw, entry.used);
      } else {
        markRow(id);
      }
    }
  showWarnings(settings.settings.warnings);
  showProblems();
}

function markRow(id) {
  const r = page.rows.get(id);
  const raw = page.edited.get(id), loaded = page.loaded.get(id);
  const changed = raw !== loaded;
  r.row.classList.toggle('changed', changed);
  r.was.textContent = changed ? `was ${loaded}` : '';
  r.undo.hidden = !changed && !r.problem;
}

// Puts raw, which the plug-in takes as typed, in the row as the form's value; the field the
// tuner is typing in keeps the text as typed.
function showValue(id, raw, used, typedIn) {
  const r = page.rows.get(id);
  r.problem = '';
  r.number.classList.remove('invalid');
  r.number.removeAttribute('aria-invalid');
  r.row.classList.remove('not-ridden');
  r.note.textContent = '';
  if (typedIn !== r.number) r.number.value = raw;
  if (raw > Number(r.slider.max)) r.slider.max = sliderMax(raw, r.isSwitch);
  if (typedIn !== r.slider) r.slider.value = raw;
  page.edited.set(id, raw);
  page.used.set(id, used);
  r.used.textContent = usedText(used, r.isSwitch);
  r.used.dataset.used = used;
  markRow(id);
}

// A text the plug-in would not read as typed: the figures stay those of the last value it
// takes, and the row says so.
function showNotRidden(id, reading, problem) {
  const r = page.rows.get(id);
  const showing = page.edited.get(id);
  r.problem = reading
    ? `the plug-in would read ${reading.raw} from this; showing ${showing}`
    : `${problem}; showing ${showing}`;
  r.number.classList.add('invalid');
  r.number.setAttribute('aria-invalid', 'true');
  r.row.classList.add('not-ridden');
  r.note.replaceChildren(element('strong', null, `not ridden: ${r.problem}`));
  if (reading) {
    r.note.append(element('span', 'reason', reading.warning));
    r.used.textContent = usedText(reading.used, r.isSwitch);
    r.used.dataset.used = reading.used;
  } else {
    r.used.textContent = '';
    delete r.used.dataset.used;
  }
  markRow(id);
}

function setValue(id, raw, used) {
  $('saved').textContent = '';
  ++page.rows.get(id).asked;
  showValue(id, raw, used);
  showProblems();
  schedule();
}

// The text goes to the server, which reads it as the plug-in would read it from a file; only a
// text it reads as the number typed rides. The latest text of a row wins.
async function valueTyped(id, field) {
  const typedAt = performance.now();
  $('saved').textContent = '';
  const r = page.rows.get(id);
  const asked = ++r.asked;
  const [section, key] = id.split(' ');
  r.checking = true;
  try {
    const reading = await (await api('/api/read', { section, key, text: field.value })).json();
    if (asked !== r.asked) return;
    if (reading.as_typed) {
      showValue(id, reading.raw, reading.used, field);
      schedule(typedAt);
    } else {
      showNotRidden(id, reading);
    }
  } catch (error) {
    if (asked === r.asked) showNotRidden(id, null, error.message);
  } finally {
    if (asked === r.asked) {
      r.checking = false;
      showProblems();
      r.row.dataset.read = field.value;  // for the checks to wait on
    }
  }
}

function schedule(at) {
  page.changedAt = at ?? performance.now();
  if (page.riding) {
    page.again = true;
    return;
  }
  clearTimeout(page.timer);
  page.timer = setTimeout(refresh, debounceMs);
}

// What the preview compares and over which scenarios, as POST /api/preview takes it.
function previewRequest() {
  const request = { changes: changes() };
  const option = $('scenario').selectedOptions[0];
  if (option?.dataset.choose) request.choose = true;
  else request.scenario = $('scenario').value;
  if (page.reference !== 'loaded') request.reference = page.reference;
  return request;
}

async function refresh() {
  if (page.riding) {
    page.again = true;
    return;
  }
  page.riding = true;
  const changedAt = page.changedAt;
  status('riding…');
  try {
    const askedAt = performance.now();
    const response = await api('/api/preview', previewRequest());
    const answer = await response.json();
    const answeredAt = performance.now();
    await draw(answer);
    page.timings.push({ changedAt, askedAt, answeredAt, drawnAt: performance.now() });
    if (page.timings.length > timingsKept) page.timings.shift();
    document.body.dataset.drawn = String(++page.drawn);
    drawTheRestWhenIdle(page.drawn);
    status(`${changes().length} changed`);
  } catch (error) {
    status(`not ridden: ${error.message}`);
  } finally {
    page.riding = false;
    if (page.again) {
      page.again = false;
      refresh();
    }
  }
}

function showWarnings(warnings) {
  for (const r of page.rows.values()) r.warnings.replaceChildren();
  for (const list of page.sectionWarnings.values()) list.replaceChildren();
  $('general-warnings').replaceChildren();
  for (const warning of warnings) {
    const section = (warning.section || '').toUpperCase();
    const row = warning.key ? [...page.rows.entries()].find(([id]) =>
      id.toUpperCase() === `${section} ${warning.key.toUpperCase()}`) : undefined;
    const list = row ? row[1].warnings : page.sectionWarnings.get(section) || $('general-warnings');
    list.append(element('li', 'warning', warning.message));
  }
}

// As the reports print a figure: rounded half away from zero, a zero never "-0.0".
function number(value, decimals, signed) {
  if (value === null || value === undefined) return '–';
  const scale = 10 ** decimals;
  const shown = (Math.sign(value) * Math.round(Math.abs(value) * scale)) / scale || 0;
  const text = shown.toFixed(decimals);
  return signed && shown > 0 ? `+${text}` : text;
}

// A difference the server computed ({abs, pct}) as the tables show it; none where it would
// show as zero.
function differenceText(difference, decimals) {
  if (!difference || Math.abs(difference.abs) < 0.5 * 10 ** -decimals) return '';
  const pct = difference.pct === null ? '' : ` (${number(difference.pct, 1, true)}%)`;
  return `${number(difference.abs, decimals, true)}${pct}`;
}

// A figure as a table shows it: where it lacks one, the column's word for that (a maneuver
// ridden too briefly for its stamina), else a dash.
function figureText(value, column, ridden) {
  if ((value === null || value === undefined) && ridden && column.none_text) return column.none_text;
  return number(value, column.decimals, column.signed);
}

// The reference as the answer labels it ("as loaded", "shipped", "picked NAME"), in a sentence.
const referenceWords = (label) => (label === 'as loaded' ? 'the file as loaded'
  : label === 'shipped' ? 'the shipped settings' : label.replace(/^picked /, 'the picked file '));

const labelOf = (column) => (column.unit ? `${column.label} (${column.unit})` : column.label);

function summaryTable(ride) {
  const [loaded, edited] = ride.runs.map((run) => run.summary);
  const offScale = ride.runs[1].off_scale;
  const table = element('table', 'summary');
  const head = element('tr');
  head.append(...['', ride.runs[0].file, ride.runs[1].file, 'difference'].map((t) => element('th', null, t)));
  const rows = [head];
  for (const total of page.settings.totals) {
    const { key, decimals } = total;
    const tr = element('tr');
    const value = element('td', offScale ? 'edited offscale' : 'edited', figureText(edited[key], total, true));
    value.dataset.key = key;
    value.dataset.value = edited[key] === null ? '' : String(edited[key]);
    const change = element('td', 'difference', differenceText(ride.summary_differences[key][1], decimals));
    tr.classList.toggle('changed', change.textContent !== '');
    const before = element('td', 'reference', figureText(loaded[key], total, true));
    before.dataset.key = key;
    before.dataset.value = loaded[key] === null ? '' : String(loaded[key]);
    tr.append(element('th', null, labelOf(total)), before, value, change);
    rows.push(tr);
  }
  table.append(...rows);
  return table;
}

function drawDiffering(keys, reference) {
  const box = $('differing');
  if (keys.length === 0) {
    box.replaceChildren(element('p', 'same', `No value differs from ${reference}.`));
    return;
  }
  const list = element('ul');
  for (const key of keys)
    list.append(element('li', null, `[${key.section}] ${key.key}: ${key.raw[0]} → ${key.raw[1]}` +
      (key.feeds.length ? ` (feeds ${key.feeds.join(', ')})` : '')));
  box.replaceChildren(element('p', null, `Keys that differ from ${reference}:`), list);
}

// One maneuver's measures as a card: a row each, the edited figure and its difference; the
// aligned ones under a line of their own. Cards wrap to the width there is, so no window is too
// narrow for the table, however many measures it grows.
function maneuverCard(maneuver, knockOn, offScale) {
  const notes = page.settings.notes;
  const table = element('table', knockOn ? 'maneuver knock-on' : 'maneuver');
  const fastRight = maneuver.maneuver === 'fast right';
  const caption = element('caption', null, maneuver.maneuver + (fastRight ? ' *' : ''));
  caption.style.borderLeftColor = maneuver.colour;
  caption.title = knockOn ? notes.knock_on : (fastRight ? notes.fixed_push : '');
  table.append(caption);
  const ridden = maneuver.values.time_s[1] !== null;
  let alignedYet = false;
  for (const m of page.settings.measures) {
    if (m.aligned && !alignedYet) {
      alignedYet = true;
      const tr = element('tr', 'aligned-head');
      const th = element('th', null, 'from each stretch’s start');
      th.colSpan = 3;
      tr.append(th);
      table.append(tr);
    }
    const tr = element('tr');
    const td = element('td', offScale ? 'offscale' : null, figureText(maneuver.values[m.key][1], m, ridden));
    const difference = differenceText(maneuver.differences[m.key][1], m.decimals);
    const change = element('td', 'difference', difference);
    if (difference && !knockOn && !offScale) tr.classList.add('changed');
    tr.append(element('th', null, labelOf(m)), td, change);
    table.append(tr);
  }
  return table;
}

// The maneuvers a changed key feeds first, their differences marked; then the knock-on ones,
// changed only by what rode before them, muted and unmarked.
function maneuverCards(maneuvers, keysDiffer, offScale) {
  const box = element('div', 'maneuvers');
  const fedFirst = [...maneuvers.filter((m) => m.fed || !keysDiffer),
                    ...maneuvers.filter((m) => !m.fed && keysDiffer)];
  box.append(...fedFirst.map((m) => {
    const card = element('div', 'card');
    card.append(maneuverCard(m, keysDiffer && !m.fed, offScale));
    return card;
  }));
  return box;
}

// What changed, in words, for the maneuvers a changed key feeds; the edited ride off the scale
// says so instead.
function verdictList(verdicts, offScale) {
  const lines = offScale ? [`The edited ride is off the scale: ${page.settings.notes.off_scale}.`] : [];
  const list = element('ul', 'verdicts');
  list.append(...[...lines, ...verdicts].map((line) => element('li', null, line)));
  return list;
}

function drawGlossary(notes) {
  const list = $('glossary-terms');
  for (const entry of notes.glossary)
    list.append(element('dt', null, entry.term), element('dd', null, entry.meaning));
  list.after(...[notes.aligned, notes.stamina_too_short, notes.knock_on, notes.off_scale,
                 `* ${notes.fixed_push}`].map((note) => element('p', 'note', note)));
}

// The drawings are the server's own SVG (drawings.cpp, every user's text in it escaped), put
// in as nodes: an image of them costs three times as long to show. The page's CSP would run
// no script in them either way. The parsed tree is moved into the page, not copied: a copy of
// the track's 100 KB costs Chromium about as long again as parsing it.
function drawInto(figure, svg) {
  const drawing = new DOMParser().parseFromString(svg, 'image/svg+xml');
  if (drawing.querySelector('parsererror'))
    figure.replaceChildren(element('p', 'warning', 'This drawing could not be read.'));
  else
    figure.replaceChildren(document.adoptNode(drawing.documentElement));
}

function picture(className, label, svg) {
  const figure = element('figure', className);
  figure.setAttribute('aria-label', label);
  drawInto(figure, svg);
  return figure;
}

// Each maneuver from its start, the third drawing (about 50 KB), is drawn once the rest is
// painted and the browser is idle, so the figures a change shows first come that much sooner.
// Until then its figure keeps the drawing of the ride before, so nothing below it jumps.
function drawnLater(className, label, svg, before) {
  const figure = element('figure', className);
  figure.setAttribute('aria-label', label);
  if (before) figure.append(before);
  page.later.push([figure, svg]);
  return figure;
}

function drawTheRestWhenIdle(number) {
  requestIdleCallback(() => {
    if (number !== page.drawn) return;  // a newer ride is drawn, with its own to come
    for (const [figure, svg] of page.later) drawInto(figure, svg);
    page.later = [];
    document.body.dataset.drawnWhole = String(number);  // for the checks to wait on
  }, { timeout: 500 });
}

// One scenario's ride against the reference: named, with the maneuvers it was chosen for.
// before: the drawing each maneuver from its start had in the ride drawn before, if any.
function rideSection(ride, keysDiffer, reference, chosen, before) {
  const section = element('section', 'ride');
  section.dataset.scenario = ride.scenario.name;
  const offScale = ride.runs[1].off_scale;
  const title = element('h2', 'ride-title', `Scenario ${ride.scenario.name}`);
  if (chosen)
    title.append(element('small', null, ride.chosen_for.length
      ? `chosen for ${ride.chosen_for.join(', ')}` : 'no key differs: the whole tour'));
  const whose = `${ride.runs[1].file} against ${ride.runs[0].file}`;
  section.append(
    title,
    element('h3', null, 'Summary'),
    summaryTable(ride),
    verdictList(ride.verdicts, offScale),
    picture('track', `The track from above, ${whose}`, ride.track_svg),
    picture('plot', `Speed, heading and stamina over time, ${whose}`, ride.plot_svg),
    element('h3', null, `Per maneuver: the edited figure, and its difference from ${reference}`),
    maneuverCards(ride.maneuvers, keysDiffer, offScale),
    drawnLater('aligned', `Each maneuver's heading turned and speed from its start, ${whose}`,
               ride.aligned_svg, before));
  return section;
}

// Resolves once the browser has laid out and painted what the page just changed: a task
// queued from the next frame's callback runs after that frame's paint.
function painted() {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

async function draw(answer) {
  const reference = referenceWords(answer.files[0]);
  const chosen = Array.isArray(answer.comparisons);
  const rides = chosen ? answer.comparisons : [answer];
  const keysDiffer = answer.differing_keys.length > 0;
  $('compared').textContent = chosen
    ? `Edited against ${reference}, over the scenarios that isolate the maneuvers the keys that ` +
      `differ feed: ${rides.map((ride) => ride.scenario.name).join(', ')}`
    : `Edited against ${reference}, over ${rides[0].scenario.name}`;
  drawDiffering(answer.differing_keys, reference);
  const before = new Map([...$('rides').querySelectorAll('.ride')].map((section) =>
    [section.dataset.scenario, section.querySelector('figure.aligned svg')]));
  page.later = [];
  $('rides').replaceChildren(...rides.map((ride) =>
    rideSection(ride, keysDiffer, reference, chosen, before.get(ride.scenario.name))));
  showWarnings(rides[0].runs[1].settings.warnings);
  await painted();
}

// What keeps Save and Download from writing: each field the plug-in would not read as typed,
// or still being read. Shown next to the buttons while it lasts.
function problems() {
  const rows = [...page.rows.entries()];
  const bad = rows.filter(([, r]) => r.problem).map(([id]) => keyOf(id));
  const checking = rows.filter(([, r]) => r.checking && !r.problem).map(([id]) => keyOf(id));
  if (bad.length > 0)
    return `${bad.join(', ')} ${bad.length > 1 ? 'hold' : 'holds'} a value the plug-in would not ` +
      'read as typed: type a whole number from 0 to 4294967295, or ↺ to undo';
  if (checking.length > 0) return `${checking.join(', ')} ${checking.length > 1 ? 'are' : 'is'} still being read`;
  return '';
}

function showProblems(refused) {
  const problem = problems();
  $('actions-problem').textContent = problem ? `${refused ? `${refused}: ` : ''}${problem}` : '';
  for (const button of [$('save'), $('download')]) button.classList.toggle('blocked', !!problem);
  return problem;
}

// Whether Save or Download may go on; if not, the reason stands next to the buttons and the
// first field at fault takes the focus.
function mayWrite(refused) {
  if (!showProblems(refused)) return true;
  const first = [...page.rows.values()].find((r) => r.problem || r.checking);
  first?.number.focus();
  return false;
}

async function save() {
  if (!mayWrite('Not saved')) return;
  status('saving…');
  try {
    const answer = await (await api('/api/save', { changes: changes() })).json();
    takeLoaded(answer.settings);
    status('');
    // Stays until the next change, while the ride redraws without the marks.
    $('saved').textContent = answer.saved
      ? `saved ${answer.file}` + (answer.backup ? `; the previous version is ${answer.backup}` : '')
      : answer.message;
    loadVersions();
    schedule();
  } catch (error) {
    status('not saved');
    banner(`Not saved: ${error.message}`, error.status === 409);
  }
}

async function reload() {
  try {
    takeLoaded(await (await api('/api/reload', {})).json());
    status('reloaded from disk; your changes stay');
    loadVersions();
    schedule();
  } catch (error) {
    banner(`Not reloaded: ${error.message}`, true);
  }
}

async function download() {
  if (!mayWrite('Not downloaded')) return;
  try {
    const blob = await (await api('/api/ini', { changes: changes() })).blob();
    const link = element('a');
    link.href = URL.createObjectURL(blob);
    link.download = page.settings.file.split(/[\\/]/).pop() || 'Oarlume.ini';
    document.body.append(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 1000);
  } catch (error) {
    status(`not downloaded: ${error.message}`);
  }
}

function revertAll() {
  for (const [id, raw] of page.loaded)
    if (page.edited.get(id) !== raw || page.rows.get(id).problem)
      setValue(id, raw, page.loadedUsed.get(id));
}

// The versions Save keeps beside the file, each with a Restore that asks first.
async function loadVersions() {
  try {
    const answer = await (await api('/api/versions')).json();
    const items = answer.versions.map((version) => {
      const item = element('li');
      item.dataset.version = version.version;
      const name = element('code', null, version.file.split(/[\\/]/).pop());
      name.title = version.file;
      const button = element('button', 'restore', 'Restore');
      button.type = 'button';
      button.addEventListener('click', () => restore(version));
      item.append(name, ` ${version.what} `, button);
      return item;
    });
    $('version-list').replaceChildren(...items);
    $('versions-none').hidden = items.length > 0;
  } catch (error) {
    $('version-list').replaceChildren(element('li', 'warning', `Not listed: ${error.message}`));
  }
}

async function restore(version) {
  const unsaved = changes().length + [...page.rows.values()].filter((r) => r.problem).length;
  const question = `Restore ${version.file} (${version.what}) as ${page.settings.file}?\n\n` +
    `The file as it is now is kept as ${page.settings.file}.bak.` +
    (unsaved > 0 ? `\nYour ${unsaved} unsaved change${unsaved > 1 ? 's' : ''} on this page ` +
      'will be dropped: Download first to keep them.' : '');
  if (!window.confirm(question)) return;
  try {
    const answer = await (await api('/api/restore', { version: version.version })).json();
    takeLoaded(answer.settings, true);
    $('saved').textContent = answer.saved
      ? `restored ${version.file} as ${answer.file}` +
        (answer.backup ? `; the version it replaced is ${answer.backup}` : '')
      : answer.message;
    loadVersions();
    schedule();
  } catch (error) {
    banner(`Not restored: ${error.message}`, error.status === 409);
  }
}

function pickScenario(settings) {
  const select = $('scenario');
  for (const scenario of settings.scenarios) {
    const option = element('option', null, scenario.name);
    option.value = scenario.name;
    option.dataset.description = scenario.description;
    select.append(option);
  }
  const chosen = element('option', null, 'the maneuvers I changed');
  chosen.value = '';
  chosen.dataset.choose = 'yes';
  chosen.dataset.description = 'the built-in scenarios that isolate each maneuver the keys that ' +
    'differ feed, as compare chooses them';
  select.append(chosen);
  select.value = settings.scenario;
  const describe = () => {
    $('scenario-description').textContent = select.selectedOptions[0]?.dataset.description || '';
  };
  describe();
  select.addEventListener('change', () => { describe(); schedule(); });
}

// The reference the figures compare with. A picked file is read here and its text goes in each
// preview: no path of this machine reaches the server.
function pickReference() {
  const select = $('reference'), input = $('reference-file');
  const option = select.querySelector('option[value="picked"]');
  select.addEventListener('change', () => {
    if (select.value === 'picked' && !page.picked) {
      // The list shows the reference in use until a file is read: one closed unpicked changes none.
      select.value = page.reference;
      input.click();
      return;
    }
    input.hidden = select.value !== 'picked';
    page.reference = select.value === 'picked' ? page.picked : select.value;
    schedule();
  });
  input.addEventListener('change', () => {
    const file = input.files[0];
    if (!file) return;
    const tooLarge = () => status(`not compared: ${file.name} is larger than ${pickedLimit / 1024} KiB`);
    if (file.size > pickedLimit) return tooLarge();
    const reader = new FileReader();
    reader.onload = () => {
      const text = String(reader.result);
      // As sent: escaped as JSON (a CRLF is four bytes there) and in UTF-8.
      if (new TextEncoder().encode(JSON.stringify(text)).length > pickedLimit) return tooLarge();
      page.picked = { text, name: file.name };
      page.reference = page.picked;
      option.textContent = `the file ${file.name}`;
      select.value = 'picked';
      input.hidden = false;
      schedule();
    };
    reader.onerror = () => status(`not compared: ${file.name} could not be read`);
    reader.readAsText(file);
  });
}

async function start() {
  try {
    const settings = await (await api('/api/settings')).json();
    page.token = settings.token;
    $('physics-note').textContent = settings.notes.physics;
    drawGlossary(settings.notes);
    buildForm(settings);
    pickScenario(settings);
    pickReference();
    takeLoaded(settings);
  } catch (error) {
    banner(`The settings could not be loaded: ${error.message}`);
    return;
  }
  $('save').addEventListener('click', save);
  $('download').addEventListener('click', download);
  $('revert').addEventListener('click', revertAll);
  $('banner-reload').addEventListener('click', reload);
  $('settings').addEventListener('submit', (event) => event.preventDefault());
  window.addEventListener('beforeunload', (event) => {
    if (changes().length > 0 || problems()) event.preventDefault();
  });
  loadVersions();
  refresh();
}

start();
