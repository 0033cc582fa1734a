// Plugin base classes, the registry and the library loader.
#include <ostream>
#include <gtest/gtest.h>

#include <iterator>
#include <elf.h>
#include <link.h>
#include <sys/stat.h>

#include <cstring>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <memory>

#include "TempFolder.h"
#include "vekra/ExportModule.h"
#include "vekra/ImportModule.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLibraryLoader.h"
#include "vekra/host/PluginFolders.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"

namespace {

using vkr::PluginLister;

// An import whose name and release come from the constructor, so one class serves the version
// tests and the registry tests. No test here runs importGraph.
class TestImport : public vkr::ImportModule {
 public:
  // In the initializers the moved rel is the parameter, which hides the member of the same name.
  TestImport(vkr::PluginContext* c, std::string n, std::string rel)
      : vkr::ImportModule(c), pluginName(std::move(n)), rel(std::move(rel)) {}
  std::string name() const override { return pluginName; }
  std::string group() const override { return "G"; }
  std::string author() const override { return "A"; }
  std::string date() const override { return "D"; }
  std::string info() const override { return "I"; }
  std::string release() const override { return rel; }
  std::string vekraRelease() const override { return "4.5.2"; }
  bool importGraph() override { return false; }
  std::string pluginName, rel;
};

class TestExport : public vkr::ExportModule {
 public:
  explicit TestExport(vkr::PluginContext* c) : vkr::ExportModule(c) {}
  std::string name() const override { return "E"; }
  std::string group() const override { return "G"; }
  std::string author() const override { return "A"; }
  std::string date() const override { return "D"; }
  std::string info() const override { return "I"; }
  std::string release() const override { return "3"; }
  std::string vekraRelease() const override { return "4.5"; }
  bool exportGraph(std::ostream&) override { return true; }
};

// Counts the objects it makes, which shows which of two factories with the same name the registry
// asks.
class CountingFactory : public vkr::FactoryInterface {
 public:
  explicit CountingFactory(std::string n) : pluginName(std::move(n)) {}
  vkr::Plugin* createPluginObject(vkr::PluginContext* c) override {
    ++created;
    return new TestImport(c, pluginName, "1.0");
  }
  std::string pluginName;
  // Also counts the object made while registering, not just those a test asks for.
  int created = 0;
};

// A null context is accepted when only the descriptive methods are used. Releases split at the
// first dot: "12.34.5" gives major "12" and minor "34.5", and "4.5.2" gives "4" and "5.2".
TEST(Plugin, DefaultsOfTheBaseClasses) {
  TestImport imp(nullptr, "x", "12.34.5");
  EXPECT_EQ(imp.major(), "12");
  EXPECT_EQ(imp.minor(), "34.5");
  EXPECT_EQ(imp.vekraMajor(), "4");
  EXPECT_EQ(imp.vekraMinor(), "5.2");
  EXPECT_EQ(imp.id(), 0);
  EXPECT_EQ(imp.programmingLanguage(), "C++");
  EXPECT_EQ(imp.icon(), ":/vekra/gui/icons/32/plugin_import_export.png");
  EXPECT_EQ(imp.category(), "Import");
  EXPECT_EQ(imp.getGroup(), "Import");
  EXPECT_TRUE(imp.fileExtensions().empty());
  // Without a dot the whole text is the major part and the minor part is empty.
  TestImport noDot(nullptr, "x", "7");
  EXPECT_EQ(noDot.major(), "7");
  EXPECT_EQ(noDot.minor(), "");

  TestExport exp(nullptr);
  EXPECT_EQ(exp.category(), "Export");
  EXPECT_EQ(exp.getGroup(), "Export");
  EXPECT_EQ(exp.fileExtension(), "");
  EXPECT_EQ(exp.icon(), ":/vekra/gui/icons/32/plugin_import_export.png");
  EXPECT_EQ(exp.vekraMinor(), "5");
}

TEST(Plugin, ModulesTakeTheirStateFromAnAlgorithmContextOnly) {
  vkr::SimplePluginProgress progress;
  // The two addresses are made up and only compared, never followed, so a module's constructor may
  // copy these pointers but must not use what they point to.
  auto* graph = reinterpret_cast<vkr::Graph*>(0x10);
  auto* data = reinterpret_cast<vkr::DataSet*>(0x20);
  vkr::AlgorithmContext ac(graph, data, &progress);
  TestImport imp(&ac, "x", "1");
  EXPECT_EQ(imp.graph, graph);
  EXPECT_EQ(imp.dataSet, data);
  EXPECT_EQ(imp.pluginProgress, &progress);
  TestExport exp(&ac);
  EXPECT_EQ(exp.graph, graph);
  EXPECT_EQ(exp.pluginProgress, &progress);

  // A plain PluginContext carries no graph, data or progress. The constructor has to tell the two
  // context types apart and leave its pointers null here.
  vkr::PluginContext other;
  TestImport fromOther(&other, "x", "1");
  EXPECT_EQ(fromOther.graph, nullptr);
  EXPECT_EQ(fromOther.dataSet, nullptr);
  EXPECT_EQ(fromOther.pluginProgress, nullptr);
}

TEST(Plugin, ASecondDeclarationOfAParameterIsIgnored) {
  TestImport imp(nullptr, "x", "1");
  imp.addInParameter<std::string>("file::filename", "help", "", true);
  // Differs from the first declaration in type, help, default and mandatory flag, so a partial
  // overwrite would show in one of the checks below.
  imp.addInParameter<int>("file::filename", "other", "3", false);
  imp.addOutParameter<int>("count", "", "0", false);
  // Three declarations leave two entries: the repeated name adds nothing.
  ASSERT_EQ(imp.parameters.parameters.size(), 2u);
  const vkr::ParameterDescription* p = imp.parameters.find("file::filename");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->help, "help");
  // The type is kept as the typeid name, so it has to be compared in that form and not with a
  // readable type name.
  EXPECT_EQ(p->type, typeid(std::string).name());
  EXPECT_TRUE(p->mandatory);
  EXPECT_EQ(p->direction, vkr::IN_PARAM);
  EXPECT_EQ(imp.parameters.find("count")->direction, vkr::OUT_PARAM);
  EXPECT_EQ(imp.parameters.find("none"), nullptr);
}

