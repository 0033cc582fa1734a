// Plugin: the base of every plugin object, with the metadata a host shows, and
// FactoryInterface, through which a plugin library hands its plugins to the
// host's registry. The virtual operations keep a fixed order.
#ifndef VEKRA_PLUGIN_H
#define VEKRA_PLUGIN_H

#include <string>

#include "vekra/Export.h"
#include "vekra/WithDependency.h"
#include "vekra/WithParameter.h"

namespace vkr {

class PluginContext;

class VEKRA_API Plugin : public WithParameter, public WithDependency {
 public:
  virtual ~Plugin();
  // Resource path of the plugin's icon.
  virtual std::string icon() const;
  virtual std::string category() const = 0;
  virtual std::string name() const = 0;
  virtual std::string group() const = 0;
  virtual std::string author() const = 0;
  virtual std::string date() const = 0;
  virtual std::string info() const = 0;
  virtual std::string release() const = 0;
  virtual std::string vekraRelease() const = 0;
  // Major and minor parts of release() and vekraRelease() ("4.5" gives "4" and "5").
  virtual std::string major() const;
  virtual std::string minor() const;
  virtual std::string vekraMajor() const;
  virtual std::string vekraMinor() const;
  // A numeric id the host may use; 0 unless a plugin says otherwise.
  virtual int id() const;
  virtual std::string programmingLanguage() const;
};

// Creates plugin objects. createPluginObject returns a new object owned by the
// caller (deleted through Plugin's virtual destructor); context may be null,
// which yields an object that answers the metadata but cannot run.
class VEKRA_API FactoryInterface {
 public:
  virtual ~FactoryInterface();
  virtual Plugin* createPluginObject(PluginContext* context) = 0;
};

}  // namespace vkr

#endif
