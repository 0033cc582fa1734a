// The interactive page's data in process: the base64 and plane layout of the
// payload (PageData.h) read back the way the page reads it, and the page of a
// small graph (WebPage.h): its header parses, names every section, and holds
// no text that would end its <script> element early.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "DrawSupport.h"
#include "PageData.h"
#include "WebPage.h"
#include "vekra/BooleanProperty.h"
#include "vekra/DataSet.h"
#include "vekra/ColorProperty.h"
#include "vekra/DoubleProperty.h"
#include "vekra/IntegerProperty.h"
#include "vekra/StringProperty.h"

namespace {

using vkr::draw::PageData;

// Decodes by shifting six bits per character into acc and taking a byte off whenever eight or more
// are waiting. Only the lowest bits of acc, as many as the variable bits says, are still pending;
// older ones drop off the top unmasked. For "Zg==", Z is 25 and g is 32, so acc is 1632 with 12
// bits, and 1632 >> 4 gives 102, the letter f; the four bits left over are discarded at the
// padding.
std::vector<std::uint8_t> unbase64(const std::string& text) {
  static const std::string ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const std::size_t v = ALPHABET.find(c);
    // ADD_FAILURE records the failure without returning, which FAIL could not do in a function
    // that returns a value.
    if (v == std::string::npos) ADD_FAILURE() << "not base64: " << c;
    acc = (acc << 6) | std::uint32_t(v), bits += 6;
    if (bits >= 8) bits -= 8, out.push_back(std::uint8_t(acc >> bits));
  }
  return out;
}

// size is the length expected after decompression. The buffer has one byte more, so it is never
// empty and a payload one byte too long shows in the result's length instead of being cut to fit.
std::vector<std::uint8_t> inflate(const std::vector<std::uint8_t>& z, std::size_t size) {
  std::vector<std::uint8_t> out(size + 1);
  // Goes in as the room available and comes back as the number of bytes written, to which out is
  // then trimmed.
  uLongf got = out.size();
  EXPECT_EQ(uncompress(out.data(), &got, z.data(), z.size()), Z_OK);
  out.resize(got);
  return out;
}

