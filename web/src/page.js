// The interactive page of `vkrb draw FILE OUT.html`: the graph drawn by sigma
// (WebGL) from the page's own data, with labels by zoom level, tooltips,
// pinning, search, the legend and the colour switch. window.vkrb exposes the
// state for the browser tests.
import Graph from "graphology";
import Sigma from "sigma";
import { EdgeArrowProgram, EdgeLineProgram, EdgeRectangleProgram, NodePointProgram } from "sigma/rendering";

import { loadData } from "./data.js";
import { NodeGrid, nearestEdge } from "./pick.js";
import { drawLabels, drawOutlines } from "./overlays.js";
import { addOutlineToggles, colorLegend, describeScales, element } from "./panel.js";
import { nodeFinder } from "./search.js";
import { rgbaText, Values } from "./values.js";

const FADED = "#e4e4e4";
const SEARCH_RESULTS = 8;
// A node this close to the pointer (in pixels beyond its disc) is under it.
const PICK_SLACK = 6;
const EDGE_SLACK = 4;
const STAGE_PADDING = 20;
const $ = (id) => document.getElementById(id);

async function main() {
  const t0 = performance.now();
  const data = await loadData(document);
  const head = data.head;
  const n = head.nodes, m = head.edges;
  const x = data.array("x"), y = data.array("y"), radius = data.array("radius"), fill = data.array("fill");
  const source = data.array("source"), target = data.array("target");
  const edgeWidth = data.array("edgeWidth"), edgeColor = data.array("edgeColor");
  const nodeId = data.array("nodeId") || Uint32Array.from({ length: n }, (_, i) => i);
  const edgeId = data.array("edgeId");
  for (const [name, a, count] of [["x", x, n], ["y", y, n], ["radius", radius, n], ["fill", fill, 4 * n],
                                  ["source", source, m], ["target", target, m], ["edgeWidth", edgeWidth, m],
                                  ["edgeColor", edgeColor, 4 * m], ["nodeId", nodeId, n]])
    if (!a || a.length !== count) throw new Error(`the page's data is damaged (${name})`);
  for (let i = 0; i < m; i++)
    if (source[i] >= n || target[i] >= n) throw new Error("the page's data is damaged (edge ends)");
  const labels = data.texts("label");
  const nodeProps = head.nodeProperties.map((p) => new Values(p, data));
  const edgeProps = head.edgeProperties.map((p) => new Values(p, data));
  const labelOf = (i) => (labels ? labels.get(i) : "node " + nodeId[i]);
  const tDecoded = performance.now();

  document.title = head.title || "graph";
  $("title").textContent = head.title || "";
  $("counts").textContent = `${n} nodes, ${m} edges`;
  if (!head.transparent) document.body.style.background = head.background;

  // The frame holds every node's disc and every outline (graph coordinates: y up).
  const frame = { x: [Infinity, -Infinity], y: [Infinity, -Infinity] };
  const grow = (px, py) => {
    frame.x[0] = Math.min(frame.x[0], px), frame.x[1] = Math.max(frame.x[1], px);
    frame.y[0] = Math.min(frame.y[0], py), frame.y[1] = Math.max(frame.y[1], py);
  };
  for (let i = 0; i < n; i++) grow(x[i] - radius[i], -y[i] - radius[i]), grow(x[i] + radius[i], -y[i] + radius[i]);
  for (const s of head.subgraphs) for (let j = 0; j + 1 < s.outline.length; j += 2) grow(s.outline[j], -s.outline[j + 1]);

  // The scene's radii and widths are pixels of a picture of the layout's extent:
  // scaled to what one unit of it spans on this screen, as the renderer will
  // frame it (checked once it has, and corrected if it differs).
  const view = $("graph").getBoundingClientRect();
  const framed = n > 0 && (!head.thin || head.subgraphs.length > 0);
  const [x0, x1] = framed ? frame.x : extent(x), [y0, y1] = framed ? frame.y : extent(y);
  const side = (a, b) => (b > a ? b - a : 1); // no node, or all in one place: any unit
  const span = { width: side(x0, x1), height: side(y0, y1) };
  const guess = framedPixelsPerUnit(view, span, STAGE_PADDING);
  const graph = new Graph({ type: head.directed ? "directed" : "undirected", multi: true, allowSelfLoops: true });
  const degree = new Uint32Array(n);
  for (let i = 0; i < n; i++)
    graph.addNode(String(i), { x: x[i], y: -y[i], size: radius[i] * guess, color: rgbaText(fill, i) });
  // Many nodes: one-pixel lines without arrows, as in the static picture.
  const edgeType = head.thin ? "thin" : head.directed ? "arrow" : "line";
  for (let i = 0; i < m; i++) {
    degree[source[i]]++;
    if (target[i] !== source[i]) degree[target[i]]++;
    graph.addEdgeWithKey(String(i), String(source[i]), String(target[i]), {
      size: edgeWidth[i] * guess, color: rgbaText(edgeColor, i), type: edgeType,
    });
  }
  const tGraph = performance.now();

  // Most important first: larger nodes, then more connected ones.
  const order = Array.from({ length: n }, (_, i) => i);
  order.sort((a, b) => radius[b] - radius[a] || degree[b] - degree[a] || a - b);

  let pinned = null; // the pinned node's index, or null
  let neighbours = null;
  const state = { labelsShown: [] };
  const renderer = new Sigma(graph, $("graph"), {
    // Sizes in pixels at the first zoom level, growing with the square root of the
    // zoom, so that zooming in pulls crowded nodes apart.
    itemSizesReference: "screen",
    zoomToSizeRatioFunction: Math.sqrt,
    minEdgeThickness: 0.6,
    renderLabels: false,
    defaultEdgeType: edgeType,
    defaultNodeType: head.thin ? "point" : "circle",
    nodeProgramClasses: { point: NodePointProgram },
    edgeProgramClasses: { arrow: EdgeArrowProgram, line: EdgeRectangleProgram, thin: EdgeLineProgram },
    minCameraRatio: 0.001,
    maxCameraRatio: 10,
    stagePadding: STAGE_PADDING,
    defaultDrawNodeHover: (ctx, d) => {
      ctx.beginPath();
      ctx.arc(d.x, d.y, d.size + 3, 0, Math.PI * 2);
      ctx.strokeStyle = "#222";
      ctx.lineWidth = 2;
      ctx.stroke();
    },
    nodeReducer: (key, attrs) => {
      if (neighbours === null || neighbours.has(key)) return attrs;
      return { ...attrs, color: FADED, zIndex: 0 };
    },
    edgeReducer: (key, attrs) => {
      if (pinned === null) return attrs;
      const i = Number(key);
      if (source[i] === pinned || target[i] === pinned) return attrs;
      return { ...attrs, color: FADED };
    },
  });

  const tSigma = performance.now();
  // The frame takes a second pass over the data: only where discs or outlines would be cut.
  if (framed) renderer.setCustomBBox(frame).refresh();

  const origin = renderer.graphToViewport({ x: 0, y: 0 }), unit = renderer.graphToViewport({ x: 100, y: 0 });
  const k = Math.hypot(unit.x - origin.x, unit.y - origin.y) / 100 || 1;
  const rescaled = Math.abs(k / guess - 1) > 0.01;
  if (rescaled) {
    graph.updateEachNodeAttributes((key, a) => ((a.size = radius[Number(key)] * k), a), { attributes: ["size"] });
    graph.updateEachEdgeAttributes((key, a) => ((a.size = edgeWidth[Number(key)] * k), a), { attributes: ["size"] });
  }

  const tSized = performance.now();
  // Overlays.
  const light = head.transparent || luminanceOf(head.background) > 0.4;
  const textColor = light ? "#222" : "#eee", haloColor = light ? "rgba(255,255,255,0.8)" : "rgba(0,0,0,0.6)";
  const shownOutlines = head.subgraphs.map(() => true);
  const redrawOverlays = () => {
    state.labelsShown = drawLabels($("labels"), renderer, order, labelOf,
                                   neighbours ? (i) => !neighbours.has(String(i)) : null, textColor, haloColor);
    drawOutlines($("outlines"), renderer, head.subgraphs, shownOutlines);
  };
  renderer.on("afterRender", redrawOverlays);
  redrawOverlays();

  // Tooltip.
  const tip = $("tooltip");
  const showTip = (title, rows, px, py) => {
    tip.replaceChildren(element("div", title, "tip-title"));
    const table = element("table");
    for (const [k, v] of rows) {
      const tr = element("tr");
      tr.append(element("th", k), element("td", v));
      table.append(tr);
    }
    tip.append(table);
    tip.hidden = false;
    const box = $("graph").getBoundingClientRect();
    tip.style.left = Math.min(px + 14, box.width - tip.offsetWidth - 4) + "px";
    tip.style.top = Math.min(py + 14, box.height - tip.offsetHeight - 4) + "px";
  };
  const nodeRows = (i) => [["id", String(nodeId[i])], ["edges", String(degree[i])],
                           ...nodeProps.map((p) => [p.name, p.text(i)])];
  const showNodeTip = (i) => {
    const d = renderer.getNodeDisplayData(String(i));
    const p = renderer.framedGraphToViewport(d);
    showTip(labelOf(i), nodeRows(i), p.x, p.y);
  };
  const hideTip = () => {
    if (pinned === null) tip.hidden = true;
    else showNodeTip(pinned);
  };
  // Hover and click through the grid, so that nodes below a pixel can be picked
  // too; edges (on pages that carry their values) by their nearest segment.
  const gy = Float32Array.from(y, (v) => -v);
  const grid = new NodeGrid(x, gy, radius);
  const pixelsPerUnit = () => {
    const a = renderer.graphToViewport({ x: 0, y: 0 }), b = renderer.graphToViewport({ x: 100, y: 0 });
    return Math.hypot(b.x - a.x, b.y - a.y) / 100 || 1;
  };
  const nodeAt = (px, py) => {
    const p = renderer.viewportToGraph({ x: px, y: py });
    return grid.nearest(p.x, p.y, PICK_SLACK / pixelsPerUnit(), Math.sqrt(renderer.getCamera().ratio));
  };
  const edgeAt = (px, py) => {
    if (!edgeId) return -1;
    const p = renderer.viewportToGraph({ x: px, y: py });
    return nearestEdge(x, gy, source, target, p.x, p.y, EDGE_SLACK / pixelsPerUnit());
  };
  const showEdgeTip = (i, px, py) =>
    showTip(`${labelOf(source[i])} ${head.directed ? "→" : "—"} ${labelOf(target[i])}`,
            [["id", String(edgeId[i])], ...edgeProps.map((p) => [p.name, p.text(i)])], px, py);
  let hovered = -1, hoveredEdge = -1;
  $("graph").addEventListener("mousemove", (e) => {
    const box = $("graph").getBoundingClientRect();
    const px = e.clientX - box.left, py = e.clientY - box.top;
    const i = nodeAt(px, py);
    const edge = i >= 0 ? -1 : edgeAt(px, py);
    if (i === hovered && edge === hoveredEdge) return;
    hovered = i, hoveredEdge = edge;
    $("graph").style.cursor = i >= 0 ? "pointer" : "";
    if (i >= 0) showNodeTip(i);
    else if (edge >= 0) showEdgeTip(edge, px, py);
    else hideTip();
  });
  $("graph").addEventListener("mouseleave", () => {
    hovered = hoveredEdge = -1;
    hideTip();
  });

  const pin = (i) => {
    pinned = i;
    neighbours = i === null ? null : new Set([String(i), ...graph.neighbors(String(i))]);
    renderer.refresh({ skipIndexation: true });
    if (i === null) tip.hidden = true;
    else showNodeTip(i);
  };
  const clicked = ({ event }) => {
    const i = nodeAt(event.x, event.y);
    pin(i >= 0 ? i : null);
  };
  renderer.on("clickNode", clicked);
  renderer.on("clickStage", clicked);
  renderer.on("clickEdge", clicked);
  document.addEventListener("keydown", (e) => e.key === "Escape" && pinned !== null && pin(null));
  renderer.getCamera().on("updated", () => { if (pinned !== null) showNodeTip(pinned); });

  // Search by label or id.
  const search = $("search"), results = $("results");
  const find = nodeFinder(n, labelOf, nodeId, SEARCH_RESULTS);
  const focus = (i) => {
    const d = renderer.getNodeDisplayData(String(i));
    const camera = renderer.getCamera();
    camera.animate({ x: d.x, y: d.y, ratio: Math.min(camera.ratio, 0.25) }, { duration: 300 });
    pin(i);
    results.replaceChildren();
  };
  search.addEventListener("input", () => {
    results.replaceChildren(...find(search.value).map((i) => {
      const li = element("li", `${labelOf(i)} (id ${nodeId[i]})`);
      li.addEventListener("click", () => focus(i));
      return li;
    }));
    if (search.value.trim() && !results.childElementCount) results.append(element("li", "no node found", "none"));
  });
  search.addEventListener("keydown", (e) => {
    if (e.key !== "Enter") return;
    const found = find(search.value);
    if (found.length) focus(found[0]);
  });

  // Legend and the colour switch.
  const legend = head.legend;
  const initial = { colors: null, legend: legend.color };
  const select = $("color-by");
  select.append(new Option(legend.color.name ? `${legend.color.name} (as drawn)` : "as drawn", ""));
  const switchable = nodeProps.filter((p) => p.kind !== "text" || p.distinct <= head.categoryMax);
  switchable.forEach((p, k) => select.append(new Option(p.name, String(k))));
  const recolor = (choice) => {
    const c = choice === "" ? initial : switchable[Number(choice)].colors(n, head.colorMap, head.palette, head.other);
    graph.updateEachNodeAttributes((key, attrs) => {
      const i = Number(key);
      attrs.color = c.colors ? c.colors[i] : rgbaText(fill, i);
      return attrs;
    }, { attributes: ["color"] });
    colorLegend($("color-legend"), c.legend);
  };
  select.addEventListener("change", () => recolor(select.value));
  colorLegend($("color-legend"), legend.color);
  describeScales(head, { size: $("size-legend"), edges: $("edge-legend") });
  addOutlineToggles($("subgraphs"), head.subgraphs, (k, shown) => {
    shownOutlines[k] = shown;
    redrawOverlays();
  });

  const tPanel = performance.now();
  await new Promise((resolve) => requestAnimationFrame(resolve));
  const tFrame = performance.now();
  await new Promise((resolve) => requestAnimationFrame(resolve));
  const tReady = performance.now();
  Object.assign(window.vkrb, {
    ready: true, renderer, graph, head, state, find, focus, recolor, pin,
    timings: { decode: tDecoded - t0, graph: tGraph - tDecoded, sigma: tSigma - tGraph, sized: tSized - tSigma,
               rescaled, panel: tPanel - tSized, frame: tFrame - tPanel, frame2: tReady - tFrame, total: tReady },
  });
}

