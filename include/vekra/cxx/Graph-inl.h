// Body of Graph::getLocalProperty. Instantiating it needs the complete class
// of the property asked for.
namespace vkr {

template <typename PropertyType>
PropertyType* Graph::getLocalProperty(const std::string& name) {
  if (hasLocalProperty(name)) return dynamic_cast<PropertyType*>(findProperty(name));
  PropertyType* prop = new PropertyType(this, name);
  registerLocalProperty(name, prop);
  return prop;
}

}  // namespace vkr
