// A look at a plugin file before it is handed to dlopen: the loader maps the
// file's segments and touching a page beyond the end of a truncated file
// kills the process (SIGBUS), so a damaged copy must be caught here. Internal
// to the core.
#ifndef VEKRA_CORE_ELFCHECK_H
#define VEKRA_CORE_ELFCHECK_H

#include <string>

namespace vkr {
namespace core {

// True when the open file fd (of fileSize bytes) is an ELF shared object for
// this machine (class, byte order, machine) whose program headers and every
// loadable segment lie inside the file; false with reason (one line, without
// the path) otherwise. Reads only the headers.
bool checkSharedObject(int fd, unsigned long long fileSize, std::string& reason);

}  // namespace core
}  // namespace vkr

#endif
