// The identifier index of the text readers against a std::map model:
// inlined short texts, long texts compared in the list, texts that differ
// only in length or in a zero byte, across many growths.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "IdIndex.h"

namespace {

using vkfmt::IdIndex;

TEST(IdIndex, FindsEveryTextItHoldsAndNoOther) {
  std::vector<std::string> texts;
  std::map<std::string, std::uint32_t> model;
  IdIndex index;
  const std::string tricky[] = {"", std::string(1, '\0'), std::string(2, '\0'), "a", std::string("a\0", 2),
                                "1234567", "12345678", "n1", "n10", std::string(300, 'x'), std::string(301, 'x')};
  auto add = [&](const std::string& t) {
    ASSERT_EQ(index.find(t, texts), IdIndex::ABSENT) << t;
    const std::uint32_t n = static_cast<std::uint32_t>(texts.size());
    texts.push_back(t);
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
