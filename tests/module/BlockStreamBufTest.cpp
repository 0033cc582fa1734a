// BlockStreamBuf: a stream over bytes held elsewhere, read in place.
#include <istream>
#include <string>

#include <gtest/gtest.h>

#include "BlockStreamBuf.h"

namespace {

TEST(BlockStreamBuf, ReadsTheBytesInPlaceThenFailsPastTheEnd) {
  char data[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g'};
  vkrb::BlockStreamBuf buffer(data, 6);  // 'g' lies outside the block
  std::istream in(&buffer);

  data[0] = 'A';  // not copied: a change before reading shows
  char four[4];
  ASSERT_TRUE(in.read(four, 4));
  EXPECT_EQ(std::string(four, 4), "Abcd");
  EXPECT_EQ(in.get(), 'e');

  char rest[4] = {0, 0, 0, 0};
  EXPECT_FALSE(in.read(rest, 4)) << "only one byte is left";
  EXPECT_EQ(in.gcount(), 1);
  EXPECT_EQ(rest[0], 'f');
  EXPECT_EQ(rest[1], 0) << "nothing beyond the block is delivered";
  EXPECT_TRUE(in.eof());
}

TEST(BlockStreamBuf, EmptyBlockIsAtItsEnd) {
  char data[1] = {'x'};
  vkrb::BlockStreamBuf buffer(data, 0);
  std::istream in(&buffer);
  char c;
  EXPECT_FALSE(in.read(&c, 1));
  EXPECT_EQ(in.gcount(), 0);
}

}  // namespace