// [min, max] of an array.
function extent(values) {
  let min = Infinity, max = -Infinity;
  for (const v of values) (min = Math.min(min, v)), (max = Math.max(max, v));
  return [min, max];
}

// Viewport pixels per graph unit when the renderer frames a graph of span
// (graph units) in view (pixels) with padding, at the first zoom level.
function framedPixelsPerUnit(view, span, padding) {
  const smallest = Math.min(view.width, view.height) - 2 * padding;
  const viewRatio = view.height / view.width, graphRatio = span.height / span.width;
  const across = (viewRatio < 1 && graphRatio > 1) || (viewRatio > 1 && graphRatio < 1);
  const correction = across ? 1 : Math.min(Math.max(graphRatio, 1 / graphRatio), Math.max(1 / viewRatio, viewRatio));
  return (smallest * correction) / Math.max(span.width, span.height);
}

function luminanceOf(hex) {
  const v = parseInt(hex.slice(1), 16);
  return (0.2126 * ((v >> 16) & 255) + 0.7152 * ((v >> 8) & 255) + 0.0722 * (v & 255)) / 255;
}

window.vkrb = { ready: false, error: null };
main().catch((e) => {
  window.vkrb.error = String(e && e.message ? e.message : e);
  $("error").textContent = "This page cannot show its graph: " + window.vkrb.error;
  $("error").hidden = false;
  throw e;
});
