// The export plugin's frame: its factory and its registration while the
// library loads.
//
// The factory object is the only namespace-scope object of this translation
// unit. Registering it creates a probe VKRBExport, whose construction and
// metadata touch nothing but the core library (loaded before this one) and
// literals, so the order in which this library's translation units are
// initialised does not matter. The factory is not exported: constructing it
// is what makes "VKRB Export" known.
#include "VKRBExportModule.h"
#include "vekra/PluginContext.h"
#include "vekra/PluginLister.h"

VKRBExport::VKRBExport(vkr::PluginContext* context) : vkr::ExportModule(context) {}

VKRBExport::~VKRBExport() {}

namespace {

// Creates VKRBExport objects for the host's plugin registry.
class VKRBExportFactory : public vkr::FactoryInterface {
 public:
  // Hands this factory to the plugin registry.
  VKRBExportFactory() { vkr::PluginLister::registerPlugin(this); }
  // A new VKRBExport on the free store, owned by the caller; context may be null.
  vkr::Plugin* createPluginObject(vkr::PluginContext* context) override { return new VKRBExport(context); }
};

VKRBExportFactory exportFactory;

}  // namespace
