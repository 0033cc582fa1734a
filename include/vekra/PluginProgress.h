// PluginProgress: how a running plugin reports status and errors to its host.
#ifndef VEKRA_PLUGINPROGRESS_H
#define VEKRA_PLUGINPROGRESS_H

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
};

// A progress object that only remembers what it was told.
class VEKRA_API SimplePluginProgress : public PluginProgress {
 public:
  SimplePluginProgress() : display(true) {}
  void setDisplayFlag(bool d) override { display = d; }
  std::string getError() override { return errorText; }
  void setError(const std::string& e) override { errorText = e; }
  void setStatusText(const std::string& t) override { statusText = t; }

  bool displayFlag() const { return display; }
  const std::string& error() const { return errorText; }
  const std::string& status() const { return statusText; }

 private:
  bool display;
  std::string errorText;
  std::string statusText;
};

}  // namespace vkr

#endif
