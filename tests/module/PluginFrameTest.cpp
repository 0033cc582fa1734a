// The plugin frame: metadata, the file parameter, creation through the
// factory and the registry, the icon resource, and what the built module
// library exports.
#include <dlfcn.h>
#include <elf.h>

#include <QByteArray>
#include <QFile>
#include <cstring>
#include <fstream>
#include <iterator>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

#include <gtest/gtest.h>

#include "ImportHarness.h"
#include "TempFolder.h"
#include "VKRBExportImport.h"
#include "VkrbBuilder.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"

namespace {

// get is a plain function pointer, which a lambda converts to only while it captures nothing; that
// is why each one takes the plugin as an argument.
struct MetadataCase {
  const char* what;
  std::string (*get)(const VKRBImport&);
  const char* expected;
};

// group() and getGroup() are different answers: the first gives "File", the second gives "Import",
// the same as category().
const MetadataCase METADATA[] = {
    {"name", [](const VKRBImport& p) { return p.name(); }, "VKRB Import"},
    {"group", [](const VKRBImport& p) { return p.group(); }, "File"},
    {"category", [](const VKRBImport& p) { return p.category(); }, "Import"},
    {"getGroup", [](const VKRBImport& p) { return p.getGroup(); }, "Import"},
    {"release", [](const VKRBImport& p) { return p.release(); }, "1.0"},
    {"vekraRelease", [](const VKRBImport& p) { return p.vekraRelease(); }, "4.5"},
    {"date", [](const VKRBImport& p) { return p.date(); }, "13/07/2012"},
    {"info", [](const VKRBImport& p) { return p.info(); }, "Reads a graph in Vekra binary format"},
    {"icon", [](const VKRBImport& p) { return p.icon(); }, ":/vkrb/vkrb_icon.png"},
};

TEST(VKRBImportFrame, MetadataAnswersWithoutContext) {
  // A null context must be enough for the metadata, because the registry also creates plugins
  // without one.
  VKRBImport plugin(nullptr);
  for (const MetadataCase& c : METADATA) EXPECT_EQ(c.get(plugin), c.expected) << c.what;
  EXPECT_FALSE(plugin.author().empty());
  EXPECT_EQ(plugin.fileExtensions(), std::list<std::string>{"vkrb"});
}

// The metadata are answered through the host's base class, as a host sees them.
TEST(VKRBImportFrame, MetadataThroughBaseClass) {
  VKRBImport plugin(nullptr);
  const vkr::ImportModule& base = plugin;
  EXPECT_EQ(base.name(), "VKRB Import");
  EXPECT_EQ(base.icon(), ":/vkrb/vkrb_icon.png");
  EXPECT_EQ(base.fileExtensions().size(), 1u);
}

TEST(VKRBImportFrame, DeclaresTheFileParameter) {
  VKRBImport plugin(nullptr);
  // The constructor declares the parameter, so it is there before any import runs and without a
  // context.
  ASSERT_EQ(plugin.parameters.parameters.size(), 1u);
  const vkr::ParameterDescription& p = plugin.parameters.parameters.front();
  EXPECT_EQ(p.name, "file::filename");
  // The type is kept as the name typeid gives, which depends on the compiler, so the expected text
  // is computed and not written out.
  EXPECT_EQ(p.type, typeid(std::string).name());
  EXPECT_EQ(p.defaultValue, "");
  EXPECT_TRUE(p.mandatory);
  EXPECT_EQ(p.direction, vkr::IN_PARAM);
  // Only fragments of the help page are required, so its layout can change as long as these styles
  // and texts stay.
  for (const char* part : {"<!DOCTYPE html", "<style type=\"text/css\">", ".body", ".paramtable", ".help",
                           "\"Segoe UI\", Candara", "border-bottom: 1px solid #C9C9C9", "font-style: italic",
                           "class=\"paramtable\"", "<b>type</b>", "pathname",
                           "<p class=\"help\">The file to import.</p>"})
    EXPECT_NE(p.help.find(part), std::string::npos) << part;
}

TEST(VKRBImportFrame, SecondDeclarationOfTheParameterIsIgnored) {
  VKRBImport plugin(nullptr);
  // A copy is taken first, since the call below could otherwise change the very text it is
  // compared with.
  const std::string help = plugin.parameters.parameters.front().help;
  // Help, default and mandatory flag all differ from the first declaration, so overwriting any one
  // of them would show.
  plugin.addInParameter<std::string>("file::filename", "other help", "other default", false);
  ASSERT_EQ(plugin.parameters.parameters.size(), 1u);
  EXPECT_EQ(plugin.parameters.parameters.front().help, help);
  EXPECT_EQ(plugin.parameters.parameters.front().defaultValue, "");
  EXPECT_TRUE(plugin.parameters.parameters.front().mandatory);
}

// A context that is not an AlgorithmContext, for the case where the plugin is handed one it cannot
// use.
struct OtherContext : vkr::PluginContext {};

TEST(VKRBImportFrame, ContextMembers) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  vkr::DataSet parameters;
  vkr::SimplePluginProgress progress;

