// The framework's message streams. error() receives failures worth telling a
// user, warning() programming errors and oddities. Both default to std::cerr.
// A host redirects them globally, or for the calling thread only (a thread that
// runs an import can collect that import's messages without seeing others').
#ifndef VEKRA_MESSAGES_H
#define VEKRA_MESSAGES_H

#include <ostream>

#include "vekra/Export.h"

namespace vkr {

VEKRA_API std::ostream& error();
VEKRA_API std::ostream& warning();

// Global redirection; null restores std::cerr. The stream stays the caller's.
VEKRA_API void setErrorOutput(std::ostream* os);
VEKRA_API void setWarningOutput(std::ostream* os);

// Redirection for the calling thread only, taking precedence over the global
// one; null removes it.
VEKRA_API void setThreadErrorOutput(std::ostream* os);
VEKRA_API void setThreadWarningOutput(std::ostream* os);

}  // namespace vkr

#endif
