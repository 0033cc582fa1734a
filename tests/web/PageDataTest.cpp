// The interactive page's data in process: the base64 and plane layout of the
// payload (PageData.h) read back the way the page reads it, and the page of a
// small graph (WebPage.h): its header parses, names every section, and holds
// no text that would end its <script> element early.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <zlib.h>

#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "DrawSupport.h"
#include "PageData.h"
#include "WebPage.h"
#include "vekra/BooleanProperty.h"
#include "vekra/DataSet.h"
#include "vekra/DoubleProperty.h"
#include "vekra/StringProperty.h"

namespace {

using vkrb::draw::PageData;

std::vector<std::uint8_t> unbase64(const std::string& text) {
  static const std::string ALPHABET = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::vector<std::uint8_t> out;
  std::uint32_t acc = 0;
  int bits = 0;
  for (char c : text) {
    if (c == '=') break;
    const std::size_t v = ALPHABET.find(c);
    if (v == std::string::npos) ADD_FAILURE() << "not base64: " << c;
    acc = (acc << 6) | std::uint32_t(v), bits += 6;
    if (bits >= 8) bits -= 8, out.push_back(std::uint8_t(acc >> bits));
  }
  return out;
}

std::vector<std::uint8_t> inflate(const std::vector<std::uint8_t>& z, std::size_t size) {
  std::vector<std::uint8_t> out(size + 1);
  uLongf got = out.size();
  EXPECT_EQ(uncompress(out.data(), &got, z.data(), z.size()), Z_OK);
  out.resize(got);
  return out;
}

// Element i of a section, its bytes gathered from the planes as the page does.
template <class T>
T element(const std::vector<std::uint8_t>& payload, const PageData::Section& s, std::size_t i) {
  std::uint8_t bytes[sizeof(T)];
  for (std::size_t k = 0; k < sizeof(T); ++k) bytes[k] = payload.at(s.offset + k * s.count + i);
  T v;
  std::memcpy(&v, bytes, sizeof v);
  return v;
}

TEST(PageData, Base64OfTheStandardsVectors) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},           {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"}, {std::string("\xff\xfe\x00", 3), "//4A"}};
  for (const auto& [plain, coded] : cases)
    EXPECT_EQ(vkrb::draw::base64(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size()), coded) << plain;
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
  const std::vector<std::uint8_t> payload = inflate(unbase64(out.str()), data.size());
  ASSERT_EQ(payload.size(), data.size());

  const std::vector<PageData::Section>& s = data.sections();
  ASSERT_EQ(s.size(), 6u);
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
  EXPECT_EQ(std::string(payload.begin() + s[4].offset + 1, payload.begin() + s[4].offset + 5), "Zoë");
}

struct Page {
  std::string html, head, error;
  std::vector<std::string> notes;
  bool ok = false;
};

Page pageOf(const vkr::Graph& g, const vkrb::draw::DrawOptions& options = {}) {
  Page p;
  std::ostringstream out;
  p.ok = vkrb::draw::writeWebPage(g, options, out, p.notes, p.error);
  p.html = out.str();
  const std::string open = "<script id=\"vkrb-head\" type=\"application/json\">";
  const std::size_t at = p.html.find(open);
  if (at != std::string::npos) {
    const std::size_t end = p.html.find("</script>", at);
    p.head = p.html.substr(at + open.size(), end - at - open.size());
  }
  return p;
}

TEST(WebPage, HeaderNamesTheGraphAndEverySection) {
  std::string why;
  if (!vkrb::draw::haveWebPage(why)) GTEST_SKIP() << why;
  auto g = drawtest::graphWith(3, {{0, 1}, {1, 2}});
  drawtest::place(*g, {{0, 0}, {1, 0}, {2, 1}});
  g->getLocalProperty<vkr::DoubleProperty>("weight")->setNodeValue(vkr::node(1), 2.5);
  g->getLocalProperty<vkr::StringProperty>("kind")->setAllNodeValue("plain");
  const Page p = pageOf(*g);
  ASSERT_TRUE(p.ok) << p.error;
  rapidjson::Document head;
  ASSERT_FALSE(head.Parse(p.head.c_str()).HasParseError()) << p.head.substr(0, 200);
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

TEST(WebPage, MarkupInValuesCannotEndTheScript) {
  std::string why;
  if (!vkrb::draw::haveWebPage(why)) GTEST_SKIP() << why;
  auto g = drawtest::graphWith(2, {{0, 1}});
  g->getLocalProperty<vkr::StringProperty>("</script><b>")->setAllNodeValue("</script><!--");
  vkr::BooleanProperty all(g.get());
  all.setAllNodeValue(true);
  g->addSubGraph(1, &all)->mutableAttributes().set("name", std::string("</script>"));
  vkrb::draw::DrawOptions options;
  options.subgraphs = true;
  const Page p = pageOf(*g, options);
  ASSERT_TRUE(p.ok) << p.error;
  EXPECT_EQ(p.head.find("</"), std::string::npos);
  rapidjson::Document head;
  ASSERT_FALSE(head.Parse(p.head.c_str()).HasParseError());
  EXPECT_STREQ(head["nodeProperties"][0]["name"].GetString(), "</script><b>");
}

TEST(WebPage, ChosenByTheHtmlExtension) {
  std::string why;
  const bool have = vkrb::draw::haveWebPage(why);
  for (const char* path : {"a.html", "b/C.HTM", "page.Html"}) {
    vkrb::draw::Format format = vkrb::draw::Format::Svg;
    std::string error;
    EXPECT_EQ(vkrb::draw::formatForPath(path, format, error), have) << path << ": " << error;
    if (have) EXPECT_EQ(format, vkrb::draw::Format::Html) << path;
    else EXPECT_NE(error.find("nodejs"), std::string::npos) << error;
  }
}

}  // namespace
