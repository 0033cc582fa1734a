// vkrb-fuzz-seeds: writes the seed corpora of the fuzz targets.
//   vkrb-fuzz-seeds OUTDIR [FILE.vkrb|FILE.json ...]
// OUTDIR/<target>/ receives small valid inputs of each target: for "import",
// "dump" and "draw" the VKRB files the export module writes of a few
// hand-made graphs (one per property class, a hierarchy with every class,
// every attribute type and the bitmap-path properties, a chain of 2000 nested
// subgraphs) and of each FILE given; for "graphml", "gml", "dot" and
// "edgelist" what the format module's export plugins write of the same
// graphs; for "json" the documents `vkrb dump` writes of them; for "dataset"
// their attribute sets; for "values" one input per value type and reader.
// Existing files of the same names are replaced; nothing else in OUTDIR is
// touched.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "FuzzSupport.h"
#include "JsonRead.h"
#include "vekra/BitmapDir.h"
#include "vekra/DataSet.h"
#include "vekra/GraphAbstract.h"
#include "vekra/Properties.h"
#include "vekra/PropertyTypes.h"

namespace {

namespace fs = std::filesystem;

void writeFile(const fs::path& path, const std::string& bytes) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::cerr << "vkrb-fuzz-seeds: cannot write " << path.string() << "\n";
    std::exit(1);
  }
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::cerr << "vkrb-fuzz-seeds: cannot read " << path << "\n";
    std::exit(1);
  }
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// ---------------------------------------------------------------- graphs

// A property class by type name, with texts of non-default values: the two
// defaults, then node values and edge values.
struct ClassSample {
  const char* typeName;
  vkr::PropertyInterface* (*make)(vkr::Graph* g, const std::string& name);
  const char* nodeDefault;
  const char* edgeDefault;
  std::vector<const char*> nodeValues;
  std::vector<const char*> edgeValues;
};

template <class P>
vkr::PropertyInterface* make(vkr::Graph* g, const std::string& name) {
  return g->getLocalProperty<P>(name);
}

const std::vector<ClassSample>& classSamples() {
  static const std::vector<ClassSample> samples = {
      {"graph", &make<vkr::GraphProperty>, "0", "()", {"1", "2"}, {"(0, 2)"}},
      {"double", &make<vkr::DoubleProperty>, "1.5", "-2", {"nan", "-2.25e+10"}, {"inf"}},
      {"layout", &make<vkr::LayoutProperty>, "(1,2,3)", "((0,0,0))", {"(4,5,6)", "(-1,0.5,nan)"}, {"()", "((1,1,0), (2,2,0))"}},
      {"size", &make<vkr::SizeProperty>, "(1,1,0)", "(0.5,0.5,0.5)", {"(2,2,2)"}, {"(3,0,0)"}},
      {"color", &make<vkr::ColorProperty>, "(255,0,0,255)", "(0,0,0,0)", {"(1,2,3,4)"}, {"(9,9,9,9)"}},
      {"int", &make<vkr::IntegerProperty>, "42", "-1", {"7", "-2147483648"}, {"2147483647"}},
      {"bool", &make<vkr::BooleanProperty>, "true", "false", {"false"}, {"true"}},
      {"string", &make<vkr::StringProperty>, "label", "", {"a \"quoted\" one", "\xC3\xA9t\xC3\xA9"}, {"x"}},
      {"vector<size>", &make<vkr::SizeVectorProperty>, "((1,2,3))", "()", {"((1,2,3), (4,5,6))"}, {"((0,0,1))"}},
      {"vector<color>", &make<vkr::ColorVectorProperty>, "((1,2,3,4))", "()", {"((5,6,7,8), (0,0,0,255))"}, {"((1,1,1,1))"}},
      {"vector<coord>", &make<vkr::CoordVectorProperty>, "()", "((0,0,0))", {"((0,0,0), (1,1,1))"}, {"((2,2,2))"}},
      {"vector<double>", &make<vkr::DoubleVectorProperty>, "(1.5)", "()", {"(1.5, 2, -0.25)"}, {"(1e+20)"}},
      {"vector<int>", &make<vkr::IntegerVectorProperty>, "(1)", "()", {"(1, -2, 3)"}, {"(0)"}},
      {"vector<bool>", &make<vkr::BooleanVectorProperty>, "(true)", "()", {"(true, false, true)"}, {"(false)"}},
      {"vector<string>", &make<vkr::StringVectorProperty>, "(\"a\")", "()", {"(\"b\", \"c d\")"}, {"(\"\")"}},
  };
  return samples;
}

