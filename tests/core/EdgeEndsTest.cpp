// The root's edge store: contents across growth, the all-or-nothing checked
// append, and the per-zone bounds of the ends against a brute-force model.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "EdgeEnds.h"
#include "PageBlock.h"

namespace {

using vkr::node;
using vkr::core::EdgeEnds;
// Fills an EdgeEnds store through its two ways in, push_back and appendIfBelow, then reads it back
// by index and through zoneBounds. One test mirrors the pairs in a vector and recomputes each
// zone's lowest and highest id from it; the other uses blocks small enough to check by hand.
typedef EdgeEnds::Ends Ends;

TEST(EdgeEnds, BlocksAndSinglePairsKeepTheirEndsAndZoneBounds) {
  // The fixed seed makes a failure repeat with the same data.
  std::mt19937 rng(7);
  EdgeEnds store;
  std::vector<Ends> model;
  // Blocks of sizes that cross zone boundaries at every offset, single pairs
  // in between, ends drawn from narrow and wide ranges.
  const size_t sizes[] = {1, 999, 1000, 1023, 1024, 1025, 3000, 7};
  for (int round = 0; round < 40; ++round) {
    const size_t n = sizes[round % 8];
    // The highest id possible is 49999 + 99999 = 149998, below the limit of 200000 used later, so
    // no block is refused.
    const uint32_t base = rng() % 50000, width = round % 3 == 0 ? 100000 : 50;
    std::vector<Ends> block;
    for (size_t i = 0; i < n; ++i)
      block.push_back({node(base + rng() % width), node(base + rng() % width)});
    // Rounds 4, 9, ... 39 hit each of the eight sizes once, so single pairs are tried with every
    // size.
    if (round % 5 == 4) {
      for (const Ends& p : block) store.push_back(p);
    } else {
      ASSERT_TRUE(store.appendIfBelow(block.data(), block.size(), 200000));
    }
    model.insert(model.end(), block.begin(), block.end());
  }
  ASSERT_EQ(store.size(), model.size());
  for (size_t e = 0; e < model.size(); ++e) ASSERT_EQ(store[e], model[e]) << e;
  for (size_t zone = 0; zone * EdgeEnds::ZONE < model.size(); ++zone) {
    uint32_t low = 0xFFFFFFFFu, high = 0;
    // The last zone may be only partly filled.
    const size_t end = std::min(model.size(), (zone + 1) * EdgeEnds::ZONE);
    for (size_t e = zone * EdgeEnds::ZONE; e < end; ++e) {
      low = std::min({low, model[e].first.id, model[e].second.id});
      high = std::max({high, model[e].first.id, model[e].second.id});
    }
    uint32_t storedLow, storedHigh;
    store.zoneBounds(zone * EdgeEnds::ZONE + 5, storedLow, storedHigh);
    EXPECT_EQ(storedLow, low) << "zone " << zone;
    EXPECT_EQ(storedHigh, high) << "zone " << zone;
  }
}

TEST(EdgeEnds, CheckedAppendIsAllOrNothing) {
  EdgeEnds store;
  const std::vector<Ends> good{{node(0), node(9)}, {node(3), node(3)}};
  // Only the second pair is out of range, as 10 is not below 10. A store that appended while
  // checking would keep the first pair and end with size 3.
  const std::vector<Ends> bad{{node(1), node(2)}, {node(10), node(0)}};
  ASSERT_TRUE(store.appendIfBelow(good.data(), good.size(), 10));
  EXPECT_FALSE(store.appendIfBelow(bad.data(), bad.size(), 10));
  EXPECT_TRUE(store.appendIfBelow(bad.data(), 0, 10)) << "an empty block appends nothing";
  ASSERT_EQ(store.size(), 2u);
  EXPECT_EQ(store[1], good[1]);
  uint32_t low, high;
  store.zoneBounds(0, low, high);
  EXPECT_EQ(low, 0u);
  EXPECT_EQ(high, 9u) << "a refused block leaves the bounds alone";
}

TEST(EdgeEnds, GrowthFromTheHeapIntoMappedBlocksKeepsEveryPair) {
  // 1.5M pairs (12 MB) in blocks of 1000 cross the switch from the heap to a
  // mapped block and many remaps; a second store growing in step takes the
  // address space behind the first, so some remaps must move the block.
  EdgeEnds store, neighbour;
  std::vector<Ends> block(1000);
  for (uint32_t round = 0; round < 1500; ++round) {
    for (uint32_t i = 0; i < 1000; ++i) block[i] = {node(round), node(i)};
    ASSERT_TRUE(store.appendIfBelow(block.data(), block.size(), 0xFFFFFFFFu));
    neighbour.push_back({node(round), node(round)});
    if (round == 700) store.reserve(store.size() + 300000);  // a hint in the middle
  }
  ASSERT_EQ(store.size(), 1500000u);
  for (size_t e = 0; e < store.size(); e += 997) {
    ASSERT_EQ(store[e].first.id, e / 1000) << e;
    ASSERT_EQ(store[e].second.id, e % 1000) << e;
  }
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(&store[0]) % vkr::core::PageBlock::HUGE_PAGE, 0u)
      << "a mapped block starts at a huge-page boundary";
}

TEST(PageBlock, ReserveKeepsTheBytesAcrossEverySizeClass) {
  vkr::core::PageBlock block;
  const size_t sizes[] = {1, 4096, (2u << 20) - 1, 2u << 20, (5u << 20) + 3, 64u << 20};
  size_t filled = 0;
  for (size_t wanted : sizes) {
    block.reserve(wanted);
    ASSERT_GE(block.capacity(), wanted);
    unsigned char* bytes = static_cast<unsigned char*>(block.data());
    for (size_t i = 0; i < filled; i += 4093) ASSERT_EQ(bytes[i], static_cast<unsigned char>(i * 31)) << wanted;
    for (size_t i = filled; i < wanted; ++i) bytes[i] = static_cast<unsigned char>(i * 31);
    filled = wanted;
  }
}

}  // namespace
