// Plugin runs by name: the reasons of each kind of failure, the messages held
// back during a run, and no exception out of it.
#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <string>

#include "vekra/DataSet.h"
#include "vekra/ExportModule.h"
#include "vekra/Graph.h"
#include "vekra/ImportModule.h"
#include "vekra/Messages.h"
#include "vekra/PluginLister.h"
#include "vekra/PluginProgress.h"
#include "vekra/host/PluginRun.h"

namespace {

// What the scripted plugins do, from their parameter "act": "ok" (says
// something on both streams and succeeds), "said" (fails with "FILE: said"
// in the progress object, FILE the "file::filename"), "other" (fails with
// "other: said"), "silent" (fails without a word), "throw" (runs out of memory).
bool act(vkr::DataSet* parameters, vkr::PluginProgress* progress) {
  // Both strings are filled from the run's own data set, so the parameters passed to the run alone
  // decide what a plugin does.
  std::string what, file;
  parameters->get("act", what);
  parameters->get("file::filename", file);
  // Throws before the two stream lines are written, so this case leaves no text at all behind,
  // held or not.
  if (what == "throw") throw std::bad_alloc();
  vkr::error() << "error line\n";
  vkr::warning() << "warning line\n";
  // The second line is there to be cut off: the expected reasons end with "said", so only the
  // first line of an error may become the reason.
  if (what == "said") progress->setError(file + ": said\nsecond line");
  if (what == "other") progress->setError("other: said");
  // "said", "other" and "silent" all return false here; they differ only in the error left in the
  // progress object.
  return what == "ok";
}

#define SCRIPTED_PLUGIN_INFO                            \
  std::string group() const override { return "Test"; } \
  std::string author() const override { return "A"; }   \
  std::string date() const override { return "D"; }     \
  std::string info() const override { return "I"; }     \
  std::string release() const override { return "1"; }  \
  std::string vekraRelease() const override { return "4.5"; }

// dataSet and pluginProgress are inherited members, so act sees whatever the run put in the
// context.
class ScriptedImport : public vkr::ImportModule {
 public:
  explicit ScriptedImport(vkr::PluginContext* c) : vkr::ImportModule(c) {}
  std::string name() const override { return "Run Test Import"; }
  SCRIPTED_PLUGIN_INFO
  bool importGraph() override { return act(dataSet, pluginProgress); }
};

class ScriptedExport : public vkr::ExportModule {
 public:
  explicit ScriptedExport(vkr::PluginContext* c) : vkr::ExportModule(c) {}
  std::string name() const override { return "Run Test Export"; }
  SCRIPTED_PLUGIN_INFO
  bool exportGraph(std::ostream& os) override {
    // Written before act decides the outcome, so a failing export has already produced output by
    // the time it returns false.
    os << "written";
    return act(dataSet, pluginProgress);
  }
};

// One factory per plugin class; each call makes a new object with new and the factory keeps no
// pointer to it.
template <class P>
class Factory : public vkr::FactoryInterface {
 public:
  vkr::Plugin* createPluginObject(vkr::PluginContext* c) override { return new P(c); }
};

// Every test calls this first, so each can run alone or in any order. The factories are static
// because the registry is given their addresses, and the initializer of once runs a single time,
// so repeated calls register nothing again.
void registerScripted() {
  static Factory<ScriptedImport> import;
  static Factory<ScriptedExport> exporter;
  static const bool once = [] {
    vkr::PluginLister::registerPlugin(&import);
    vkr::PluginLister::registerPlugin(&exporter);
    return true;
  }();
  (void)once;
}

// One run and its expected outcome, used for the import and the export alike. The reason of
// "silent" is left empty because it differs between the two kinds and is filled in by the test.
struct RunCase {
  const char* act;
  vkr::HeldMessages held;
  bool ok;
  std::string reason;
  std::string messages;
  std::string leftOnStreams;  // what reached the thread's own streams
};

// With ERRORS only the error line is held and the warning goes on to the thread's stream;
// WITH_WARNINGS holds both in the order written. The failing rows expect neither messages nor
// stream output, although "silent" and "other" write both lines: held text of a failed run is
// dropped.
const RunCase RUN_CASES[] = {
    {"ok", vkr::HeldMessages::ERRORS, true, "", "error line\n", "warning line\n"},
    {"ok", vkr::HeldMessages::WITH_WARNINGS, true, "", "error line\nwarning line\n", ""},
    {"silent", vkr::HeldMessages::WITH_WARNINGS, false, "", "", ""},
    {"other", vkr::HeldMessages::WITH_WARNINGS, false, "other: said", "", ""},
    {"throw", vkr::HeldMessages::WITH_WARNINGS, false, "out of memory", "", ""},
};

vkr::DataSet parameters(const std::string& what) {
  vkr::DataSet p;
  p.set<std::string>("act", what);
  p.set<std::string>("file::filename", "/some/file.x");
  return p;
}

// Runs the scripted import (export false) or export with the thread's own
// streams sent to streams.
vkr::PluginRunResult runScripted(bool exportRun, const RunCase& c, std::ostringstream& streams) {
  // Both kinds of output share one buffer, so any line that was not held shows up in
  // leftOnStreams.
  vkr::setThreadErrorOutput(&streams);
  vkr::setThreadWarningOutput(&streams);
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  // The export writes to its own stream, which keeps "written" out of the text compared with
  // leftOnStreams.
  std::ostringstream out;
  const vkr::PluginRunResult r =
      exportRun ? vkr::runExportPlugin("Run Test Export", *g, out, parameters(c.act), c.held)
                : vkr::runImportPlugin("Run Test Import", *g, parameters(c.act), c.held);
  // The buffer belongs to the caller and ends with its scope, so the thread must let go of it
  // before returning.
  vkr::setThreadErrorOutput(nullptr);
  vkr::setThreadWarningOutput(nullptr);
  return r;
}

TEST(PluginRun, ReasonsAndHeldMessagesOfImportsAndExports) {
  registerScripted();
  for (const bool exportRun : {false, true}) {
    for (const RunCase& c : RUN_CASES) {
      SCOPED_TRACE(std::string(exportRun ? "export " : "import ") + c.act +
                   (c.held == vkr::HeldMessages::ERRORS ? ", errors" : ", with warnings"));
      std::ostringstream streams;
      const vkr::PluginRunResult r = runScripted(exportRun, c, streams);
      EXPECT_EQ(r.ok, c.ok);
      // A plugin that fails without setting an error gets a stock reason that depends on its kind.
      const char* silent =
          exportRun ? "the output was not written completely" : "the file is truncated or malformed";
      EXPECT_EQ(r.reason, std::string(c.act) == "silent" ? silent : c.reason);
      EXPECT_EQ(r.messages, c.messages);
      EXPECT_EQ(streams.str(), c.leftOnStreams);
    }
  }
}

TEST(PluginRun, TheInputFileIsTakenOffAnImportsReason) {
  registerScripted();
  std::ostringstream streams;
  // Only act and held are read by runScripted; the other fields are placeholders here.
  const RunCase said = {"said", vkr::HeldMessages::WITH_WARNINGS, false, "", "", ""};
  EXPECT_EQ(runScripted(false, said, streams).reason, "said");
  // An export keeps the whole first line: it names no input file.
  EXPECT_EQ(runScripted(true, said, streams).reason, "/some/file.x: said");
}

// A name registered for the other kind gives the same reason as a name that is not registered, so
// callers cannot tell the two apart from the text.
TEST(PluginRun, APluginOfTheOtherKindOrNoneIsNamed) {
  registerScripted();
  std::unique_ptr<vkr::Graph> g(vkr::newGraph());
  std::ostringstream out;
  const vkr::HeldMessages held = vkr::HeldMessages::ERRORS;
  EXPECT_EQ(vkr::runImportPlugin("Run Test Export", *g, parameters("ok"), held).reason,
            "\"Run Test Export\" is not an import plugin");
  EXPECT_EQ(vkr::runImportPlugin("No Such Plugin", *g, parameters("ok"), held).reason,
            "\"No Such Plugin\" is not an import plugin");
  EXPECT_EQ(vkr::runExportPlugin("Run Test Import", *g, out, parameters("ok"), held).reason,
            "\"Run Test Import\" is not an export plugin");
}

}  // namespace