void fill(vkr::PropertyInterface* p, const ClassSample& s) {
  bool ok = p->setAllNodeStringValue(s.nodeDefault) && p->setAllEdgeStringValue(s.edgeDefault);
  for (std::size_t i = 0; i < s.nodeValues.size(); ++i) ok = p->setNodeStringValue(vkr::node(i), s.nodeValues[i]) && ok;
  for (std::size_t i = 0; i < s.edgeValues.size(); ++i) ok = p->setEdgeStringValue(vkr::edge(i), s.edgeValues[i]) && ok;
  if (!ok) {
    std::cerr << "vkrb-fuzz-seeds: a sample text of " << s.typeName << " does not parse\n";
    std::exit(1);
  }
}

// Delivers a list of elements, for the iterator forms of addNodes/addEdges.
template <class Element>
class ListIterator : public vkr::Iterator<Element> {
 public:
  explicit ListIterator(std::vector<Element> elements) : elements(std::move(elements)), at(0) {}
  Element next() override { return elements[at++]; }
  bool hasNext() override { return at < elements.size(); }

 private:
  std::vector<Element> elements;
  std::size_t at;
};

// Four nodes, three edges, subgraph 1 (nodes 0 and 1, edge 0) and subgraph 2
// below it (node 0).
std::unique_ptr<vkr::GraphAbstract> smallHierarchy() {
  std::unique_ptr<vkr::GraphAbstract> g(new vkr::GraphAbstract());
  std::vector<vkr::node> nodes;
  g->addNodes(4, nodes);
  std::vector<vkr::edge> edges;
  g->addEdges({{nodes[0], nodes[1]}, {nodes[1], nodes[2]}, {nodes[3], nodes[0]}}, edges);
  vkr::GraphAbstract* one = static_cast<vkr::GraphAbstract*>(g->addSubGraph(1));
  vkr::Graph* two = nullptr;
  if (one != nullptr) {
    ListIterator<vkr::edge> it({edges[0]});  // brings nodes 0 and 1
    one->addEdges(&it);
    two = one->addSubGraph(2);
  }
  if (two != nullptr) {
    ListIterator<vkr::node> it({nodes[0]});
    two->addNodes(&it);
  }
  return g;
}

// One attribute of every serialized type, a nested set included.
void everyAttribute(vkr::DataSet& set) {
  vkr::DataSet inner;
  inner.set("depth", 2);
  inner.set("inner", vkr::DataSet());
  set.set("bool", true);
  set.set("int", -3);
  set.set("uint", 4000000000u);
  set.set("long", -9000000000L);
  set.set("double", 0.1);
  set.set("float", 0.1f);
  set.set("string", std::string("a \"quoted\" \\ text"));
  set.set("color", vkr::Color(1, 2, 3, 4));
  set.set("coord", vkr::Coord(1.f, -2.f, 0.5f));
  set.setSize("size", vkr::Coord(3.f, 3.f, 0.f));
  set.set("set", inner);
  set.set("ints", std::vector<int>{1, -2});
  set.set("doubles", std::vector<double>{0.5, 1e300});
  set.set("strings", std::vector<std::string>{"x", "y z"});
  set.set("bools", std::vector<bool>{true, false});
  set.set("colors", std::vector<vkr::Color>{vkr::Color(9, 8, 7, 6)});
  set.set("coords", std::vector<vkr::Coord>{vkr::Coord(1.f, 1.f, 1.f)});
}

const unsigned int DEEP_CHAIN = 2000;

struct Seed {
  std::string name;
  std::unique_ptr<vkr::Graph> graph;
};

std::vector<Seed> seedGraphs() {
  std::vector<Seed> seeds;
  seeds.push_back({"empty", std::unique_ptr<vkr::Graph>(vkr::newGraph())});

  // One file per property class.
  for (const ClassSample& s : classSamples()) {
    std::unique_ptr<vkr::GraphAbstract> g = smallHierarchy();
    fill(s.make(g.get(), "p"), s);
    g->getAttributes().set("name", std::string(s.typeName));
    std::string name = std::string("class-") + s.typeName;
    for (char& c : name)
      if (c == '<' || c == '>') c = '_';
    seeds.push_back({name, std::move(g)});
  }

  // Every class in the root, some in the subgraphs, every attribute type,
  // the bitmap-path properties.
  std::unique_ptr<vkr::GraphAbstract> all = smallHierarchy();
  for (const ClassSample& s : classSamples()) fill(s.make(all.get(), std::string("p-") + s.typeName), s);
  vkr::Graph* one = all->findDescendantGraph(1);
  vkr::Graph* two = all->findDescendantGraph(2);
  fill(classSamples()[5].make(one, "sub-int"), classSamples()[5]);
  fill(classSamples()[7].make(two, "sub-string"), classSamples()[7]);
  vkr::StringProperty* texture = all->getLocalProperty<vkr::StringProperty>("viewTexture");
  texture->setAllNodeValue(vkr::VekraBitmapDir + "cylinder.png");
  texture->setNodeValue(vkr::node(1), vkr::VekraBitmapDir + "sphere.png");
  texture->setEdgeValue(vkr::edge(2), "plain.png");
  vkr::StringProperty* font = one->getLocalProperty<vkr::StringProperty>("viewFont");
  font->setAllEdgeValue(vkr::VekraBitmapDir + "font.ttf");
  everyAttribute(all->getAttributes());
  one->getAttributes().set("name", std::string("one"));
  two->getAttributes().set("nested", vkr::DataSet());
  seeds.push_back({"hierarchy", std::move(all)});

  // Subgraphs nested DEEP_CHAIN levels, each holding the first two nodes.
  std::unique_ptr<vkr::GraphAbstract> chain = smallHierarchy();
  vkr::GraphAbstract* level = chain.get();
  for (unsigned int id = 3; id < 3 + DEEP_CHAIN && level != nullptr; ++id) {
    level = static_cast<vkr::GraphAbstract*>(level->addSubGraph(id));
    ListIterator<vkr::node> it({vkr::node(0), vkr::node(1)});
    if (level != nullptr) level->addNodes(&it);
  }
  seeds.push_back({"deep", std::move(chain)});
  return seeds;
}