  vkr::AlgorithmContext algorithm(g.get(), &parameters, &progress);
  VKRBImport withContext(&algorithm);
  EXPECT_EQ(withContext.graph, g.get());
  EXPECT_EQ(withContext.dataSet, &parameters);
  EXPECT_EQ(withContext.pluginProgress, &progress);

  OtherContext other;
  // Null and a context of another type must give the same result: all three members null, and the
  // parameter still declared. The casts give both entries one type, which the list needs.
  for (vkr::PluginContext* context : {static_cast<vkr::PluginContext*>(nullptr),
                                      static_cast<vkr::PluginContext*>(&other)}) {
    VKRBImport plugin(context);
    EXPECT_EQ(plugin.graph, nullptr);
    EXPECT_EQ(plugin.dataSet, nullptr);
    EXPECT_EQ(plugin.pluginProgress, nullptr);
    EXPECT_EQ(plugin.parameters.parameters.size(), 1u);
    // Without a graph and a progress object there is nothing to import into.
    EXPECT_FALSE(plugin.importGraph());
  }
}

TEST(VKRBImportFrame, FactoryCreatesAnImportOwnedByTheCaller) {
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  vkr::DataSet parameters;
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(g.get(), &parameters, &progress);
  // The factory returns a new object that the caller must delete, hence the unique_ptr. Its
  // members must point to the caller's own objects, not to copies.
  std::unique_ptr<vkr::Plugin> plugin(VKRBImportFactoryInitializer.createPluginObject(&context));
  auto* import = dynamic_cast<VKRBImport*>(plugin.get());
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(import->graph, g.get());
  EXPECT_EQ(import->pluginProgress, &progress);
  EXPECT_EQ(import->dataSet, &parameters);
}

// Loading the module's code (linked into this program) registered the factory.
TEST(VKRBImportFrame, RegisteredAtLoad) {
  // No line of this test registers anything: the entry has to exist already from the static
  // initialisation of the linked code.
  vkr::PluginLister* lister = vkr::PluginLister::instance();
  ASSERT_TRUE(lister->pluginExists("VKRB Import"));
  const vkr::Plugin* info = lister->pluginInformation("VKRB Import");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->group(), "File");
  EXPECT_EQ(info->category(), "Import");
  // The created object is owned here, while the information object above is only looked at and not
  // deleted.
  std::unique_ptr<vkr::Plugin> created(lister->getPluginObject("VKRB Import", nullptr));
  EXPECT_NE(dynamic_cast<VKRBImport*>(created.get()), nullptr);
}

