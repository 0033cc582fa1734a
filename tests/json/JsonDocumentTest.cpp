// The JSON document's reader and writer (the code behind the JSON Import and
// JSON Export plugins), in process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "JsonDump.h"
#include "JsonRead.h"
#include "vekra/DataSet.h"
#include "vekra/DoubleProperty.h"
#include "vekra/Graph.h"

namespace {

// "-" reads standard input from where it stands (here a pipe, and a regular
// file already partly read) and leaves it open.
TEST(JsonRead, DashReadsStandardInputFromWhereItStands) {
  const std::string doc = "{\"nodes\": 3, \"edges\": [[0, 2]]}";
  // Keeps the process's own standard input under another descriptor, because a pipe and then a
  // file take its place below; the last steps put it back.
  const int saved = dup(0);
  ASSERT_GE(saved, 0);
  int ends[2];
  ASSERT_EQ(pipe(ends), 0);
  ASSERT_EQ(write(ends[1], doc.data(), doc.size()), static_cast<ssize_t>(doc.size()));
  // The write end must be closed before the read: while a descriptor for it stays open, a reader
  // waits for more bytes instead of seeing the end.
  close(ends[1]);
  dup2(ends[0], 0);
  close(ends[0]);
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  const vkfmt::JsonFileResult piped = vkfmt::readGraphJsonFile("-", *g);
  EXPECT_TRUE(piped.ok) << piped.error;
  EXPECT_EQ(g->numberOfEdges(), 1u);

  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  // These 8 bytes are not JSON, so a reader that went back to the start of the file would fail;
  // descriptor 0 is moved to offset 8, where the document begins.
  const std::string skipped = "ignored ";
  ASSERT_EQ(std::fwrite((skipped + doc).data(), 1, skipped.size() + doc.size(), file), skipped.size() + doc.size());
  // Descriptor 0 sees only what has reached the file, not what the FILE still buffers.
  std::fflush(file);
  dup2(fileno(file), 0);
  ASSERT_EQ(lseek(0, static_cast<off_t>(skipped.size()), SEEK_SET), static_cast<off_t>(skipped.size()));
  std::unique_ptr<vkr::Graph> h(vkr::newGraph());
  const vkfmt::JsonFileResult redirected = vkfmt::readGraphJsonFile("-", *h);
  EXPECT_TRUE(redirected.ok) << redirected.error;
  EXPECT_EQ(h->numberOfNodes(), 3u);
  EXPECT_NE(fcntl(0, F_GETFD), -1) << "standard input was closed";
  dup2(saved, 0);
  close(saved);
  std::fclose(file);
}

TEST(JsonDump, FailedOutputIsReported) {
  // On Linux, writes to /dev/full fail with ENOSPC. Since stdio buffers output, the error shows
  // only when a buffer is flushed.
  std::FILE* full = std::fopen("/dev/full", "w");
  ASSERT_NE(full, nullptr);
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  std::vector<vkr::node> nodes;
  g->addNodes(100000, nodes);  // more than one buffer of output
  EXPECT_FALSE(vkfmt::dumpGraphJson(*g, full));
  std::fclose(full);
}

// Returns the dump as a string. With open_memstream, data and size are valid only after a flush or
// fclose, so the stream is closed before they are read; the buffer is then the caller's to free.
std::string dumped(const vkr::Graph& g) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* f = open_memstream(&data, &size);
  const bool ok = vkfmt::dumpGraphJson(g, f);
  std::fclose(f);
  std::string text(data, size);
  std::free(data);
  EXPECT_TRUE(ok);
  return text;
}

// The opaque entry must vanish without making the dump fail, which dumped() checks. The expected
// text has "bools" before "size" although it is set later, and 0.1f as 0.1.
TEST(JsonDump, EntriesWithoutTextFormAreLeftOut) {
  struct Opaque {
    int x;
  };
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  g->getAttributes().set("opaque", Opaque{1});
  g->getAttributes().setSize("size", vkr::Coord(1.f, 2.f, 0.1f));
  g->getAttributes().set("bools", std::vector<bool>{true, false});
  EXPECT_EQ(dumped(*g),
            "{\"nodes\": 0, \"edges\": [], \"graph\": {\"id\": 0, \"attributes\": ["
            "{\"name\": \"bools\", \"type\": \"vector<bool>\", \"value\": [true, false]}, "
            "{\"name\": \"size\", \"type\": \"size\", \"value\": [1, 2, 0.1]}], "
            "\"properties\": [], \"subgraphs\": []}}\n");
}

