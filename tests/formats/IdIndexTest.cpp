// The identifier indexes of the text readers against std::map models: the
// hashed index (inlined short texts, long texts compared in the list, texts
// that differ only in length or in a zero byte, across many growths) and the
// dense table of numbered identifiers (how texts split, the identity run,
// the cap), and the buffer holding the texts.
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "IdIndex.h"
#include "NumberedIds.h"

namespace {

using vkfmt::IdIndex;

TEST(IdIndex, FindsEveryTextItHoldsAndNoOther) {
  vkfmt::IdTexts texts;
  std::map<std::string, std::uint32_t> model;
  IdIndex index;
  const std::string tricky[] = {"", std::string(1, '\0'), std::string(2, '\0'), "a", std::string("a\0", 2),
                                "1234567", "12345678", "n1", "n10", std::string(300, 'x'), std::string(301, 'x')};
  auto add = [&](const std::string& t) {
    ASSERT_EQ(index.find(t, texts), IdIndex::ABSENT) << t;
    const std::uint32_t n = static_cast<std::uint32_t>(texts.size());
    texts.append(t);
    index.insert(t, n);
    model.emplace(t, n);
  };
  for (const std::string& t : tricky) add(t);
  for (int i = 0; i < 20000; ++i) add((i % 3 == 0 ? "node-with-a-long-name-" : "v") + std::to_string(i));
  for (const auto& [text, node] : model) ASSERT_EQ(index.find(text, texts), node) << text;
  for (const char* absent : {"v20000", "v1a", "12345", "123456789", "b", "node-with-a-long-name-1"})
    EXPECT_EQ(index.find(absent, texts), IdIndex::ABSENT) << absent;
  index.clear();
  EXPECT_TRUE(index.empty());
  EXPECT_EQ(index.find("n1", texts), IdIndex::ABSENT);
}

}  // namespace

namespace {

// Texts come back byte for byte, whatever their length or bytes, after many
// growths of the buffer and after a transform.
TEST(IdTexts, GiveEveryTextBackAsAppended) {
  std::vector<std::string> model = {"", std::string("\0a\0", 3), "n1", std::string(300, 'x'), "", "caf\xe9"};
  for (int i = 0; i < 5000; ++i) model.push_back("v" + std::to_string(i * 7919));
  vkfmt::IdTexts texts;
  for (const std::string& t : model) texts.append(t);
  ASSERT_EQ(texts.size(), model.size());
  for (std::size_t n = 0; n < model.size(); ++n) ASSERT_EQ(texts.text(n), model[n]) << n;
  texts.transform([](std::string_view t) { return std::string(t) + "!"; });
  ASSERT_EQ(texts.size(), model.size());
  for (std::size_t n = 0; n < model.size(); ++n) ASSERT_EQ(texts.text(n), model[n] + "!") << n;
  texts.clear();
  EXPECT_EQ(texts.size(), 0u);
}

}  // namespace

namespace {

using vkfmt::NumberedIds;

struct SplitCase {
  const char* name;
  std::string text;
  bool numbered;
  std::string prefix;
  std::size_t number;
};

void PrintTo(const SplitCase& c, std::ostream* os) { *os << c.name; }

// Every text splits into at most one (prefix, number): a text that does not
// split must never share a table slot with one that does.
const SplitCase SPLITS[] = {
    {"plain", "17", true, "", 17},
    {"zero", "0", true, "", 0},
    {"prefixed", "n17", true, "n", 17},
    {"prefixed zero", "n0", true, "n", 0},
    {"prefix ending in a non-digit after digits", "a1b2", true, "a1b", 2},
    {"nine digits", "n123456789", true, "n", 123456789},
    {"leading zero", "n017", false, "", 0},
    {"plain leading zero", "007", false, "", 0},
    {"ten digits", "n1234567890", false, "", 0},
    {"eleven digits", "x12345678901", false, "", 0},
    {"empty", "", false, "", 0},
    {"prefix only", "n", false, "", 0},
    {"sign is a prefix", "-5", true, "-", 5},
    {"zero byte prefix", std::string("\0" "7", 2), true, std::string(1, '\0'), 7},
    {"digits then text", "12a", false, "", 0},
};

class NumberedSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(NumberedSplit, GivesPrefixAndNumberOrNothing) {
  const SplitCase& c = GetParam();
  std::string_view prefix = "unchanged";
  std::size_t v = 99;
  ASSERT_EQ(NumberedIds::split(c.text, prefix, v), c.numbered);
  if (!c.numbered) return;
  EXPECT_EQ(prefix, c.prefix);
  EXPECT_EQ(v, c.number);
}

INSTANTIATE_TEST_SUITE_P(Texts, NumberedSplit, ::testing::ValuesIn(SPLITS),
                         [](const ::testing::TestParamInfo<SplitCase>& i) {
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return n;
                         });

// Numbers in order become the identity run, numbers out of order take the
// array, and a number at or beyond the cap is refused and never found.
TEST(NumberedIds, FindsWhatItHoldsWithinTheCap) {
  NumberedIds ids;
  EXPECT_EQ(ids.find(0), NumberedIds::ABSENT);
  const std::size_t cap = 1000;
  std::map<std::size_t, std::uint32_t> model;
  std::uint32_t node = 0;
  for (std::size_t v : {0, 1, 2, 500, 3, 999, 7, 4}) {
    ASSERT_TRUE(ids.insert(v, node, cap)) << v;
    model[v] = node++;
  }
  EXPECT_FALSE(ids.insert(1000, node, cap));
  EXPECT_FALSE(ids.insert(5000000, node, cap));
  for (std::size_t v = 0; v < 1100; ++v) {
    const auto it = model.find(v);
    EXPECT_EQ(ids.find(v), it == model.end() ? NumberedIds::ABSENT : it->second) << v;
  }
  EXPECT_EQ(ids.find(std::size_t(1) << 40), NumberedIds::ABSENT);
}

}  // namespace