TEST(VKRBImportFrame, IconResourceIsRegisteredAndIsA32x32RgbaPng) {
  QFile icon(":/vkrb/vkrb_icon.png");
  ASSERT_TRUE(icon.open(QIODevice::ReadOnly));
  const QByteArray png = icon.readAll();
  // 33 bytes are the 8 of the signature and the whole first chunk: 4 for its length, 4 for its
  // type, 13 of data and 4 of checksum. The fixed offsets below rely on this check.
  ASSERT_GE(png.size(), 33);
  EXPECT_EQ(std::memcmp(png.constData(), "\x89PNG\r\n\x1a\n", 8), 0);
  // The chunk type follows the 8 signature bytes and the 4 length bytes, so it is at offset 12 and
  // the chunk's data at 16.
  EXPECT_EQ(std::memcmp(png.constData() + 12, "IHDR", 4), 0);
  const unsigned char* ihdr = reinterpret_cast<const unsigned char*>(png.constData()) + 16;
  // PNG stores its numbers with the highest byte first, so they are put together byte by byte,
  // whatever the order of the machine.
  const unsigned width = (ihdr[0] << 24) | (ihdr[1] << 16) | (ihdr[2] << 8) | ihdr[3];
  const unsigned height = (ihdr[4] << 24) | (ihdr[5] << 16) | (ihdr[6] << 8) | ihdr[7];
  EXPECT_EQ(width, 32u);
  EXPECT_EQ(height, 32u);
  EXPECT_EQ(ihdr[8], 8) << "bits per channel";
  EXPECT_EQ(ihdr[9], 6) << "colour type RGBA";
}

TEST(VKRBHeaderRecord, DefaultsAndCompatibility) {
  VKRBHeader h(3, 4);
  EXPECT_EQ(h.magicNumber, VkrbBuilder::MAGIC);
  EXPECT_EQ(h.major, 1);
  EXPECT_EQ(h.minor, 0);
  EXPECT_EQ(h.numNodes, 3u);
  EXPECT_EQ(h.numEdges, 4u);
  EXPECT_TRUE(h.checkCompatibility());
  EXPECT_EQ(VKRBHeader().numNodes, 0u);
  // These are the bytes as they lie in memory and in the file. They match the number only on a
  // machine that stores the lowest byte first.
  const unsigned char onDisk[4] = {0x1B, 0x4C, 0x79, 0x22};
  EXPECT_EQ(std::memcmp(&h.magicNumber, onDisk, 4), 0);
}

