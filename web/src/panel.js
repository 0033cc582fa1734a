// The side panel's parts: the colour legend, the size and edge legends, and
// the subgraph outline toggles. All text goes in as text, never as markup.

export function element(tag, text, className) {
  const e = document.createElement(tag);
  if (text !== undefined) e.textContent = text;
  if (className) e.className = className;
  return e;
}

export function formatNumber(v) {
  return Number.isInteger(v) ? String(v) : Number(v.toPrecision(4)).toString();
}

// The legend's colour part into box: bars ({min, max, ramp}) and swatches ({text, color}).
export function colorLegend(box, legend) {
  box.replaceChildren();
  for (const bar of legend.bars || []) {
    const row = element("div", undefined, "bar");
    row.append(element("span", formatNumber(bar.min)));
    const ramp = element("span", undefined, "ramp");
    ramp.style.background = `linear-gradient(to right, ${bar.ramp.join(", ")})`;
    row.append(ramp, element("span", formatNumber(bar.max)));
    box.append(row);
  }
  for (const s of legend.swatches || []) {
    const row = element("div", undefined, "swatch");
    const dot = element("span", undefined, "dot");
    dot.style.background = s.color;
    row.append(dot, element("span", s.text));
    box.append(row);
  }
  if (legend.note) box.append(element("div", legend.note, "note"));
}

// The size legend and the edges' (colour, width, arrows) into boxes.size and boxes.edges.
export function describeScales(head, boxes) {
  const legend = head.legend;
  const scaleText = (s) => (s.min !== undefined ? `${s.name}: ${formatNumber(s.min)} to ${formatNumber(s.max)}` : s.name);
  if (legend.size) boxes.size.textContent = "size: " + scaleText(legend.size);
  const parts = [];
  if (legend.edgeColor) parts.push("edge colour: " + legend.edgeColor.name);
  if (legend.edgeWidth) parts.push("edge width: " + scaleText(legend.edgeWidth));
  if (head.directed && !head.thin) parts.push("arrows: edge direction");
  boxes.edges.replaceChildren(element("div", parts.join("; ")));
  if (legend.edgeColor && legend.edgeColor.ramp) {
    const bar = element("div");
    colorLegend(bar, { bars: [legend.edgeColor] });
    boxes.edges.append(bar);
  }
}

// One checkbox per subgraph ({caption, color, depth}) into box, indented by
// depth; onToggle(k, shown) on each change. box stays hidden without subgraphs.
export function addOutlineToggles(box, subgraphs, onToggle) {
  subgraphs.forEach((s, k) => {
    const label = element("label", undefined, "outline");
    const check = element("input");
    check.type = "checkbox";
    check.checked = true;
    check.addEventListener("change", () => onToggle(k, check.checked));
    const dot = element("span", undefined, "dot");
    dot.style.borderColor = s.color;
    label.style.paddingLeft = (s.depth - 1) * 10 + "px";
    label.append(check, dot, element("span", s.caption));
    box.append(label);
  });
  box.hidden = subgraphs.length === 0;
}
