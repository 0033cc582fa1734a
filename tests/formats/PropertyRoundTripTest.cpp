// Writers proven by readers: seeded random graphs whose ids, names and
// values hold every control character, tag-shaped strings, quotes and
// backslashes, byte order marks, NaN and infinities, 64-bit integers and
// the formats' own key names go through every writer; our reader must
// accept each output and see the graph as the format holds it, and the
// peers that read the format (NetworkX, python-igraph, pandas, Graphviz's gc) must
// read it too and see the same nodes and edges; xmllint finds every GraphML
// file well-formed.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FormatHarness.h"
#include "GraphText.h"
#include "PeerShell.h"
#include "vekra/DoubleProperty.h"
#include "vekra/IntegerProperty.h"
#include "vekra/StringProperty.h"

namespace {

// Pieces the random texts are made of: what breaks a writer or a reader.
const char* const PIECES[] = {
    "a", "b", "Z", " ", "\t", "\n", "\r", "\r\n", "\"", "\\", "\\\"", "\\\n", "<", ">", "<b>x</b>", "<tag>",
    "<x> + <y>", "&", "&amp;", "&#9;", "]", "[", "#", "%", ",", ";", "{", "}", "=", "\xEF\xBB\xBF", "\xC3\xA9",
    "\xE6\x97\xA5\xE6\x9C\xAC", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF", "\xEF\xBF\xBE", "\x01", "\x1F", "\x7F", "source", "target", "id", "-", "0",
    "1.5", "nan", "inf", "true", "node", "graph", "--", "->", "/*", "//", "'"};

// Every C0 control character joins the pieces too.
std::string randomText(std::mt19937& rng) {
  std::string s;
  const int parts = 1 + static_cast<int>(rng() % 4);
  for (int i = 0; i < parts; ++i) {
    if (rng() % 8 == 0) s += static_cast<char>(1 + rng() % 31);
    else s += PIECES[rng() % (sizeof PIECES / sizeof PIECES[0])];
  }
  return s;
}

double randomDouble(std::mt19937& rng) {
  static const double SPECIAL[] = {std::numeric_limits<double>::quiet_NaN(), HUGE_VAL, -HUGE_VAL, 1e300, 0.1, -2.5, 1e-300};
  return rng() % 2 ? SPECIAL[rng() % 7] : static_cast<double>(rng() % 100000) / 7.0;
}

int randomInt(std::mt19937& rng) {
  static const int SPECIAL[] = {std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 0, -1};
  return rng() % 3 ? static_cast<int>(rng() % 2001) - 1000 : SPECIAL[rng() % 4];
}

// Nodes with distinct random ids, random edges, a string "s" on nodes and
// edges, a double "w" on edges, an int "k" on nodes, a string named
// "source" on edges, and root attributes: a long beyond 2^53, a text.
// Without percentStart, no id starts with '%' (Graphviz's reader takes those
// for its own anonymous names: the DOT writer warns that they are renamed).
std::unique_ptr<vkr::Graph> randomGraph(std::mt19937& rng, bool percentStart) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  const unsigned int n = 1 + rng() % 10;
  std::vector<vkr::node> nodes;
  g->addNodes(n, nodes);
  std::vector<std::pair<vkr::node, vkr::node>> ends;
  for (unsigned int e = rng() % 15; e > 0; --e) ends.emplace_back(nodes[rng() % n], nodes[rng() % n]);
  std::vector<vkr::edge> edges;
  g->addEdges(ends, edges);
  vkr::StringProperty* id = g->getLocalProperty<vkr::StringProperty>("id");
  std::vector<std::string> used;
  for (const vkr::node v : nodes) {
    std::string text;
    do {
      text = randomText(rng);
      if (!percentStart && text[0] == '%') text.insert(0, "a");
    } while (std::find(used.begin(), used.end(), text) != used.end());
    used.push_back(text);
    id->setNodeValue(v, text);
  }
  vkr::StringProperty* s = g->getLocalProperty<vkr::StringProperty>("s");
  vkr::DoubleProperty* w = g->getLocalProperty<vkr::DoubleProperty>("w");
  vkr::IntegerProperty* k = g->getLocalProperty<vkr::IntegerProperty>("k");
  vkr::StringProperty* source = g->getLocalProperty<vkr::StringProperty>("source");
  for (const vkr::node v : nodes) {
    s->setNodeValue(v, randomText(rng));
    k->setNodeValue(v, randomInt(rng));
  }
  for (const vkr::edge e : edges) {
    s->setEdgeValue(e, randomText(rng));
    w->setEdgeValue(e, randomDouble(rng));
    source->setEdgeValue(e, randomText(rng));
  }
  // A property whose values are all its default is one no format writes.
  k->setNodeValue(nodes[0], 7);
  if (!edges.empty()) w->setEdgeValue(edges[0], 0.5);
  g->mutableAttributes().set<bool>("directed", rng() % 2 == 0);
  g->mutableAttributes().set<long>("big", (1L << 60) + 1);
  g->mutableAttributes().set<std::string>("title", randomText(rng));
  return g;
}