TEST(PluginLister, RegistersListsCreatesAndKeepsTheFirstFactory) {
  // Static because the registry is shared by the whole process and still uses the factories after
  // this test ends. The names carry their own prefix so that they do not meet plugins registered
  // by other tests.
  static CountingFactory first("Core Registry B"), second("Core Registry B"), other("Core Registry A");
  PluginLister::registerPlugin(&first);
  PluginLister::registerPlugin(&other);
  PluginLister::registerPlugin(&second);  // same name: ignored
  // A null factory is ignored and must not disturb the registrations before it.
  PluginLister::registerPlugin(nullptr);
  PluginLister* lister = PluginLister::instance();
  ASSERT_EQ(lister, PluginLister::instance());

  std::vector<std::string> names = lister->availablePlugins();
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  // "Core Registry B" was registered twice but is listed once.
  EXPECT_EQ(std::count(names.begin(), names.end(), "Core Registry B"), 1);
  EXPECT_TRUE(lister->pluginExists("Core Registry A"));
  EXPECT_FALSE(lister->pluginExists("Core Registry C"));
  EXPECT_EQ(lister->pluginLibrary("Core Registry A"), "");  // linked in

  const vkr::Plugin* info = lister->pluginInformation("Core Registry B");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->name(), "Core Registry B");
  EXPECT_EQ(lister->pluginInformation("Core Registry C"), nullptr);

  // Taken after registration, which has already made an object of its own, so only the growth from
  // here on is compared.
  int before = first.created;
  vkr::AlgorithmContext ac;
  // The caller owns the returned object; an unknown name gives null instead, as checked below.
  std::unique_ptr<vkr::Plugin> p(lister->getPluginObject("Core Registry B", &ac));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(first.created, before + 1);
  // The registry can learn a factory's name only by making a plugin, so even the ignored factory
  // has made one object. It must stay at one, since later requests go to the first factory.
  EXPECT_EQ(second.created, 1);  // only its probe
  EXPECT_EQ(lister->getPluginObject("Core Registry C", &ac), nullptr);
}

