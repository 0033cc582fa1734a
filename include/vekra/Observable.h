// Observable: the framework's synchronous event delivery. An Observable sends
// events to the Observables registered as its listeners; each listener receives
// them in treatEvent, on the sender's thread, inside the call that caused them.
// Links are dropped from both sides when either object is destroyed.
#ifndef VEKRA_OBSERVABLE_H
#define VEKRA_OBSERVABLE_H

#include <vector>

#include "vekra/Export.h"

namespace vkr {

class Observable;

class VEKRA_API Event {
 public:
  enum EventType { TLP_MODIFICATION = 0, TLP_INFORMATION, TLP_DELETE };
  Event(const Observable& sender, EventType type) : _sender(&sender), _type(type) {}
  virtual ~Event() {}
  const Observable* sender() const { return _sender; }
  EventType type() const { return _type; }

 private:
  const Observable* _sender;
  EventType _type;
};

class VEKRA_API Observable {
 public:
  Observable();
  virtual ~Observable();
  // Receivers of events; the defaults do nothing (treatEvents hands each event to treatEvent).
  virtual void treatEvents(const std::vector<Event>& events);
  virtual void treatEvent(const Event& event);

  // Registers listener (not owned); registering it twice keeps one link.
  void addListener(Observable* listener);
  void removeListener(Observable* listener);
  unsigned int countListeners() const { return static_cast<unsigned int>(listeners.size()); }

 protected:
  // Delivers event to every listener, in registration order. Costs one
  // emptiness test when nobody listens.
  void sendEvent(const Event& event) {
    if (!listeners.empty()) deliver(event);
  }

 private:
  Observable(const Observable&);
  Observable& operator=(const Observable&);
  void deliver(const Event& event);

  std::vector<Observable*> listeners;  // who receives our events
  std::vector<Observable*> observed;   // whose listener we are
};

}  // namespace vkr

#endif
