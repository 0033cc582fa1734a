// The framework's message streams and their redirection.
#include "vekra/Messages.h"

#include <atomic>
#include <iostream>

namespace vkr {
namespace {

// A message goes to the calling thread's own stream if it has one, else to the process-wide one,
// else to std::cerr. Only pointers are kept, so a stream must outlive its use here.
std::atomic<std::ostream*> globalError{nullptr};
std::atomic<std::ostream*> globalWarning{nullptr};
thread_local std::ostream* threadError = nullptr;
thread_local std::ostream* threadWarning = nullptr;

std::ostream& pick(std::ostream* local, const std::atomic<std::ostream*>& global) {
  if (local) return *local;
  std::ostream* os = global.load(std::memory_order_acquire);
  return os ? *os : std::cerr;
}

}  // namespace

std::ostream& error() { return pick(threadError, globalError); }
std::ostream& warning() { return pick(threadWarning, globalWarning); }

// The release store pairs with the acquire load in pick, so another thread sees the stream object
// fully set up.
void setErrorOutput(std::ostream* os) { globalError.store(os, std::memory_order_release); }
void setWarningOutput(std::ostream* os) { globalWarning.store(os, std::memory_order_release); }
void setThreadErrorOutput(std::ostream* os) { threadError = os; }
void setThreadWarningOutput(std::ostream* os) { threadWarning = os; }

}  // namespace vkr