// What a format keeps of a text: XML holds no C0 control but tab, line feed
// and carriage return, nor DEL, U+FFFE, U+FFFF (each becomes U+FFFD).
std::string asXmlKeepsIt(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    const unsigned char u = static_cast<unsigned char>(s[i]);
    if (s.compare(i, 3, "\xEF\xBF\xBE") == 0 || s.compare(i, 3, "\xEF\xBF\xBF") == 0) {
      out += "\xEF\xBF\xBD";
      i += 2;
    } else if ((u < 0x20 && u != '\t' && u != '\n' && u != '\r') || u == 0x7F) {
      out += "\xEF\xBF\xBD";
    } else {
      out += s[i];
    }
  }
  return out;
}
std::string asItIs(const std::string& s) { return s; }
// DOT quotes every string; one with an odd run of backslashes before a quote,
// a line break or the end goes between angle brackets when its own brackets
// nest, else gets a space after such backslashes (with a warning).
std::string asDotKeepsIt(const std::string& s) {
  bool escaping = false;
  std::size_t run = 0;
  for (std::size_t i = 0; i <= s.size(); ++i) {
    if (i < s.size() && s[i] == '\\') {
      ++run;
      continue;
    }
    escaping = escaping || (run % 2 == 1 && (i == s.size() || s[i] == '"' || s[i] == '\n'));
    run = 0;
  }
  long depth = 0;
  bool nest = true;
  for (char c : s) {
    depth += c == '<' ? 1 : c == '>' ? -1 : 0;
    nest = nest && depth >= 0;
  }
  if (!escaping || (nest && depth == 0)) return s;  // quoted, or between brackets
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    out += s[i];
    if (s[i] == '\\' && (i + 1 == s.size() || s[i + 1] == '"' || s[i + 1] == '\n')) out += ' ';
  }
  return out;
}

struct Format {
  const char* name;      // the test's name
  const char* exporter;
  const char* importer;
  const char* file;
  const char* separator;  // text::separator for edge lists, or null
  std::string (*keeps)(const std::string&);
  const char* label;      // the property our reader finds the ids in ("id"; GML: "label")
  std::vector<const char*> nodeProperties, edgeProperties;  // compared by their text
  const char* peerFormat;  // peers.py's name of the format, or null
  bool graphviz;           // Graphviz's gc reads it
  bool xml;                // xmllint checks it is well-formed XML
};

std::ostream& operator<<(std::ostream& os, const Format& f) { return os << f.name; }

