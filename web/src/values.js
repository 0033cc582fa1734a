// Property values of nodes and edges: their text for tooltips and, for the
// colour switch, colours computed the way the static picture computes them
// (numbers through the colour map, texts and booleans as categories, colours
// as they are).

function hex2(v) {
  return v.toString(16).padStart(2, "0");
}

export function rgbaText(rgba, i) {
  const r = rgba[4 * i], g = rgba[4 * i + 1], b = rgba[4 * i + 2], a = rgba[4 * i + 3];
  return a === 255 ? "#" + hex2(r) + hex2(g) + hex2(b) : `rgba(${r},${g},${b},${(a / 255).toFixed(3)})`;
}

// One property of the page: {name, kind, text(i), color(cmap, palette, other)}.
export class Values {
  constructor(column, data) {
    this.name = column.name;
    this.kind = column.kind;
    this.distinct = column.distinct || 0;
    this.values = data.array(column.section);
    if (this.kind === "text") this.dict = data.texts(column.section + ".dict");
  }

  text(i) {
    switch (this.kind) {
      case "number":
        return String(this.values[i]);
      case "bool":
        return this.values[i] ? "true" : "false";
      case "color":
        return rgbaText(this.values, i);
      default:
        return this.dict.get(this.values[i]);
    }
  }

  // {colors: an array of CSS colours per element, legend} for the colour switch.
  colors(count, colorMap, palette, other) {
    const colors = new Array(count);
    if (this.kind === "color") {
      for (let i = 0; i < count; i++) colors[i] = rgbaText(this.values, i);
      return { colors, legend: { swatches: [], bars: [], note: "colours as they are" } };
    }
    if (this.kind === "number") {
      let min = Infinity, max = -Infinity;
      for (let i = 0; i < count; i++) {
        const v = this.values[i];
        if (Number.isFinite(v)) (min = Math.min(min, v)), (max = Math.max(max, v));
      }
      if (min > max) min = max = 0;
      const last = colorMap.length - 1;
      for (let i = 0; i < count; i++) {
        const v = this.values[i];
        const t = !Number.isFinite(v) ? 0 : max > min ? (v - min) / (max - min) : 0.5;
        colors[i] = colorMap[Math.round(Math.min(1, Math.max(0, t)) * last)];
      }
      const ramp = [];
      for (let k = 0; k <= 8; k++) ramp.push(colorMap[Math.round((k / 8) * last)]);
      return { colors, legend: { swatches: [], bars: [{ name: this.name, min, max, ramp }] } };
    }
    // Categories: the most frequent get the palette, in order of first appearance.
    const key = (i) => (this.kind === "bool" ? this.values[i] : this.values[i]);
    const first = new Map(), counts = new Map();
    for (let i = 0; i < count; i++) {
      const k = key(i);
      if (!first.has(k)) first.set(k, i), counts.set(k, 0);
      counts.set(k, counts.get(k) + 1);
    }
    const order = [...first.keys()];
    const byCount = order.slice().sort((a, b) => counts.get(b) - counts.get(a) || first.get(a) - first.get(b));
    const coloured = new Set(byCount.slice(0, palette.length));
    const colorOf = new Map();
    const swatches = [];
    let others = 0, next = 0;
    for (const k of order) {
      if (!coloured.has(k)) {
        others += counts.get(k);
        colorOf.set(k, other);
        continue;
      }
      colorOf.set(k, palette[next++]);
      swatches.push({ text: this.text(first.get(k)), color: colorOf.get(k) });
    }
    if (others) swatches.push({ text: `other (${others})`, color: other });
    for (let i = 0; i < count; i++) colors[i] = colorOf.get(key(i));
    return { colors, legend: { swatches, bars: [], title: this.name } };
  }
}
