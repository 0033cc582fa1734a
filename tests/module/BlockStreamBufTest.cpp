// BlockStreamBuf: a stream over bytes held elsewhere, read in place.
#include <algorithm>
#include <cstring>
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

// The value sizes have copies of their own; every size, whole or cut by the
// end of the block, delivers the block's bytes and no more.
TEST(BlockStreamBuf, EverySizeReadsTheBlockBytesUpToItsEnd) {
  char data[32];
  for (int i = 0; i < 32; ++i) data[i] = static_cast<char>('a' + i % 26);
  for (std::size_t blockSize : {0u, 1u, 3u, 4u, 7u, 8u, 12u, 13u, 20u}) {
    for (std::streamsize n : {1, 2, 4, 8, 12, 16}) {
      vkrb::BlockStreamBuf buffer(data + 1, blockSize);
      char out[17];
      std::memset(out, '#', sizeof(out));
      const std::streamsize got = buffer.sgetn(out, n);
      const std::streamsize left = static_cast<std::streamsize>(blockSize);
      const std::streamsize expected = std::min(n, left);
      ASSERT_EQ(got, expected) << blockSize << " " << n;
      const std::size_t taken = static_cast<std::size_t>(got);
      EXPECT_EQ(std::string(out, taken), std::string(data + 1, taken));
      EXPECT_EQ(out[got], '#') << "nothing beyond what was read is written";
      EXPECT_EQ(buffer.in_avail(), left - got);
    }
  }
}

TEST(BlockStreamBuf, TakesAU32OnlyWhenFourBytesAreLeft) {
  char data[] = {1, 0, 0, 0, 2, 0, 0};
  vkrb::BlockStreamBuf buffer(data, sizeof(data));
  unsigned int v = 0;
  ASSERT_TRUE(buffer.takeU32(v));
  EXPECT_EQ(v, 1u);
  EXPECT_FALSE(buffer.takeU32(v)) << "three bytes are left";
  EXPECT_EQ(v, 1u);
  EXPECT_EQ(buffer.in_avail(), 3) << "a refused take consumes nothing";
  EXPECT_EQ(buffer.sbumpc(), 2);
}

}  // namespace
