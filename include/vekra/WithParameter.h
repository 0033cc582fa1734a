// Declared plugin parameters: what a plugin expects in the DataSet it is given.
#ifndef VEKRA_WITHPARAMETER_H
#define VEKRA_WITHPARAMETER_H

#include <string>
#include <typeinfo>
#include <vector>

#include "vekra/Export.h"

namespace vkr {

enum ParameterDirection { IN_PARAM = 0, OUT_PARAM = 1, INOUT_PARAM = 2 };

struct VEKRA_API ParameterDescription {
  std::string name;
  std::string type;  // run-time type name of the parameter's value type
  std::string help;  // HTML
  std::string defaultValue;
  bool mandatory;
  ParameterDirection direction;

  ParameterDescription(const std::string& name, const std::string& type, const std::string& help,
                       const std::string& defaultValue, bool mandatory, ParameterDirection direction)
      : name(name), type(type), help(help), defaultValue(defaultValue), mandatory(mandatory),
        direction(direction) {}
};

struct VEKRA_API ParameterDescriptionList {
  std::vector<ParameterDescription> parameters;

  // Appends a declaration; nothing happens when one of that name exists.
  void add(const std::string& type, const std::string& name, const std::string& help,
           const std::string& defaultValue, bool mandatory, ParameterDirection direction);
  // The declaration of that name, or null.
  const ParameterDescription* find(const std::string& name) const;
};

struct VEKRA_API WithParameter {
  ParameterDescriptionList parameters;

  template <typename T>
  void addInParameter(const std::string& name, const std::string& help,
                      const std::string& defaultValue, bool isMandatory = true) {
    parameters.add(typeid(T).name(), name, help, defaultValue, isMandatory, IN_PARAM);
  }
  template <typename T>
  void addOutParameter(const std::string& name, const std::string& help,
                       const std::string& defaultValue, bool isMandatory = true) {
    parameters.add(typeid(T).name(), name, help, defaultValue, isMandatory, OUT_PARAM);
  }
};

}  // namespace vkr

#endif