TEST(JsonRead, DeepHierarchyNeedsNoRecursion) {
  const unsigned int DEPTH = 200000;
  std::string text = "{\"nodes\": 2, \"edges\": [[0, 1]], \"graph\": {\"subgraphs\": [";
  for (unsigned int id = 1; id <= DEPTH; ++id)
    text += "{\"id\": " + std::to_string(id) + ", \"nodes\": [0, 1], \"edges\": [0], \"subgraphs\": [";
  // Runs DEPTH + 1 times: once for each subgraph and once for the "graph" object, whose list is
  // open too. The brace after it closes the document.
  for (unsigned int id = 0; id <= DEPTH; ++id) text += "]}";
  text += "}";
  std::unique_ptr<vkr::Graph> root(vkr::newGraph());
  std::string error;
  ASSERT_TRUE(vkfmt::readGraphJson(text, *root, error)) << error;
  const vkr::Graph* innermost = root->findDescendantGraph(DEPTH);
  ASSERT_NE(innermost, nullptr);
  EXPECT_EQ(innermost->numberOfNodes(), 2u);
  EXPECT_EQ(innermost->numberOfEdges(), 1u);
  // A fault at the bottom names the whole way down.
  const std::string bad = text.substr(0, text.find("\"edges\": [0], \"subgraphs\": []")) + "\"edges\": [1]}";
  // Only the innermost subgraph has an empty list, so the search for the cut lands there. The
  // outer levels stay unclosed, yet the error must be about edge 1: the parent holds only edge 0.
  std::unique_ptr<vkr::Graph> again(vkr::newGraph());
  ASSERT_FALSE(vkfmt::readGraphJson(bad, *again, error));
  EXPECT_NE(error.find(".subgraphs[0].edges[0]: edge 1 is not one of the parent graph's"), std::string::npos)
      << error.substr(0, 200);
}

// The values of a list read before a fault in it stay in the graph, with
// the records read in blocks and the ones the parser reads alike.
TEST(JsonRead, AFaultKeepsTheValuesReadBeforeIt) {
  // 25e-1 is 2.5 in another form, so all three lists expect the same values; 1e999 is beyond the
  // range of a double.
  const std::string lists[] = {
      "[[0, 1.5], [1, 2.5], [2, \"x\"]]",      // plain records, then a fault
      "[[0, 1.5], [1, 25e-1], [2, \"x\"]]",    // and one written in another form
      "[[0, 1.5], [1, 2.5], [2, 1e999]]",      // a fault of the parser itself
  };
  for (const std::string& list : lists) {
    SCOPED_TRACE(list);
    const std::string text = "{\"nodes\": 3, \"edges\": [], \"graph\": {\"id\": 0, \"properties\": [{\"name\": \"w\", "
                             "\"type\": \"double\", \"nodeDefault\": 0, \"nodeValues\": " + list + "}]}}";
    std::unique_ptr<vkr::Graph> root(vkr::newGraph());
    std::string error;
    ASSERT_FALSE(vkfmt::readGraphJson(text, *root, error));
    vkr::DoubleProperty* w = dynamic_cast<vkr::DoubleProperty*>(root->findProperty("w"));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->getNodeValue(vkr::node(0)), 1.5);
    EXPECT_EQ(w->getNodeValue(vkr::node(1)), 2.5);
    // Node 2's record holds the fault, so the node keeps the nodeDefault of 0.
    EXPECT_EQ(w->getNodeValue(vkr::node(2)), 0.0);
  }
}

TEST(JsonDump, DeepHierarchyNeedsNoRecursion) {
  const unsigned int DEPTH = 20000;
  std::unique_ptr<vkr::Graph> root(vkr::newGraph());
  vkr::Graph* g = root.get();
  for (unsigned int id = 1; id <= DEPTH; ++id) {
    g = g->addSubGraph(id, "");
    ASSERT_NE(g, nullptr);
  }
  const std::string text = dumped(*root);
  const std::string innermost = "{\"id\": " + std::to_string(DEPTH) +
                                ", \"nodes\": [], \"edges\": [], \"attributes\": [], \"properties\": [], "
                                "\"subgraphs\": []}";
  // The first "]}" after the innermost graph closes its parent, the second its grandparent.
  EXPECT_NE(text.find(innermost + "]}]}"), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 4), "]}}\n");
}

}  // namespace