// Loading the library is enough to make its plugin known: no factory is registered by hand here.
// The registry also remembers the path given to the loader, where a linked-in plugin has an empty
// one.
TEST(PluginLoader, LoadsALibraryThatRegistersItsPlugin) {
  std::string error;
  ASSERT_TRUE(vkr::loadPluginLibrary(VEKRA_TEST_PLUGIN, error)) << error;
  PluginLister* lister = PluginLister::instance();
  ASSERT_TRUE(lister->pluginExists("Core Test Import"));
  EXPECT_EQ(lister->pluginLibrary("Core Test Import"), VEKRA_TEST_PLUGIN);
  EXPECT_EQ(lister->pluginInformation("Core Test Import")->release(), "2.7");
  // Loading it again is harmless.
  EXPECT_TRUE(vkr::loadPluginLibrary(VEKRA_TEST_PLUGIN, error));
}

TEST(PluginLoader, ReportsWhyALibraryDidNotLoad) {
  std::string error;
  EXPECT_FALSE(vkr::loadPluginLibrary("/nonexistent/libnothing.so", error));
  EXPECT_NE(error.find("/nonexistent/libnothing.so"), std::string::npos) << error;

  TempFolder dir;
  // Ends in ".so", so both the direct load and the folder scan below try it.
  std::string fake = dir.write("libfake.so", "not a library");
  EXPECT_FALSE(vkr::loadPluginLibrary(fake, error));
  EXPECT_NE(error.find("libfake.so"), std::string::npos) << error;

  // Neither this name nor the next ends in ".so", so the scan passes over them without a message.
  // That is why just one error is expected, the one for libfake.so.
  dir.write("notes.txt", "ignored");
  dir.write("libalso.so.1", "ignored too");
  std::vector<std::string> errors;
  EXPECT_EQ(vkr::loadPluginsFromDir(dir.dir(), errors), 0u);
  ASSERT_EQ(errors.size(), 1u);
  // rfind with position 0 can match only at the start, so a result of 0 means the message begins
  // with this text. The part after the prefix is left open.
  EXPECT_EQ(errors[0].rfind("cannot load " + fake + ": ", 0), 0u) << errors[0];

  // Emptied so that the size check below counts the messages of the next call alone.
  errors.clear();
  EXPECT_EQ(vkr::loadPluginsFromDir(dir.path("missing"), errors), 0u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find(dir.path("missing") + ": "), std::string::npos) << errors[0];
}

TEST(PluginLoader, LoadsEverySharedLibraryOfADirectory) {
  std::string pluginPath = VEKRA_TEST_PLUGIN;
  // Cuts the path at its last slash, so "/x/y/libp.so" would give "/x/y".
  std::string dir = pluginPath.substr(0, pluginPath.rfind('/'));
  std::vector<std::string> errors;
  // The folder must hold exactly one loadable library, so building another plugin into it changes
  // this count. The library counts as loaded even if an earlier test loaded it, and from the same
  // path that raises no message.
  EXPECT_EQ(vkr::loadPluginsFromDir(dir, errors), 1u);
  EXPECT_TRUE(errors.empty());
}

