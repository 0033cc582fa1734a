// A plugin library for the loader tests: registers "Core Test Import" at load.
#include "vekra/ImportModule.h"
#include "vekra/PluginLister.h"

namespace {

// Gives the loader tests a real library whose plugin becomes known just by loading it: a global
// factory registers itself and later creates the plugin on request.
class CoreTestImport : public vkr::ImportModule {
 public:
  explicit CoreTestImport(vkr::PluginContext* c) : vkr::ImportModule(c) {}
  std::string name() const override { return "Core Test Import"; }
  std::string group() const override { return "Test"; }
  std::string author() const override { return "core tests"; }
  std::string date() const override { return "01/01/2020"; }
  std::string info() const override { return "loader test"; }
  std::string release() const override { return "2.7"; }
  std::string vekraRelease() const override { return "4.5"; }
  bool importGraph() override { return true; }
};

class CoreTestFactory : public vkr::FactoryInterface {
 public:
  // The registry may already create a plugin during this call; that works because the override
  // below is in effect while this constructor's body runs.
  CoreTestFactory() { vkr::PluginLister::registerPlugin(this); }
  vkr::Plugin* createPluginObject(vkr::PluginContext* c) override { return new CoreTestImport(c); }
};

// Constructed when the library is loaded, which is what triggers the registration.
CoreTestFactory factory;

}  // namespace