// ---------------------------------------------------------------- values

std::string valueSeed(int type, int reader, const std::string& body) {
  return std::string(1, static_cast<char>(type | (reader << 4))) + body;
}

template <class T>
void addValueSeeds(std::vector<std::pair<std::string, std::string>>& out, int type, const char* name,
                   const std::string& text) {
  typename T::RealType v = T::defaultValue();
  if (!T::fromString(v, text)) {
    std::cerr << "vkrb-fuzz-seeds: the sample text of value type " << name << " does not parse\n";
    std::exit(1);
  }
  std::ostringstream binary, written;
  T::writeb(binary, v);
  T::write(written, v);
  const std::string base = std::string("type") + (type < 10 ? "0" : "") + std::to_string(type) + "-" + name;
  out.push_back({base + "-readb", valueSeed(type, 0, binary.str())});
  out.push_back({base + "-pieces", valueSeed(type, 1, binary.str())});
  out.push_back({base + "-read", valueSeed(type, 2, written.str())});
  out.push_back({base + "-fromString", valueSeed(type, 3, T::toString(v))});
}

std::vector<std::pair<std::string, std::string>> valueSeeds() {
  std::vector<std::pair<std::string, std::string>> out;
  addValueSeeds<vkr::BooleanType>(out, 0, "bool", "true");
  addValueSeeds<vkr::IntegerType>(out, 1, "int", "-12345");
  addValueSeeds<vkr::DoubleType>(out, 2, "double", "0.1");
  addValueSeeds<vkr::PointType>(out, 3, "point", "(1,-2.5,3e+20)");
  addValueSeeds<vkr::SizeType>(out, 4, "size", "(1,1,0)");
  addValueSeeds<vkr::LineType>(out, 5, "line", "((1,2,3), (4,5,6))");
  addValueSeeds<vkr::GraphType>(out, 6, "graph", "0");
  addValueSeeds<vkr::EdgeSetType>(out, 7, "edgeset", "(1, 5, 9)");
  addValueSeeds<vkr::StringType>(out, 8, "string", "a \"b\" \\ c");
  addValueSeeds<vkr::StringVectorType>(out, 9, "stringvector", "(\"a\", \"b \\\"c\\\"\")");
  addValueSeeds<vkr::BooleanVectorType>(out, 10, "boolvector", "(true, false)");
  addValueSeeds<vkr::ColorType>(out, 11, "color", "(1,2,3,4)");
  addValueSeeds<vkr::SerializableVectorType<int, 0>>(out, 12, "intvector", "(1, -2, 3)");
  addValueSeeds<vkr::SerializableVectorType<double, 0>>(out, 13, "doublevector", "(0.5, 3.14159, -1e-07)");
  addValueSeeds<vkr::SerializableVectorType<vkr::Color, 1>>(out, 14, "colorvector", "((1,2,3,4), (5,6,7,8))");
  addValueSeeds<vkr::SerializableVectorType<vkr::Coord, 1>>(out, 15, "coordvector", "((1,2,3), (0.5,0,-1))");
  return out;
}

// Numbers whose shortest text is easy to get wrong: zeros, subnormals, the
// ends of the normal range, powers of ten and two near the switch between
// fixed and scientific forms, integers past 2^53 (and 2^24 for floats).
template <typename T>
std::string numberSeed(std::initializer_list<T> values) {
  std::string bytes;
  for (T v : values) bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
  return bytes;
}

