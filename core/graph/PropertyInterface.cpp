// PropertyInterface and PropertyEvent: the state every property shares and its
// change notifications.
#include "vekra/PropertyInterface.h"

#include <istream>

#include "vekra/SerializableType.h"

namespace vkr {

// Builds the events that tell a property's listeners about value changes, and reads runs of id and
// value pairs from a stream. Each notify method wraps the property in a PropertyEvent and passes
// it to sendEvent. The event carries the property as its sender, from which getProperty recovers
// it. The before and after methods are separate, so the code changing a value has to call them
// around the change.
PropertyEvent::PropertyEvent(const PropertyInterface& prop, PropertyEventType type, unsigned int id)
    : Event(prop, TLP_MODIFICATION), evtType(type), eltId(id) {}

PropertyInterface* PropertyEvent::getProperty() const {
  // The downcast has no runtime check; it holds because the constructor accepts only a
  // PropertyInterface as sender.
  return static_cast<PropertyInterface*>(const_cast<Observable*>(sender()));
}

PropertyInterface::PropertyInterface() : graph(nullptr), metaValueCalculator(nullptr) {}

PropertyInterface::~PropertyInterface() {}

bool PropertyInterface::readNodeValues(std::istream& is, unsigned int count) {
  for (unsigned int k = 0; k < count; ++k) {
    unsigned int id = 0;
    // The id is read first because the value reader needs to know its element. The first failed
    // read ends the loop, and pairs already read are not undone.
    if (!binio::readU32(is, id) || !readNodeValue(is, node(id))) return false;
  }
  return true;
}

bool PropertyInterface::readEdgeValues(std::istream& is, unsigned int count) {
  for (unsigned int k = 0; k < count; ++k) {
    unsigned int id = 0;
    if (!binio::readU32(is, id) || !readEdgeValue(is, edge(id))) return false;
  }
  return true;
}

// The per-element notifications are on every setter's path: no event is
// built when nobody listens.
void PropertyInterface::notifyBeforeSetNodeValue(const node n) {
  if (countListeners() != 0) sendEvent(PropertyEvent(*this, PropertyEvent::TLP_BEFORE_SET_NODE_VALUE, n.id));
}
void PropertyInterface::notifyAfterSetNodeValue(const node n) {
  if (countListeners() != 0) sendEvent(PropertyEvent(*this, PropertyEvent::TLP_AFTER_SET_NODE_VALUE, n.id));
}
void PropertyInterface::notifyBeforeSetEdgeValue(const edge e) {
  // The event stores a bare number, so only its type tells a listener that this is an edge id and
  // not a node id.
  if (countListeners() != 0) sendEvent(PropertyEvent(*this, PropertyEvent::TLP_BEFORE_SET_EDGE_VALUE, e.id));
}
void PropertyInterface::notifyAfterSetEdgeValue(const edge e) {
  if (countListeners() != 0) sendEvent(PropertyEvent(*this, PropertyEvent::TLP_AFTER_SET_EDGE_VALUE, e.id));
}
void PropertyInterface::notifyBeforeSetAllNodeValue() {
  // No id is passed, so eltId takes the declared default and identifies no changed element. Unlike
  // the per-element methods, this one does not count listeners first.
  sendEvent(PropertyEvent(*this, PropertyEvent::TLP_BEFORE_SET_ALL_NODE_VALUE));
}
void PropertyInterface::notifyAfterSetAllNodeValue() {
  sendEvent(PropertyEvent(*this, PropertyEvent::TLP_AFTER_SET_ALL_NODE_VALUE));
}
void PropertyInterface::notifyBeforeSetAllEdgeValue() {
  sendEvent(PropertyEvent(*this, PropertyEvent::TLP_BEFORE_SET_ALL_EDGE_VALUE));
}
void PropertyInterface::notifyAfterSetAllEdgeValue() {
  sendEvent(PropertyEvent(*this, PropertyEvent::TLP_AFTER_SET_ALL_EDGE_VALUE));
}

}  // namespace vkr
