// The tuning page's behaviour: builds the form from GET /api/settings, rides each change through
// POST /api/preview and draws the answer; Save and Download. Every user's text goes in as text.
'use strict';

// Changes are debounced by the ride itself rather than by a fixed pause: the first change rides
// at once (after the events of the same moment, so one drag step is one ride), and whatever
// changes while a ride is in flight is gathered into one more ride, with the latest values.
const debounceMs = 0;
const rawMax = 4294967295;  // what the plug-in's reader can give back
const timingsKept = 200;    // bench/serveRedraw.mjs reads at most 41

const page = {
  settings: null,          // GET /api/settings
  loaded: new Map(),       // "SECTION KEY" -> raw, as the file was loaded
  edited: new Map(),       // "SECTION KEY" -> raw, as the form holds it
  rows: new Map(),         // "SECTION KEY" -> the row's elements
  sectionWarnings: new Map(),
  drawn: 0,                // previews drawn so far, as body's data-drawn for the checks to wait on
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

function usedText(raw, isSwitch) {
  if (isSwitch) return raw !== 0 ? 'on' : 'off';
  return `= ${(raw / 1000).toLocaleString('en', { maximumFractionDigits: 3 })}`;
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
  const number = element('input', 'number');
  Object.assign(number, { type: 'number', id: label.htmlFor, min: 0, max: rawMax, step: 1,
                          value: entry.raw });
  const slider = element('input', 'slider');
  Object.assign(slider, { type: 'range', min: 0, max: sliderMax(entry.raw, entry.switch),
                          step: entry.switch ? 1 : 10, value: entry.raw });
  slider.setAttribute('aria-label', `${entry.key} slider`);
  const used = element('span', 'used', usedText(entry.raw, entry.switch));
  const was = element('span', 'was');
  const undo = element('button', 'undo', '↺');
  Object.assign(undo, { type: 'button', title: 'Back to the value as loaded', hidden: true });
  const line = element('div', 'line');
  line.append(label, number, slider, used, was, undo);
  row.append(line, element('p', 'help', entry.help));
  if (entry.reads > 1)
    row.append(element('p', 'shared', `Shared: ${entry.read_by.join(' and ')} read this one value.`));
  if (entry.feeds.length > 0) row.append(element('p', 'feeds', `Feeds: ${entry.feeds.join(', ')}`));
  const warnings = element('ul', 'warnings');
  row.append(warnings);
  page.rows.set(id, { row, number, slider, used, was, undo, warnings, isSwitch: entry.switch });
  number.addEventListener('input', () => valueTyped(id, number));
  slider.addEventListener('input', () => valueTyped(id, slider));
  undo.addEventListener('click', () => setValue(id, page.loaded.get(id)));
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
// write the old value back over someone else's edit.
function takeLoaded(settings) {
  page.settings = settings;
  $('file-name').textContent = settings.file;
  banner(settings.starting_point);
  for (const section of settings.sections)
    for (const entry of section.keys) {
      const id = keyId(section.section, entry.key);
      const before = page.loaded.get(id);
      page.loaded.set(id, entry.raw);
      const untouched = !page.edited.has(id) || page.edited.get(id) === before;
      const typing = page.rows.get(id).number.classList.contains('invalid');
      if (untouched && !typing) showValue(id, entry.raw);
      else markRow(id);
    }
  showWarnings(settings.settings.warnings);
}

function markRow(id) {
  const r = page.rows.get(id);
  const raw = page.edited.get(id), loaded = page.loaded.get(id);
  const changed = raw !== loaded;
  r.row.classList.toggle('changed', changed);
  r.was.textContent = changed ? `was ${loaded}` : '';
  r.undo.hidden = !changed;
  r.used.textContent = Number.isInteger(raw) ? usedText(raw, r.isSwitch) : '';
}

// Puts raw in the row's fields as the form's value; the field the tuner is typing in keeps
// the text as typed.
function showValue(id, raw, typedIn) {
  const r = page.rows.get(id);
  r.number.classList.remove('invalid');
  if (typedIn !== r.number) r.number.value = raw;
  if (raw > Number(r.slider.max)) r.slider.max = sliderMax(raw, r.isSwitch);
  if (typedIn !== r.slider) r.slider.value = raw;
  page.edited.set(id, raw);
  markRow(id);
}

function setValue(id, raw) {
  $('saved').textContent = '';
  showValue(id, raw);
  schedule();
}

function valueTyped(id, field) {
  $('saved').textContent = '';
  const r = page.rows.get(id);
  const text = field.value.trim();
  const raw = /^\d+$/.test(text) ? Number(text) : NaN;
  if (!Number.isSafeInteger(raw) || raw > rawMax) {
    r.number.classList.add('invalid');
    r.used.textContent = 'a whole number from 0 to 4294967295';
    return;
  }
  showValue(id, raw, field);
  schedule();
}

function schedule() {
  page.changedAt = performance.now();
  if (page.riding) {
    page.again = true;
    return;
  }
  clearTimeout(page.timer);
  page.timer = setTimeout(refresh, debounceMs);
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
    const response = await api('/api/preview', { changes: changes(), scenario: $('scenario').value });
    const answer = await response.json();
    const answeredAt = performance.now();
    await draw(answer);
    page.timings.push({ changedAt, askedAt, answeredAt, drawnAt: performance.now() });
    if (page.timings.length > timingsKept) page.timings.shift();
    document.body.dataset.drawn = String(++page.drawn);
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

function drawSummary(loaded, edited, differences, offScale) {
  const table = $('summary');
  const head = element('tr');
  head.append(...['', 'as loaded', 'edited', 'difference'].map((t) => element('th', null, t)));
  const rows = [head];
  for (const total of page.settings.totals) {
    const { key, label, unit, decimals } = total;
    const tr = element('tr');
    const value = element('td', offScale ? 'edited offscale' : 'edited', figureText(edited[key], total, true));
    value.dataset.key = key;
    value.dataset.value = edited[key] === null ? '' : String(edited[key]);
    const change = element('td', 'difference', differenceText(differences[key][1], decimals));
    tr.classList.toggle('changed', change.textContent !== '');
    tr.append(element('th', null, unit ? `${label} (${unit})` : label),
              element('td', null, figureText(loaded[key], total, true)), value, change);
    rows.push(tr);
  }
  table.replaceChildren(...rows);
}

function drawDiffering(keys) {
  const box = $('differing');
  if (keys.length === 0) {
    box.replaceChildren(element('p', 'same', 'No value differs from the file as loaded.'));
    return;
  }
  const list = element('ul');
  for (const key of keys)
    list.append(element('li', null, `[${key.section}] ${key.key}: ${key.raw[0]} → ${key.raw[1]}` +
      (key.feeds.length ? ` (feeds ${key.feeds.join(', ')})` : '')));
  box.replaceChildren(element('p', null, 'Changed:'), list);
}

// The maneuvers a changed key feeds first, their differences marked; then the knock-on ones,
// changed only by what rode before them, muted and unmarked.
function drawManeuvers(maneuvers, keysDiffer, offScale) {
  const measures = page.settings.measures;
  const notes = page.settings.notes;
  const head = element('tr');
  head.append(element('th', null, 'maneuver'));
  for (const m of measures)
    head.append(element('th', null, m.unit ? `${m.label} (${m.unit})` : m.label));
  const rows = [head];
  const fedFirst = [...maneuvers.filter((m) => m.fed || !keysDiffer),
                    ...maneuvers.filter((m) => !m.fed && keysDiffer)];
  for (const maneuver of fedFirst) {
    const knockOn = keysDiffer && !maneuver.fed;
    const tr = element('tr', knockOn ? 'knock-on' : null);
    const fastRight = maneuver.maneuver === 'fast right';
    const name = element('th', null, maneuver.maneuver + (fastRight ? ' *' : ''));
    name.style.borderLeftColor = maneuver.colour;
    name.title = knockOn ? notes.knock_on : (fastRight ? notes.fixed_push : '');
    tr.append(name);
    const ridden = maneuver.values.time_s[1] !== null;
    for (const m of measures) {
      const td = element('td', offScale ? 'offscale' : null, figureText(maneuver.values[m.key][1], m, ridden));
      const difference = differenceText(maneuver.differences[m.key][1], m.decimals);
      if (difference) {
        if (!knockOn && !offScale) td.classList.add('changed');
        td.append(element('small', null, difference));
      }
      tr.append(td);
    }
    rows.push(tr);
  }
  $('maneuvers').replaceChildren(...rows);
}

// What changed, in words, for the maneuvers a changed key feeds; the edited ride off the scale
// says so instead.
function drawVerdicts(verdicts, offScale) {
  const lines = offScale ? [`The edited ride is off the scale: ${page.settings.notes.off_scale}.`] : [];
  $('verdicts').replaceChildren(...[...lines, ...verdicts].map((line) => element('li', null, line)));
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
// no script in them either way.
function drawPicture(figure, svg) {
  const drawing = new DOMParser().parseFromString(svg, 'image/svg+xml');
  if (drawing.querySelector('parsererror')) {
    figure.replaceChildren(element('p', 'warning', 'This drawing could not be read.'));
    return;
  }
  figure.replaceChildren(document.importNode(drawing.documentElement, true));
}

// Resolves once the browser has laid out and painted what the page just changed: a task
// queued from the next frame's callback runs after that frame's paint.
function painted() {
  return new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
}

async function draw(answer) {
  const [loaded, edited] = answer.runs;
  drawSummary(loaded.summary, edited.summary, answer.summary_differences, edited.off_scale);
  drawDiffering(answer.differing_keys);
  drawVerdicts(answer.verdicts, edited.off_scale);
  drawManeuvers(answer.maneuvers, answer.differing_keys.length > 0, edited.off_scale);
  showWarnings(edited.settings.warnings);
  drawPicture($('track'), answer.track_svg);
  drawPicture($('plot'), answer.plot_svg);
  drawPicture($('aligned'), answer.aligned_svg);
  await painted();
}

// Whether every field holds a value the file can take; if not, the tuner is told which.
function allValid() {
  const bad = [...page.rows.entries()].filter(([, r]) => r.number.classList.contains('invalid'));
  if (bad.length > 0) status(`fix ${bad.map(([id]) => id.split(' ')[1]).join(', ')} first`);
  return bad.length === 0;
}

async function save() {
  if (!allValid()) return;
  status('saving…');
  try {
    const answer = await (await api('/api/save', { changes: changes() })).json();
    takeLoaded(answer.settings);
    status('');
    // Stays until the next change, while the ride redraws without the marks.
    $('saved').textContent = answer.saved
      ? `saved ${answer.file}` + (answer.backup ? `; the previous version is ${answer.backup}` : '')
      : answer.message;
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
    schedule();
  } catch (error) {
    banner(`Not reloaded: ${error.message}`, true);
  }
}

async function download() {
  if (!allValid()) return;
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
  for (const [id, raw] of page.loaded) if (page.edited.get(id) !== raw) setValue(id, raw);
}

function pickScenario(settings) {
  const select = $('scenario');
  for (const scenario of settings.scenarios) {
    const option = element('option', null, scenario.name);
    option.value = scenario.name;
    option.dataset.description = scenario.description;
    select.append(option);
  }
  select.value = settings.scenario;
  const describe = () => {
    $('scenario-description').textContent = select.selectedOptions[0]?.dataset.description || '';
  };
  describe();
  select.addEventListener('change', () => { describe(); schedule(); });
}

async function start() {
  try {
    const settings = await (await api('/api/settings')).json();
    page.token = settings.token;
    $('physics-note').textContent = settings.notes.physics;
    drawGlossary(settings.notes);
    buildForm(settings);
    pickScenario(settings);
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
    if (changes().length > 0) event.preventDefault();
  });
  refresh();
}

start();
