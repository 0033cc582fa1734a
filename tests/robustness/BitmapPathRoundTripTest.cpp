// Bitmap-path strings through export and import: whatever the import can
// produce, the export writes in a form that reads back to the same string,
// so an imported graph rewrites to the same bytes (the contract fuzz_import
// checks). Only a string holding the marker with no bitmap directory before
// it has no such form.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FuzzSupport.h"
#include "vekra/BitmapDir.h"
#include "vekra/Graph.h"
#include "vekra/StringProperty.h"

namespace {

const std::string MARKER = "VekraBitmapDir/";

struct PathCase {
  std::string value;
  std::string readsBackAs;
};

TEST(BitmapPathRoundTrip, ImportableStringsReadBackUnchanged) {
  const std::string& dir = vkr::VekraBitmapDir;
  const PathCase cases[] = {
      {"plain.png", "plain.png"},
      {dir + "a.png", dir + "a.png"},
      {"x/" + dir + "a.png", "x/" + dir + "a.png"},
      // Read from files holding the marker twice: the first one became the
      // directory, the second stayed.
      {dir + "a" + MARKER + "b", dir + "a" + MARKER + "b"},
      {"x" + dir + "a" + MARKER + "b", "x" + dir + "a" + MARKER + "b"},
      {"x" + dir + "a" + dir + MARKER, "x" + dir + "a" + dir + MARKER},
      // No directory before the marker: the import turns it into one.
      {MARKER + "literal", dir + "literal"},
      {"x" + MARKER + dir, "x" + dir + dir},
  };
  for (const PathCase& c : cases) {
    SCOPED_TRACE(c.value);
    std::unique_ptr<vkr::Graph> g(vkr::newGraph());
    std::vector<vkr::node> nodes;
    g->addNodes(1, nodes);
    vkr::StringProperty* texture = g->getLocalProperty<vkr::StringProperty>("viewTexture");
    texture->setNodeValue(nodes[0], c.value);
    texture->setAllEdgeValue(c.value);
    std::string bytes, why;
    ASSERT_TRUE(vkrfuzz::exportBytes(*g, bytes, why)) << why;
    std::unique_ptr<vkr::Graph> back(vkr::newGraph());
    ASSERT_TRUE(vkrfuzz::importBytes(back.get(), bytes).result);
    vkr::StringProperty* read = back->getLocalProperty<vkr::StringProperty>("viewTexture");
    EXPECT_EQ(read->getNodeValue(nodes[0]), c.readsBackAs);
    EXPECT_EQ(read->getEdgeDefaultValue(), c.readsBackAs);
  }
}

}  // namespace