// The defined dynamic symbols of an ELF shared object, read from its .dynsym.
std::set<std::string> exportedSymbols(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  const std::string image((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::set<std::string> names;
  // A file that is missing, too short or not 64-bit ELF gives an empty set. The caller checks for
  // that, so a module that was not built is not mistaken for one that exports nothing.
  if (image.size() < sizeof(Elf64_Ehdr)) return names;
  Elf64_Ehdr eh;
  // Copied out rather than cast in place, since records inside the string need not be aligned for
  // their types.
  std::memcpy(&eh, image.data(), sizeof(eh));
  if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64) return names;
  auto section = [&](unsigned i) {
    Elf64_Shdr sh;
    // Section header i is at e_shoff + i * e_shentsize; the file's own entry size gives the step.
    std::memcpy(&sh, image.data() + eh.e_shoff + static_cast<std::size_t>(i) * eh.e_shentsize, sizeof(sh));
    return sh;
  };
  for (unsigned i = 0; i < eh.e_shnum; ++i) {
    const Elf64_Shdr sh = section(i);
    if (sh.sh_type != SHT_DYNSYM) continue;
    // sh_link of a symbol table is the index of the string table that holds its names.
    const Elf64_Shdr strtab = section(sh.sh_link);
    // Entry 0 of an ELF symbol table is reserved and has no name, so the loop begins at 1.
    for (std::size_t k = 1; k < sh.sh_size / sizeof(Elf64_Sym); ++k) {
      Elf64_Sym sym;
      std::memcpy(&sym, image.data() + sh.sh_offset + k * sizeof(Elf64_Sym), sizeof(sym));
      // An undefined section index marks a symbol the library needs from elsewhere, not one it
      // offers.
      if (sym.st_shndx == SHN_UNDEF) continue;
      // st_name is an offset into the string table, where the name ends with a zero byte.
      names.insert(image.data() + strtab.sh_offset + sym.st_name);
    }
  }
  return names;
}

const std::string MODULE_PATH = std::string(VEKRA_PLUGIN_DIR) + "/libvkrbimport.so";

TEST(VKRBImportModuleLibrary, ExportsExactlyTheFactoryAndTheResourceFunctions) {
  const std::string& module = MODULE_PATH;
  std::set<std::string> symbols = exportedSymbols(module);
  ASSERT_FALSE(symbols.empty()) << "cannot read the dynamic symbols of " << module;
  // Symbols every shared object gets from the toolchain.
  for (const char* linker : {"_init", "_fini", "__bss_start", "_edata", "_end"}) symbols.erase(linker);
  const std::set<std::string> expected = {
      "VKRBImportFactoryInitializer",
      "_Z31qInitResources_VKRBExportImportv",     // qInitResources_VKRBExportImport()
      "_Z34qCleanupResources_VKRBExportImportv",  // qCleanupResources_VKRBExportImport()
  };
  // Sets are compared for equality, so a symbol that becomes visible by accident fails the test
  // just like a missing one.
  EXPECT_EQ(symbols, expected);
}

// The built library on its own, as a host loads it: its factory creates
// imports that the host's types recognise, and an import through it hands its
// ranges to the host as runs (a range over the whole id space would otherwise
// take minutes). The library stays loaded: the registry may keep its factory.
TEST(VKRBImportModuleLibrary, LoadedLibraryImportsThroughItsFactory) {
  // RTLD_NOW makes an unresolved function fail here and not in the middle of an import. RTLD_LOCAL
  // keeps the library's symbols out of the global scope, so they are looked up through this
  // handle.
  void* library = dlopen(MODULE_PATH.c_str(), RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  // dlsym gives the address of the factory object itself. A cast from void* adjusts nothing, so
  // its FactoryInterface part must be at the start of the object.
  auto* factory = static_cast<vkr::FactoryInterface*>(dlsym(library, "VKRBImportFactoryInitializer"));
  ASSERT_NE(factory, nullptr);
  ASSERT_NE(dlsym(library, "_Z31qInitResources_VKRBExportImportv"), nullptr);

  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  VkrbBuilder b;
  b.header(4, 2).edge(0, 1).edge(2, 3);
  // Subgraph 1 claims every id from 0 to 0xFFFFFFFF for nodes and for edges, far more than the
  // file's 4 nodes and 2 edges.
  b.u32(1).subgraph(1, 0, {{0, 0xFFFFFFFFu}}, {{0, 0xFFFFFFFFu}});
  b.noProperties().attributes(0).attributes(1, "((int \"n\" 3))");
  vkr::DataSet parameters;
  parameters.set<std::string>("file::filename", testFolder().write("frame.vkrb", b.data()));
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(g.get(), &parameters, &progress);
  std::unique_ptr<vkr::Plugin> plugin(factory->createPluginObject(&context));
  // The object is created by the library's code, so this cast succeeds only if library and host
  // agree on the type information of ImportModule.
  auto* import = dynamic_cast<vkr::ImportModule*>(plugin.get());
  ASSERT_NE(import, nullptr);
  EXPECT_EQ(import->name(), "VKRB Import");
  ASSERT_TRUE(import->importGraph()) << progress.error();
  vkr::Graph* sub = g->findDescendantGraph(1);
  ASSERT_NE(sub, nullptr);
  // Of the whole claimed range, just the elements that exist in the root end up in the subgraph.
  EXPECT_EQ(sub->numberOfNodes(), 4u);
  EXPECT_EQ(sub->numberOfEdges(), 2u);
  int n = 0;
  // The value comes from the second attribute record, the one for graph 1, which shows that the
  // record reached the subgraph it names.
  EXPECT_TRUE(sub->getAttributes().get<int>("n", n));
  EXPECT_EQ(n, 3);
}

}  // namespace
