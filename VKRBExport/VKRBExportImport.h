// The VKRB binary graph format as both sides of it see it: the file header
// record, the format constants, and the declaration of the import plugin.
// The writer side of the format shares this header.
#ifndef VKRBEXPORTIMPORT_H
#define VKRBEXPORTIMPORT_H

#include <list>
#include <memory>
#include <string>

#include "vekra/ImportModule.h"
#include "vekra/Plugin.h"

// Marks the few symbols the module library exports (the factory object and the
// two resource functions); everything else in the module stays hidden.
#define VKRB_MODULE_API __attribute__((visibility("default")))

#if !defined(__BYTE_ORDER__) || __BYTE_ORDER__ != __ORDER_LITTLE_ENDIAN__
#error "VKRB records are read as raw little-endian images: a little-endian target is required"
#endif

namespace vkr {
class PluginContext;
}

// Format constants.
constexpr unsigned int VKRB_MAGIC_NUMBER = 0x22794C1Bu;  // the bytes 1B 4C 79 22 on disk
constexpr unsigned char VKRB_MAJOR = 1;
constexpr unsigned char VKRB_MINOR = 0;
// Bulk records (edges, ranges) are read and handed on in blocks of at most this many.
constexpr unsigned int VKRB_BLOCK_RECORDS = 1000;

// The 16-byte file header, read and written as one raw image.
struct VKRBHeader {
  unsigned int magicNumber;
  unsigned char major;
  unsigned char minor;
  unsigned char filler[2];  // alignment only; any content is accepted
  unsigned int numNodes;
  unsigned int numEdges;

  // A header of the current format version for the given counts.
  VKRBHeader(unsigned int nodes = 0, unsigned int edges = 0)
      : magicNumber(VKRB_MAGIC_NUMBER), major(VKRB_MAJOR), minor(VKRB_MINOR), filler{0, 0},
        numNodes(nodes), numEdges(edges) {}

  // True exactly for the magic number and version 1.0; every other version,
  // a higher minor one included, is refused.
  bool checkCompatibility() const {
    return magicNumber == VKRB_MAGIC_NUMBER && major == VKRB_MAJOR && minor == VKRB_MINOR;
  }
};

static_assert(sizeof(VKRBHeader) == 16, "the VKRB header is a 16-byte record");

// The import plugin: reads the VKRB file named by the parameter
// "file::filename" into the graph of its creation context. Metadata answers
// need no context; importGraph needs the graph and the progress object.
class VKRBImport : public vkr::ImportModule {
 public:
  // Takes graph, parameter set and progress object out of context (an
  // AlgorithmContext, or null) and declares the one file parameter.
  explicit VKRBImport(vkr::PluginContext* context);
  ~VKRBImport() override;

  std::string icon() const override { return ":/vkrb/vkrb_icon.png"; }
  std::string name() const override { return "VKRB Import"; }
  std::string group() const override { return "File"; }
  std::string author() const override { return "The Vekra developers"; }
  std::string date() const override { return "13/07/2012"; }
  std::string info() const override { return "Reads a graph in Vekra binary format"; }
  std::string release() const override { return "1.0"; }
  std::string vekraRelease() const override { return "4.5"; }
  std::list<std::string> fileExtensions() const override { return std::list<std::string>(1, "vkrb"); }
  // The one format "vkrb"; its reader seeks, so a stream reaches it as a copy.
  std::vector<vkr::FormatDeclaration> formats() const override;
  // Certain (100) for a file that starts with the VKRB signature, else 0.
  vkr::Recognition recognise(std::string_view head) const override;

  // Reads the whole file into an empty target graph: true when every section
  // was read, else false at once, leaving in the graph what was created (an
  // unsatisfiable node count in the header propagates as std::bad_alloc).
  // A target holding elements is refused with an error text.
  bool importGraph() override;
  // The graph but its edges, and the edges as a stream, for a file without
  // subgraphs and without edge values; null otherwise and for a faulty file.
  std::unique_ptr<vkr::EdgeStream> importAllButEdges() override;

 private:
  VKRBImport(const VKRBImport&);
  VKRBImport& operator=(const VKRBImport&);
};

// Creates VKRBImport objects for the host's plugin registry.
class VKRBImportFactory : public vkr::FactoryInterface {
 public:
  // Hands this factory to the plugin registry.
  VKRBImportFactory();
  // A new VKRBImport on the free store, owned by the caller; context may be null.
  vkr::Plugin* createPluginObject(vkr::PluginContext* context) override;
};

// The module's one factory; constructing it while the library loads registers
// the plugin.
extern VKRB_MODULE_API VKRBImportFactory VKRBImportFactoryInitializer;

#endif
