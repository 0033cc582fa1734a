// PluginProgress: how a running plugin reports status and errors to its host.
#ifndef VEKRA_PLUGINPROGRESS_H
#define VEKRA_PLUGINPROGRESS_H

#include <cstdint>
#include <string>

#include "vekra/Export.h"

namespace vkr {

class VEKRA_API PluginProgress {
 public:
  virtual ~PluginProgress();
  // Whether the host should show progress to a user while the plugin runs.
  virtual void setDisplayFlag(bool display) = 0;
  virtual std::string getError() = 0;
  virtual void setError(const std::string& error) = 0;
  virtual void setStatusText(const std::string& text) = 0;
  // How far the work is: step units of max done (an import counts bytes of
  // its file). Told at most once per block or record, in increasing order;
  // max 0 means the plugin does not know the total. The default ignores it.
  // After the four above, so that their order is kept.
  virtual void progress(std::uint64_t step, std::uint64_t max);
};

// A progress object that only remembers what it was told.
class VEKRA_API SimplePluginProgress : public PluginProgress {
 public:
  SimplePluginProgress() : display(true) {}
  void setDisplayFlag(bool d) override { display = d; }
  std::string getError() override { return errorText; }
  void setError(const std::string& e) override { errorText = e; }
  void setStatusText(const std::string& t) override { statusText = t; }
  void progress(std::uint64_t step, std::uint64_t max) override {
    lastStep = step;
    lastMax = max;
    ++steps;
  }

  bool displayFlag() const { return display; }
  // The last progress told (0 of 0 before any) and how many times it was told.
  std::uint64_t progressStep() const { return lastStep; }
  std::uint64_t progressMax() const { return lastMax; }
  std::uint64_t progressCalls() const { return steps; }
  const std::string& error() const { return errorText; }
  const std::string& status() const { return statusText; }

 private:
  bool display;
  std::string errorText;
  std::string statusText;
  std::uint64_t lastStep = 0, lastMax = 0, steps = 0;
};

}  // namespace vkr

#endif
