// The process-wide locks of third-party libraries.
#include "vekra/LibraryLocks.h"

namespace vkr {

std::mutex& graphvizLock() {
  static std::mutex lock;
  return lock;
}

}  // namespace vkr