// Element i of a section, its bytes gathered from the planes as the page does.
template <class T>
T element(const std::vector<std::uint8_t>& payload, const PageData::Section& s, std::size_t i) {
  // Byte k of element i lies at offset + k * count + i. In a section of four 32-bit values,
  // element 2 is therefore spread over offset + 2, + 6, + 10 and + 14, lowest byte first, so the
  // copy into T relies on a little-endian host. Keep i below s.count: at() checks only the end of
  // the whole payload, and a larger i lands in the next plane.
  std::uint8_t bytes[sizeof(T)];
  for (std::size_t k = 0; k < sizeof(T); ++k) bytes[k] = payload.at(s.offset + k * s.count + i);
  T v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

TEST(PageData, Base64OfTheStandardsVectors) {
  // The cases cover each padding length, and the last one reaches the '/' of the alphabet. It is
  // built with an explicit length because it ends in a zero byte, which would otherwise end the
  // string after two bytes.
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"}};
  for (const auto& [plain, coded] : cases)
    EXPECT_EQ(vkr::draw::base64(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()), coded) << plain;
}

TEST(PageData, SectionsReadBackFromTheirPlanes) {
  PageData data;
  data.addU8("bytes", {1, 2, 3});
  data.addU32("ids", {0, 1, 0x01020304u, 0xffffffffu});
  data.addF32("xs", {0.5f, -3.25f});
  data.addF64("values", {1e300, -0.0, 42});
  data.addTexts("labels", {"a", "", "Zoë", "</script>"});
  std::ostringstream out;
  std::string error;
  ASSERT_TRUE(data.writeBase64(out, error)) << error;
  // Undoes the two steps of writeBase64 in reverse order: base64 first, then zlib. data.size()
  // counts the bytes before compression.
  const std::vector<std::uint8_t> payload = inflate(unbase64(out.str()), data.size());
  ASSERT_EQ(payload.size(), data.size());

  const std::vector<PageData::Section>& s = data.sections();
  // The four numeric calls add one section each, and addTexts adds two: the joined bytes and the
  // end positions.
  ASSERT_EQ(s.size(), 6u);
  // The first section has only three bytes, so this holds only if gaps are left between sections;
  // offsets cannot be worked out by adding up lengths.
  for (const PageData::Section& section : s) EXPECT_EQ(section.offset % 8, 0u) << section.name;
  EXPECT_EQ(payload[s[0].offset + 2], 3);
  EXPECT_EQ(element<std::uint32_t>(payload, s[1], 2), 0x01020304u);
  EXPECT_EQ(element<std::uint32_t>(payload, s[1], 3), 0xffffffffu);
  EXPECT_EQ(payload[s[1].offset + 2], 0x04) << "plane 0 holds the low bytes";
  EXPECT_EQ(element<float>(payload, s[2], 1), -3.25f);
  EXPECT_EQ(element<double>(payload, s[3], 0), 1e300);
  EXPECT_EQ(element<double>(payload, s[3], 2), 42);
  EXPECT_EQ(s[4].name, "labels.bytes");
  EXPECT_EQ(s[5].name, "labels.ends");
  EXPECT_EQ(element<std::uint32_t>(payload, s[5], 1), 1u) << "an empty text ends where the one before it ends";
  // The ends are 1, 1 and 5 for the first three texts, since ë takes two bytes in UTF-8, so "Zoë"
  // fills bytes 1 to 4. Ends count bytes, not characters.
  EXPECT_EQ(std::string(payload.begin() + s[4].offset + 1, payload.begin() + s[4].offset + 5), "Zoë");
}

// A page written in memory, its header parsed and its payload decoded.
struct Page {
  std::string html, head, error;
  std::vector<std::string> notes;
  bool ok = false;
  // Stays a null value until load() has parsed a header, which is why section() tests for an
  // object before indexing.
  rapidjson::Document doc;
  std::vector<std::uint8_t> payload;

  // The section called name (count 0 when there is none).
  PageData::Section section(const std::string& name) const {
    PageData::Section s;
    if (!doc.IsObject()) return s;
    for (const auto& v : doc["sections"].GetArray())
      if (name == v["name"].GetString())
        s = {name, v["type"].GetString(), v["count"].GetUint64(), v["offset"].GetUint64()};
    return s;
  }
  template <class T>
  T at(const std::string& name, std::size_t i) const {
    // Looks the section up by name in the header on each call. A missing name gives a section with
    // count 0, for which the bytes read mean nothing, so check the count first when a section may
    // be absent.
    return element<T>(payload, section(name), i);
  }
  // Text i of the list stored as NAME.bytes and NAME.ends.
  std::string text(const std::string& name, std::size_t i) const {
    const PageData::Section bytes = section(name + ".bytes");
    // A text starts where the one before it ends, and text 0 starts at 0, so no list of starts is
    // needed.
    const std::uint32_t begin = i ? at<std::uint32_t>(name + ".ends", i - 1) : 0, end = at<std::uint32_t>(name + ".ends", i);
    return std::string(payload.begin() + bytes.offset + begin, payload.begin() + bytes.offset + end);
  }
};

// The text after open up to the next "</script>", the place where a browser would end the element
// too. A value that contained the closing tag would cut the result short, and the header would
// then fail to parse. An open that is not found gives "".
std::string between(const std::string& html, const std::string& open) {
  const std::size_t at = html.find(open);
  if (at == std::string::npos) return "";
  return html.substr(at + open.size(), html.find("</script>", at) - at - open.size());
}

// Writes the page and fills p in dependent steps: the header is cut out and parsed first, because
// its "size" tells inflate how much to expect. A failed write or parse does not stop the test
// here; it leaves p.ok false or p.doc without an object, so callers assert on these before they
// index the header.
void load(Page& p, const vkr::Graph& g, const vkr::draw::DrawOptions& options = {}) {
  std::ostringstream out;
  p.ok = vkr::draw::writeWebPage(g, options, out, p.notes, p.error);
  p.html = out.str();
  p.head = between(p.html, "<script id=\"vkrb-head\" type=\"application/json\">");
  if (p.doc.Parse(p.head.c_str()).HasParseError()) return;
  p.payload = inflate(unbase64(between(p.html, "<script id=\"vkrb-data\" type=\"application/octet-stream\">")),
                      p.doc["size"].GetUint64());
}

TEST(WebPage, HeaderNamesTheGraphAndEverySection) {
  std::string why;
  if (!vkr::draw::haveWebPage(why)) GTEST_SKIP() << why;
  auto g = drawtest::graphWith(3, {{0, 1}, {1, 2}});
  drawtest::place(*g, {{0, 0}, {1, 0}, {2, 1}});
  g->getLocalProperty<vkr::DoubleProperty>("weight")->setNodeValue(vkr::node(1), 2.5);
  g->getLocalProperty<vkr::StringProperty>("kind")->setAllNodeValue("plain");
  Page p;
  load(p, *g);
  ASSERT_TRUE(p.ok) << p.error;
  const rapidjson::Document& head = p.doc;
  ASSERT_TRUE(head.IsObject()) << p.head.substr(0, 200);
  // inflate trims its result to what was really decoded, so this compares the header's claim with
  // the data itself.
  EXPECT_EQ(p.payload.size(), head["size"].GetUint64());
  EXPECT_EQ(head["nodes"].GetUint(), 3u);
  EXPECT_EQ(head["edges"].GetUint(), 2u);
  std::vector<std::string> properties, sections;
  for (const auto& prop : head["nodeProperties"].GetArray()) properties.push_back(prop["name"].GetString());
  for (const auto& s : head["sections"].GetArray()) sections.push_back(s["name"].GetString());
  EXPECT_EQ(properties, (std::vector<std::string>{"kind", "weight"})) << "sorted, without the layout";
  for (const char* wanted : {"x", "y", "radius", "fill", "source", "target", "edgeWidth", "edgeColor", "edgeId"})
    EXPECT_NE(std::find(sections.begin(), sections.end(), wanted), sections.end()) << wanted;
  EXPECT_EQ(std::find(sections.begin(), sections.end(), "nodeId"), sections.end()) << "ids 0..n-1 go without a list";
}

// Puts the closing tag in the three places where a user's text enters the page: a property's name,
// its values and a subgraph's name.
TEST(WebPage, MarkupInValuesCannotEndTheScript) {
  std::string why;
  if (!vkr::draw::haveWebPage(why)) GTEST_SKIP() << why;
  auto g = drawtest::graphWith(2, {{0, 1}});
  g->getLocalProperty<vkr::StringProperty>("</script><b>")->setAllNodeValue("</script><!--");
  // Selects the nodes of the subgraph: all of them, as the value is true everywhere.
  vkr::BooleanProperty all(g.get());
  all.setAllNodeValue(true);
  g->addSubGraph(1, &all)->mutableAttributes().set("name", std::string("</script>"));
  vkr::draw::DrawOptions options;
  options.subgraphs = true;
  Page p;
  load(p, *g, options);
  ASSERT_TRUE(p.ok) << p.error;
  // The header was already cut at the first "</script>", so looking for that whole tag would prove
  // nothing; the shorter "</" must be absent as well.
  EXPECT_EQ(p.head.find("</"), std::string::npos);
  ASSERT_TRUE(p.doc.IsObject());
  // The parsed name equals the original, so the writer has to escape the characters within the
  // JSON and may not drop or replace them.
  EXPECT_STREQ(p.doc["nodeProperties"][0]["name"].GetString(), "</script><b>");
  EXPECT_STREQ(p.doc["subgraphs"][0]["caption"].GetString(), "subgraph 1: </script>");
}

TEST(WebPage, EveryKindOfValueReadsBack) {
  std::string why;
  if (!vkr::draw::haveWebPage(why)) GTEST_SKIP() << why;
  auto g = drawtest::graphWith(3, {{0, 1}});
  drawtest::place(*g, {{0, 0}, {1, 0}, {2, 1}});
  g->getLocalProperty<vkr::DoubleProperty>("d")->setNodeValue(vkr::node(1), -2.5);
  g->getLocalProperty<vkr::IntegerProperty>("i")->setNodeValue(vkr::node(2), 7);
  g->getLocalProperty<vkr::BooleanProperty>("b")->setNodeValue(vkr::node(2), true);
  g->getLocalProperty<vkr::StringProperty>("s")->setNodeValue(vkr::node(1), "Zoë");
  g->getLocalProperty<vkr::ColorProperty>("c")->setNodeValue(vkr::node(0), vkr::Color(200, 10, 20, 128));
  Page p;
  load(p, *g);
  ASSERT_TRUE(p.ok) << p.error;
  std::map<std::string, std::pair<std::string, std::string>> props;  // name -> kind, section
  for (const auto& v : p.doc["nodeProperties"].GetArray())
    props[v["name"].GetString()] = {v["kind"].GetString(), v["section"].GetString()};
  EXPECT_EQ(props["d"].first, "number");
  EXPECT_EQ(p.at<double>(props["d"].second, 1), -2.5);
  EXPECT_EQ(props["i"].first, "number");
  EXPECT_EQ(p.at<double>(props["i"].second, 2), 7);
  // Node 0 was never given a value, so the property's default is written for it; the section has
  // an entry for each node, not just for those set.
  EXPECT_EQ(p.at<double>(props["i"].second, 0), 0);
  EXPECT_EQ(props["b"].first, "bool");
  // Booleans are stored as doubles, like the numbers, and only "kind" tells them apart.
  EXPECT_EQ(p.at<double>(props["b"].second, 2), 1);
  EXPECT_EQ(props["s"].first, "text");
  // Text takes two lookups: the property's section holds an index for each node, and the index
  // picks a string from the list named after the section with ".dict" added. An unset node points
  // to the empty string.
  EXPECT_EQ(p.text(props["s"].second + ".dict", p.at<std::uint32_t>(props["s"].second, 1)), "Zoë");
  EXPECT_EQ(p.text(props["s"].second + ".dict", p.at<std::uint32_t>(props["s"].second, 0)), "");
  EXPECT_EQ(props["c"].first, "color");
  const PageData::Section c = p.section(props["c"].second);
  // The four channels of node 0 lie next to each other in the order red, green, blue, alpha, so
  // they are read directly and not through element().
  EXPECT_EQ(std::vector<int>(p.payload.begin() + c.offset, p.payload.begin() + c.offset + 4),
            (std::vector<int>{200, 10, 20, 128}));
}

// Beyond the edges that can be hovered, edges are stored by source: each keeps
// its own target, colour and width.
TEST(WebPage, ManyEdgesAreStoredBySourceWithTheirOwnColours) {
  std::string why;
  if (!vkr::draw::haveWebPage(why)) GTEST_SKIP() << why;
  const unsigned int n = 1000;
  // One edge more than the limit, the smallest graph that takes this path.
  const std::size_t m = vkr::draw::PAGE_EDGE_HOVER_MAX + 1;
  drawtest::Edges edges;
  // A fixed seed gives the same edges on each run. The unsigned arithmetic wraps by definition,
  // and the shift by 8 drops the low bits, which repeat quickly in this kind of generator.
  std::uint32_t seed = 7;
  for (std::size_t k = 0; k < m; ++k) {
    seed = seed * 1103515245u + 12345u;
    const unsigned int s = (seed >> 8) % n;
    seed = seed * 1103515245u + 12345u;
    edges.emplace_back(s, (seed >> 8) % n);
  }
  auto g = drawtest::graphWith(n, edges);
  std::vector<std::pair<float, float>> grid;
  for (unsigned int i = 0; i < n; ++i) grid.emplace_back(float(i % 40), float(i / 40));
  drawtest::place(*g, grid);
  auto* colors = g->getLocalProperty<vkr::ColorProperty>("parity");
  // Colours each edge by its target, red for odd and blue for even, so that the colour can be
  // checked after the edges are reordered without knowing their ids. It counts on edge e being the
  // e-th pair handed to graphWith.
  for (std::size_t e = 0; e < m; ++e)
    colors->setEdgeValue(vkr::edge(unsigned(e)), edges[e].second % 2 ? vkr::Color(255, 0, 0) : vkr::Color(0, 0, 255));
  vkr::draw::DrawOptions options;
  options.edgeColor = "parity";
  Page p;
  load(p, *g, options);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.section("edgeId").count, 0u);
  EXPECT_TRUE(std::any_of(p.notes.begin(), p.notes.end(), [](const std::string& s) { return s.find("hover") != std::string::npos; }));
  // Multisets, because the generator may produce the same pair twice and each copy must come back.
  std::multiset<std::pair<unsigned int, unsigned int>> want(edges.begin(), edges.end()), got;
  const PageData::Section colour = p.section("edgeColor");
  for (std::size_t k = 0; k < m; ++k) {
    const std::uint32_t s = p.at<std::uint32_t>("source", k), t = p.at<std::uint32_t>("target", k);
    // Edge 0 has no predecessor, and k - 1 would wrap around there.
    if (k) {
      ASSERT_LE(p.at<std::uint32_t>("source", k - 1), s) << k;
    }
    got.emplace(s, t);
    // Four bytes per edge, of which the first is red: 255 for an odd target and 0 for an even one.
    ASSERT_EQ(p.payload.at(colour.offset + 4 * k), t % 2 ? 255 : 0) << "edge " << k << " to " << t;
  }
  EXPECT_EQ(got, want);
}

