// Runs one VKRB import the way a host does (AlgorithmContext, DataSet with
// "file::filename", a progress object) and collects everything it reports.
#ifndef VEKRA_TESTS_MODULE_IMPORTHARNESS_H
#define VEKRA_TESTS_MODULE_IMPORTHARNESS_H

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "VKRBExportImport.h"
#include "vekra/DataSet.h"
#include "vekra/Graph.h"
#include "vekra/Messages.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginProgress.h"

// A file under the test temporary folder, removed when the object goes.
class TempFile {
 public:
  explicit TempFile(const std::string& content) : path_(uniquePath()) {
    std::ofstream out(path_, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  ~TempFile() { std::remove(path_.c_str()); }
  const std::string& path() const { return path_; }

  // A path in the temporary folder that names no file.
  static std::string uniquePath() {
    static int counter = 0;
    return ::testing::TempDir() + "vkrb_test_" + std::to_string(getpid()) + "_" + std::to_string(++counter) +
           ".vkrb";
  }

 private:
  TempFile(const TempFile&);
  TempFile& operator=(const TempFile&);
  std::string path_;
};

// What one import call returned and reported.
struct ImportOutcome {
  bool result = false;
  std::string errorText;    // the progress object's error text
  std::string statusText;   // the progress object's status text
  bool displayFlag = true;  // the progress object's display flag afterwards
  std::string errorStream;  // what reached vkr::error() during the call
};

// Imports into graph; path null leaves "file::filename" out of the parameters.
inline ImportOutcome importPath(vkr::Graph* graph, const std::string* path) {
  vkr::DataSet parameters;
  if (path != nullptr) parameters.set<std::string>("file::filename", *path);
  vkr::SimplePluginProgress progress;
  vkr::AlgorithmContext context(graph, &parameters, &progress);
  VKRBImport import(&context);

  std::ostringstream errors;
  vkr::setThreadErrorOutput(&errors);
  ImportOutcome outcome;
  outcome.result = import.importGraph();
  vkr::setThreadErrorOutput(nullptr);

  outcome.errorText = progress.error();
  outcome.statusText = progress.status();
  outcome.displayFlag = progress.displayFlag();
  outcome.errorStream = errors.str();
  return outcome;
}

// Writes content to a temporary file and imports it into graph.
inline ImportOutcome importBytes(vkr::Graph* graph, const std::string& content) {
  TempFile file(content);
  return importPath(graph, &file.path());
}

// A fresh root graph, released with its hierarchy.
inline std::unique_ptr<vkr::Graph> newRoot() { return std::unique_ptr<vkr::Graph>(vkr::newGraph()); }

#endif