// The graph as the format holds it: each node by its id with the compared
// properties' texts, each edge by its ends' ids (sorted when undirected)
// with its properties' texts, sorted; the root's "big" attribute.
std::string view(const vkr::Graph& g, const Format& f, bool original) {
  vkr::PropertyInterface* ids = g.findProperty(original ? "id" : f.label);
  const auto text = [&](const std::string& s) { return original ? f.keeps(s) : s; };
  const auto name = [&](vkr::node n) { return ids ? text(ids->getNodeStringValue(n)) : std::string("?"); };
  const auto propertyName = [&](const char* p) {
    // GML writes an edge property "source" as "source_".
    return !original && std::string(f.exporter) == "GML Export" && std::string(p) == "source" ? "source_" : p;
  };
  std::vector<std::string> lines;
  for (unsigned int i = 0; i < g.numberOfNodes(); ++i) {
    std::string line = "node " + name(vkr::node(i));
    for (const char* p : f.nodeProperties) {
      vkr::PropertyInterface* prop = g.findProperty(propertyName(p));
      line += std::string(" ") + p + "=" + (prop ? text(prop->getNodeStringValue(vkr::node(i))) : "(none)");
    }
    lines.push_back(line);
  }
  // An edge list holds no direction (it reads back directed, with a warning).
  bool directed = false;
  g.attributes().get<bool>("directed", directed);
  if (f.separator) directed = true;
  for (unsigned int e = 0; e < g.numberOfEdges(); ++e) {
    std::string a = name(g.ends(vkr::edge(e)).first), b = name(g.ends(vkr::edge(e)).second);
    if (!directed && b < a) std::swap(a, b);
    std::string line = "edge " + a + " " + b;
    for (const char* p : f.edgeProperties) {
      vkr::PropertyInterface* prop = g.findProperty(propertyName(p));
      line += std::string(" ") + p + "=" + (prop ? text(prop->getEdgeStringValue(vkr::edge(e))) : "(none)");
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  long big = 0;
  g.attributes().get<long>("big", big);
  std::string s = "directed " + std::to_string(directed) + "\n";
  if (f.separator == nullptr) s += "big " + std::to_string(big) + "\n";
  for (const std::string& l : lines) s += l + "\n";
  return s;
}

// The node ids as peers.py's "ids" prints them: JSON strings, ASCII only.
std::string jsonString(const std::string& s) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    unsigned int cp = c, length = 1;
    if (c >= 0xF0) cp = c & 0x07, length = 4;
    else if (c >= 0xE0) cp = c & 0x0F, length = 3;
    else if (c >= 0xC0) cp = c & 0x1F, length = 2;
    for (unsigned int k = 1; k < length && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    i += length;
    char buffer[16];
    if (cp == '"' || cp == '\\') {
      out += '\\';
      out += static_cast<char>(cp);
    } else if (cp == '\n') {
      out += "\\n";
    } else if (cp == '\r') {
      out += "\\r";
    } else if (cp == '\t') {
      out += "\\t";
    } else if (cp < 0x20 || cp >= 0x7F) {
      if (cp >= 0x10000) {
        const unsigned int v = cp - 0x10000;
        std::snprintf(buffer, sizeof buffer, "\\u%04x\\u%04x", 0xD800 + (v >> 10), 0xDC00 + (v & 0x3FF));
      } else {
        std::snprintf(buffer, sizeof buffer, cp == 0x08 ? "\\b" : cp == 0x0C ? "\\f" : "\\u%04x", cp);
      }
      out += buffer;
    } else {
      out += static_cast<char>(cp);
    }
  }
  return out + "\"";
}

const Format FORMATS[] = {
#if VEKRA_HAVE_GRAPHML
    {"graphml", "GraphML Export", "GraphML Import", "p.graphml", nullptr, asXmlKeepsIt, "id", {"s", "k"}, {"s", "w", "source"},
     "graphml", false, true},
#endif
    {"gml", "GML Export", "GML Import", "p.gml", nullptr, asItIs, "label", {"s", "k"}, {"s", "w", "source"}, "gml", false, false},
#if VEKRA_HAVE_DOT
    {"dot", "DOT Export", "DOT Import", "p.dot", nullptr, asDotKeepsIt, "id", {"s", "k"}, {"s", "w", "source"}, nullptr, true, false},
#endif
    {"csv", "Edge List Export", "Edge List Import", "p.csv", ",", asItIs, "id", {}, {"s", "w", "source"}, "csv", false, false},
};

class PropertyRoundTrip : public testing::TestWithParam<Format> {};

TEST_P(PropertyRoundTrip, EveryOutputReadsBackAsTheFormatHoldsIt) {
  const Format& f = GetParam();
  std::mt19937 rng(20270103);
  const bool python = access(VEKRA_PYTHON, X_OK) == 0;
  unsigned int peerRuns = 0;
  for (int round = 0; round < 40; ++round) {
    std::unique_ptr<vkr::Graph> g = randomGraph(rng, !f.graphviz);
    vkr::DataSet params;
    if (f.separator) params.set<std::string>("text::separator", f.separator);
    const fmt_test::Exported out = fmt_test::exportWith(f.exporter, *g, params);
    // GraphML refuses ids that only control characters tell apart.
    if (!out.ok && std::string(f.name) == "graphml") {
      EXPECT_NE(out.error.find("differ only in characters XML cannot hold"), std::string::npos) << out.error;
      continue;
    }
    ASSERT_TRUE(out.ok) << "round " << round << ": " << out.error;
    TempFolder dir;
    const std::string path = dir.write(f.file, out.text);
    const fmt_test::Imported back = fmt_test::importWith(f.importer, path);
    ASSERT_TRUE(back.ok) << "round " << round << ": our reader refuses our output: " << back.error << "\n" << out.text;
    EXPECT_EQ(view(*back.graph, f, false), view(*g, f, true)) << "round " << round << "\n" << out.text;
    if (f.xml) {
      const fmt_test::Shell lint = fmt_test::run("xmllint --noout " + fmt_test::quote(path));
      if (lint.status != 127) {
        EXPECT_EQ(lint.status, 0) << "round " << round << ": " << lint.err << "\n" << out.text;
        ++peerRuns;
      }
    }
    if (f.graphviz && *VEKRA_DOT_PROGRAM) {
      const fmt_test::Shell gc = fmt_test::run("gc -n -e " + fmt_test::quote(path));
      EXPECT_EQ(gc.status, 0) << "round " << round << ": " << gc.err << "\n" << out.text;
      ++peerRuns;
    }
    if (!python || !f.peerFormat) continue;
    const bool table = std::string(f.peerFormat) == "csv";
    for (const char* lib : table ? std::vector<const char*>{"pandas"} : std::vector<const char*>{"networkx", "igraph"}) {
      const fmt_test::Shell peer = fmt_test::run(std::string(VEKRA_PYTHON) + " " + fmt_test::peersScript() + " ids " +
                                                 lib + " " + f.peerFormat + " " + fmt_test::quote(path));
      if (peer.status == 3) continue;
      ++peerRuns;
      ASSERT_EQ(peer.status, 0) << lib << " round " << round << ": " << peer.err << "\n" << out.text;
      std::string expected = std::to_string(g->numberOfNodes()) + " " + std::to_string(g->numberOfEdges()) + "\n";
      // igraph names GML nodes by their numeric ids: only the counts then.
      if (std::string(lib) == "igraph" && std::string(f.peerFormat) == "gml") {
        EXPECT_EQ(peer.out.substr(0, peer.out.find('\n') + 1), expected) << lib << " round " << round;
        continue;
      }
      std::vector<std::string> ids;
      vkr::PropertyInterface* id = g->findProperty("id");
      for (unsigned int n = 0; n < g->numberOfNodes(); ++n) {
        std::string text = f.keeps(id->getNodeStringValue(vkr::node(n)));
        // python-igraph reads '&' in an XML attribute value as "&#38;",
        // however it is written (&amp; or &#38;).
        if (std::string(lib) == "igraph" && std::string(f.peerFormat) == "graphml")
          for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) text.replace(at, 1, "&#38;");
        ids.push_back(jsonString(text));
      }
      std::sort(ids.begin(), ids.end());
      for (const std::string& s : ids) expected += s + "\n";
      EXPECT_EQ(peer.out, expected) << lib << " round " << round << "\n" << out.text;
    }
  }
  std::printf("%s: 40 graphs, %u peer readings\n", f.name, peerRuns);
}

INSTANTIATE_TEST_SUITE_P(Writers, PropertyRoundTrip, testing::ValuesIn(FORMATS),
                         [](const testing::TestParamInfo<Format>& info) { return std::string(info.param.name); });

}  // namespace
