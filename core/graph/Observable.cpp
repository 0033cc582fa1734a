// Observable: two-way listener links and synchronous delivery.
#include "vekra/Observable.h"

#include <algorithm>

namespace vkr {
namespace {

void removeOne(std::vector<Observable*>& v, Observable* o) {
  auto it = std::find(v.begin(), v.end(), o);
  if (it != v.end()) v.erase(it);
}

}  // namespace

Observable::Observable() {}

Observable::~Observable() {
  for (Observable* l : listeners) removeOne(l->observed, this);
  for (Observable* o : observed) removeOne(o->listeners, this);
}

void Observable::treatEvents(const std::vector<Event>& events) {
  for (const Event& e : events) treatEvent(e);
}

void Observable::treatEvent(const Event&) {}

void Observable::addListener(Observable* listener) {
  if (!listener || std::find(listeners.begin(), listeners.end(), listener) != listeners.end())
    return;
  listeners.push_back(listener);
  listener->observed.push_back(this);
}

void Observable::removeListener(Observable* listener) {
  auto it = std::find(listeners.begin(), listeners.end(), listener);
  if (it == listeners.end()) return;
  listeners.erase(it);
  removeOne(listener->observed, this);
}

void Observable::deliver(const Event& event) {
  // A listener may add or remove listeners (or destroy one) while it treats
  // the event: walk a copy, and skip whoever is no longer linked. Listeners
  // added meanwhile receive the next event. The sender itself must outlive
  // the delivery.
  const std::vector<Observable*> snapshot = listeners;
  for (Observable* l : snapshot) {
    if (std::find(listeners.begin(), listeners.end(), l) == listeners.end()) continue;
    l->treatEvent(event);
  }
}

}  // namespace vkr