std::vector<std::pair<std::string, std::string>> decimalSeeds() {
  typedef std::numeric_limits<double> D;
  typedef std::numeric_limits<float> F;
  return {{"doubles.bin", numberSeed<double>({0.0, -0.0, D::denorm_min(), D::min(), D::min() - D::denorm_min(),
                                              D::max(), 1.0, 0.1, 0.3, 1e21, 1e22, 1e23, 123456789012345680000.0,
                                              9007199254740993.0, 1e-7, 1e15, 1e16, 5e-324, 1.7976931348623157e308,
                                              -2.2250738585072014e-308, 4.35, 2.0 / 3.0})},
          {"floats.bin", numberSeed<float>({0.0f, -0.0f, F::denorm_min(), F::min(), F::max(), 1.0f, 0.1f,
                                            16777217.0f, 1e10f, 3.4028235e38f, 1.17549435e-38f, 7.038531e-26f})}};
}

// ---------------------------------------------------------------- output

std::string dumpText(const vkr::Graph& g) {
  std::string text;
  if (!vkrfuzz::dumpText(g, text)) {
    std::cerr << "vkrb-fuzz-seeds: cannot dump a graph\n";
    std::exit(1);
  }
  return text;
}

// The text formats: target folder, export plugin, file extension.
struct TextFormat {
  const char* target;
  const char* exporter;
  const char* extension;
};
const std::size_t TEXT_SEED_MAX = 65536;
const TextFormat TEXT_FORMATS[] = {{"graphml", "GraphML Export", ".graphml"},
                                   {"gml", "GML Export", ".gml"},
                                   {"dot", "DOT Export", ".dot"},
                                   {"edgelist", "Edge List Export", ".txt"},
                                   {"mtx", "Matrix Market Export", ".mtx"},
                                   {"pajek", "Pajek Export", ".net"},
                                   {"graph6", "graph6 Export", ".g6"},
                                   {"sparse6", "sparse6 Export", ".s6"},
                                   {"gexf", "GEXF Export", ".gexf"},
                                   {"nodelink", "Node-Link Export", ".json"}};

void writeGraphSeeds(const fs::path& dir, const std::string& name, const vkr::Graph& g) {
  // A format this build left out gets no seeds (and has no target); texts
  // above TEXT_SEED_MAX (the deep chain, written as nested elements) are
  // left out too: small seeds mutate faster.
  for (const TextFormat& f : TEXT_FORMATS) {
    std::string text;
    if (vkrfuzz::exportWith(f.exporter, g, text) && text.size() <= TEXT_SEED_MAX)
      writeFile(dir / f.target / (name + f.extension), text);
  }
  std::string bytes, why;
  if (!vkrfuzz::exportBytes(g, bytes, why)) {
    std::cerr << "vkrb-fuzz-seeds: cannot export " << name << ": " << why << "\n";
    std::exit(1);
  }
  for (const char* target : {"import", "dump", "draw"}) writeFile(dir / target / (name + ".vkrb"), bytes);
  writeFile(dir / "json" / (name + ".json"), dumpText(g));
  const vkr::DataSet& attributes = g.attributes();
  if (!attributes.empty()) {
    std::ostringstream text;
    vkr::DataSet::write(text, attributes);
    writeFile(dir / "dataset" / (name + ".txt"), text.str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "Usage: vkrb-fuzz-seeds OUTDIR [FILE.vkrb|FILE.json ...]\n";
    return 2;
  }
  const fs::path dir = argv[1];
  for (const Seed& s : seedGraphs()) writeGraphSeeds(dir, s.name, *s.graph);
  for (int i = 2; i < argc; ++i) {
    const std::string path = argv[i];
    const std::string name = fs::path(path).stem().string();
    std::unique_ptr<vkr::Graph> g(vkr::newGraph());
    if (fs::path(path).extension() == ".json") {
      std::string error;
      if (!vkfmt::readGraphJson(readFile(path), *g, error)) {
        std::cerr << "vkrb-fuzz-seeds: " << path << ": " << error << "\n";
        return 1;
      }
    } else if (!vkrfuzz::importPath(g.get(), path).result) {
      std::cerr << "vkrb-fuzz-seeds: cannot import " << path << "\n";
      return 1;
    }
    writeGraphSeeds(dir, name, *g);
  }
  // Nesting at the deepest level a set may have, and an empty set.
  std::string deep;
  for (unsigned int i = 1; i < vkr::DataSet::MAX_DEPTH; ++i) deep += "((DataSet \"d\" ";
  deep += "()";
  for (unsigned int i = 1; i < vkr::DataSet::MAX_DEPTH; ++i) deep += "))";
  writeFile(dir / "dataset" / "deepest.txt", deep);
  writeFile(dir / "dataset" / "empty.txt", "()");
  for (const auto& v : valueSeeds()) writeFile(dir / "values" / v.first, v.second);
  for (const auto& v : decimalSeeds()) writeFile(dir / "decimal" / v.first, v.second);
  return 0;
}