// The bytes of a file.
std::string fileBytes(const std::string& path) {
  // Binary mode and stream buffer iterators keep each byte, whitespace included. A file that
  // cannot be opened gives an empty string.
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Damaged copies of a real plugin are refused before the loader maps them
// (a truncated one would kill the process with SIGBUS inside dlopen).
TEST(PluginLoader, ADamagedCopyIsRefusedBeforeLoading) {
  const std::string whole = fileBytes(VEKRA_TEST_PLUGIN);
  ASSERT_GT(whole.size(), 4096u);
  // Where the last loadable segment ends: cuts before it hit mapped pages.
  ElfW(Ehdr) header;
  // Copied out with memcpy because the string's bytes need not be aligned for the ELF structures.
  std::memcpy(&header, whole.data(), sizeof header);
  std::size_t loadEnd = 0;
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    ElfW(Phdr) ph;
    std::memcpy(&ph, whole.data() + header.e_phoff + i * sizeof ph, sizeof ph);
    // Takes the furthest file end of the loadable segments, whatever their order. Segments at
    // offset 0 with 0x500 bytes and at 0x2000 with 0x300 bytes would give 0x2300.
    if (ph.p_type == PT_LOAD) loadEnd = std::max<std::size_t>(loadEnd, ph.p_offset + ph.p_filesz);
  }
  // Keeps the "half" copy at 2048 bytes or more. With a 64-byte header followed by 56-byte entries
  // that is room for 35 program headers, so the cut is reported for a segment and not for the
  // header table.
  ASSERT_GT(loadEnd, 4096u);
  std::string otherMachine = whole;
  // The exclusive-or flips seven bits and so cannot leave the byte as it was; 0x3E, for instance,
  // becomes 0x41. The copy keeps its full length, so only the machine check can refuse it.
  otherMachine[18] = static_cast<char>(otherMachine[18] ^ 0x7F);  // e_machine
  // The reason is the start of the text after the path; byte positions that follow it depend on
  // the plugin and are not compared.
  struct Case {
    std::string name, bytes, reason;
  };
  // The cuts go through the checks in turn. The text row is 65 bytes, longer than a 64-bit ELF
  // header, so its content and not its length is at fault. The first 64 bytes alone lose the
  // program headers, and loadEnd - 1 loses just the last byte that would be mapped.
  const Case cases[] = {
      {"empty", "", "not an ELF file"},
      {"text", "not a library at all, but long enough to hold an ELF header......", "not an ELF file"},
      {"header-only", whole.substr(0, 64), "truncated file: its program headers end at byte "},
      {"half", whole.substr(0, loadEnd / 2), "truncated file: a loadable segment ends at byte "},
      {"one-byte-short", whole.substr(0, loadEnd - 1), "truncated file: a loadable segment ends at byte "},
      {"other-machine", otherMachine, "built for another kind of machine"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The "lib" and ".so" around the case name let the folder scan at the end find the same files
    // again.
    const std::string path = dir.path(std::string("lib") + c.name + ".so");
    // The temporary stream is destroyed at the end of this statement, so the file is flushed and
    // closed before the loader opens it.
    std::ofstream(path, std::ios::binary) << c.bytes;
    std::string error;
    EXPECT_FALSE(vkr::loadPluginLibrary(path, error));
    EXPECT_EQ(error.rfind("cannot load " + path + ": " + c.reason, 0), 0u) << error;
  }
  std::vector<std::string> errors;
  EXPECT_EQ(vkr::loadPluginsFromDir(dir.dir(), errors), 0u);
  // One message per file: a refused library does not stop the scan of the others.
  EXPECT_EQ(errors.size(), std::size(cases));
}

// Folders and files every user may write to are skipped unless allowed; a
// sticky world-writable folder is fine. A second copy of a loaded plugin is
// named, not silently dropped.
TEST(PluginLoader, WritableByEveryUserIsSkippedUnlessAllowed) {
  std::string error;
  // The original has to be loaded first. Each copy that passes the permission check then meets a
  // plugin name already taken, which gives the duplicate message expected below.
  ASSERT_TRUE(vkr::loadPluginLibrary(VEKRA_TEST_PLUGIN, error)) << error;
  const std::string bytes = fileBytes(VEKRA_TEST_PLUGIN);
  struct Case {
    const char* name;
    mode_t dirMode, fileMode;
    bool allow;
    std::string skipped;  // the start of the one message, "" when loaded
  };
  // The deciding bit is write permission for others, 0002: 0777 and 0666 have it, 0755 and 0644 do
  // not. In 01777 the sticky bit keeps users from removing or renaming files that others own in
  // the folder. The last two rows repeat the refused modes with the policy allowing them.
  const Case cases[] = {
      {"plain", 0755, 0644, false, ""},
      {"world-dir", 0777, 0644, false, "skipping the plugin folder "},
      {"sticky-dir", 01777, 0644, false, ""},
      {"world-file", 0755, 0666, false, "skipping "},
      {"allowed-dir", 0777, 0644, true, ""},
      {"allowed-file", 0755, 0666, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempFolder dir;
    const std::string copy = dir.path("libcopy.so");
    std::ofstream(copy, std::ios::binary) << bytes;
    // The modes are set with chmod because the umask could take the write bits away from a newly
    // created file.
    ASSERT_EQ(chmod(copy.c_str(), c.fileMode), 0);
    ASSERT_EQ(chmod(dir.dir().c_str(), c.dirMode), 0);
    std::vector<std::string> errors;
    vkr::PluginLoadPolicy policy;
    policy.allowWorldWritable = c.allow;
    const unsigned loaded = vkr::loadPluginsFromDir(dir.dir(), errors, policy);
    // There is one message either way: the reason for skipping, or the note that the copy is a
    // duplicate.
    ASSERT_EQ(errors.size(), 1u);
    if (c.skipped.empty()) {
      // The copy counts as loaded although its plugin is not used, so the returned number is not
      // the number of new plugins.
      EXPECT_EQ(loaded, 1u);
      EXPECT_EQ(errors[0], copy + ": plugin \"Core Test Import\" is already loaded from " +
                               std::string(VEKRA_TEST_PLUGIN) + "; this copy is not used");
    } else {
      EXPECT_EQ(loaded, 0u);
      EXPECT_EQ(errors[0].rfind(c.skipped, 0), 0u) << errors[0];
      EXPECT_NE(errors[0].find(": it is writable by every user"), std::string::npos) << errors[0];
    }
  }
}

struct SearchPathCase {
  const char* value;  // null: unset
  std::vector<std::string> dirs;
};

// The case's name in test listings (its bytes would differ run to run).
void PrintTo(const SearchPathCase& c, std::ostream* os) { *os << (c.value ? c.value : "(unset)"); }

// Holds no state of its own; it only ties the test to its parameter type.
class PluginSearchPath : public ::testing::TestWithParam<SearchPathCase> {};

TEST_P(PluginSearchPath, SplitsOnColonsWithEmptyMeaningBuiltin) {
  const char* saved = getenv("VEKRA_PLUGIN_PATH");
  // Copied because the pointer from getenv may no longer be valid once the variable is changed.
  // Afterwards saved is used only to tell whether the variable was set.
  std::string keep = saved ? saved : "";
  if (GetParam().value)
    setenv("VEKRA_PLUGIN_PATH", GetParam().value, 1);
  else
    unsetenv("VEKRA_PLUGIN_PATH");
  // EXPECT and not ASSERT, so a mismatch still reaches the code below that puts the variable back
  // for later tests. A variable that was unset is unset again, not left empty.
  EXPECT_EQ(vkr::pluginSearchPath("/builtin"), GetParam().dirs);
  if (saved)
    setenv("VEKRA_PLUGIN_PATH", keep.c_str(), 1);
  else
    unsetenv("VEKRA_PLUGIN_PATH");
}

// Each empty piece between colons stands for the built-in folder. "/a::/b:" splits into "/a", "",
// "/b" and "", giving /a, /builtin, /b, /builtin, and ":" gives the built-in folder twice, since
// repeats are kept. An unset and an empty variable both give it once.
INSTANTIATE_TEST_SUITE_P(
    Values, PluginSearchPath,
    ::testing::Values(SearchPathCase{nullptr, {"/builtin"}}, SearchPathCase{"", {"/builtin"}},
                      SearchPathCase{"/a", {"/a"}}, SearchPathCase{"/a:/b", {"/a", "/b"}},
                      SearchPathCase{":/a", {"/builtin", "/a"}},
                      SearchPathCase{"/a::/b:", {"/a", "/builtin", "/b", "/builtin"}},
                      SearchPathCase{":", {"/builtin", "/builtin"}}));

}  // namespace