TEST(WebPage, AFailedWriteIsReported) {
  std::string why;
  if (!vkr::draw::haveWebPage(why)) GTEST_SKIP() << why;
  auto g = drawtest::graphWith(2, {{0, 1}});
  // Without a buffer the stream is in a failed state from the start, so the writer must look at
  // the stream's state to notice.
  std::ostream broken(nullptr);  // every write fails
  std::vector<std::string> notes;
  std::string error;
  EXPECT_FALSE(vkr::draw::writeWebPage(*g, {}, broken, notes, error));
  EXPECT_EQ(error, "cannot write the page");
}

TEST(WebPage, ChosenByTheHtmlExtension) {
  std::string why;
  const bool have = vkr::draw::haveWebPage(why);
  for (const char* path : {"a.html", "b/C.HTM", "page.Html"}) {
    // Starts as another format, so the check below shows that formatForPath really set it.
    vkr::draw::Format format = vkr::draw::Format::Svg;
    std::string error;
    // The extension is matched without case, and ".htm" counts too. Where pages cannot be written
    // the call must refuse, with a reason that mentions nodejs.
    EXPECT_EQ(vkr::draw::formatForPath(path, format, error), have) << path << ": " << error;
    if (have) EXPECT_EQ(format, vkr::draw::Format::Html) << path;
    else EXPECT_NE(error.find("nodejs"), std::string::npos) << error;
  }
}

}  // namespace
