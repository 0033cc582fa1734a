// Reads the graph's data out of the page: the JSON header and the compressed
// payload of typed arrays (written by the vkrb drawing code, PageData.h).

const BASE64 = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The bytes of a base64 text (padding allowed, nothing else).
export function decodeBase64(text) {
  const table = new Uint8Array(256).fill(255);
  for (let i = 0; i < 64; i++) table[BASE64.charCodeAt(i)] = i;
  let end = text.length;
  while (end > 0 && text[end - 1] === "=") end--;
  const out = new Uint8Array(Math.floor((end * 3) / 4));
  let o = 0, bits = 0, acc = 0;
  for (let i = 0; i < end; i++) {
    const v = table[text.charCodeAt(i)];
    if (v === 255) throw new Error("the page's data is damaged (not base64 at " + i + ")");
    acc = (acc << 6) | v;
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      out[o++] = (acc >> bits) & 255;
    }
  }
  return out;
}

async function inflate(bytes) {
  const stream = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("deflate"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

const WIDTH = { u8: 1, u32: 4, f32: 4, f64: 8 };
const ARRAY = { u8: Uint8Array, u32: Uint32Array, f32: Float32Array, f64: Float64Array };

// One section's typed array, its bytes gathered back from their planes.
function readSection(payload, s) {
  const width = WIDTH[s.type];
  if (!width || s.offset + s.count * width > payload.length) throw new Error("the page's data is damaged (" + s.name + ")");
  if (width === 1) return payload.subarray(s.offset, s.offset + s.count);
  const bytes = new Uint8Array(s.count * width);
  for (let k = 0; k < width; k++) {
    const plane = payload.subarray(s.offset + k * s.count, s.offset + (k + 1) * s.count);
    for (let i = 0, o = k; i < s.count; i++, o += width) bytes[o] = plane[i];
  }
  return new ARRAY[s.type](bytes.buffer);
}

// A list of texts stored as NAME.bytes and NAME.ends; each decoded when first asked for.
class Texts {
  constructor(bytes, ends) {
    this.bytes = bytes;
    this.ends = ends;
    this.cache = new Map();
    this.decoder = new TextDecoder();
  }
  get length() {
    return this.ends.length;
  }
  get(i) {
    let t = this.cache.get(i);
    if (t === undefined) {
      t = this.decoder.decode(this.bytes.subarray(i ? this.ends[i - 1] : 0, this.ends[i]));
      this.cache.set(i, t);
    }
    return t;
  }
}

// {head, array(name), texts(name)} of the page's data elements.
export async function loadData(doc) {
  const head = JSON.parse(doc.getElementById("vkrb-head").textContent);
  const payload = await inflate(decodeBase64(doc.getElementById("vkrb-data").textContent.trim()));
  if (payload.length !== head.size) throw new Error("the page's data is damaged (size)");
  const byName = new Map(head.sections.map((s) => [s.name, s]));
  const array = (name) => {
    const s = byName.get(name);
    return s ? readSection(payload, s) : null;
  };
  const texts = (name) => {
    const bytes = array(name + ".bytes"), ends = array(name + ".ends");
    return bytes && ends ? new Texts(bytes, ends) : null;
  };
  return { head, array, texts };
}
