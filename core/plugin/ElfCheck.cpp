// The ELF header and program header check of plugin files.
#include "ElfCheck.h"

#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace vkr {
namespace core {
namespace {

#if defined(__x86_64__)
// Decides from the headers alone whether an open file is a shared object this process could load.
// The HOST constants are fixed at compile time and describe the running library, and
// checkSharedObject compares the file with them. Its checks run in a needed order: the header must
// be valid before its table offset is used, and the table must lie in the file before the segments
// are read.
constexpr unsigned HOST_MACHINE = EM_X86_64;
#elif defined(__aarch64__)
constexpr unsigned HOST_MACHINE = EM_AARCH64;
#elif defined(__i386__)
constexpr unsigned HOST_MACHINE = EM_386;
#else
constexpr unsigned HOST_MACHINE = 0;  // not checked
#endif

// Pointer width stands for the ELF class, so a 32-bit build on a 64-bit system expects 32-bit
// plugins.
constexpr unsigned char HOST_CLASS = sizeof(void*) == 8 ? ELFCLASS64 : ELFCLASS32;
#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char HOST_DATA = ELFDATA2LSB;
#else
constexpr unsigned char HOST_DATA = ELFDATA2MSB;
#endif

// Reads exactly n bytes at offset; false on a short read.
bool readAt(int fd, void* buf, std::size_t n, unsigned long long offset) {
  std::size_t done = 0;
  while (done < n) {
    // pread leaves the descriptor's file position alone and may return fewer bytes than asked,
    // hence the loop.
    const ssize_t r = pread(fd, static_cast<char*>(buf) + done, n - done, static_cast<off_t>(offset + done));
    if (r < 0 && errno == EINTR) continue;
    // Zero means the end of the file; retrying it would loop forever.
    if (r <= 0) return false;
    done += static_cast<std::size_t>(r);
  }
  return true;
}

// Returning false lets a caller set the reason and leave in one statement.
bool failed(std::string& reason, const std::string& why) {
  reason = why;
  return false;
}

}  // namespace

bool checkSharedObject(int fd, unsigned long long fileSize, std::string& reason) {
  ElfW(Ehdr) header;
  if (fileSize < sizeof header || !readAt(fd, &header, sizeof header, 0) ||
      std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
    return failed(reason, "not an ELF file");
  if (header.e_ident[EI_CLASS] != HOST_CLASS || header.e_ident[EI_DATA] != HOST_DATA ||
      (HOST_MACHINE != 0 && header.e_machine != HOST_MACHINE))
    return failed(reason, "built for another kind of machine");
  if (header.e_type != ET_DYN) return failed(reason, "not a shared library");
  // The table is read straight into an array of Phdr, so the entry size must match exactly. With
  // no entries the segment loop would accept the file without checking anything.
  if (header.e_phentsize != sizeof(ElfW(Phdr)) || header.e_phnum == 0)
    return failed(reason, "damaged file: no valid program headers");
  // The 1ull factor makes the product 64 bits wide. A table at offset 64 with ten 56-byte entries
  // ends at 624.
  const unsigned long long tableEnd =
      static_cast<unsigned long long>(header.e_phoff) + 1ull * header.e_phnum * sizeof(ElfW(Phdr));
  // The offset is also tested alone because a huge one could wrap the sum to a small number.
  if (header.e_phoff > fileSize || tableEnd > fileSize)
    return failed(reason, "truncated file: its program headers end at byte " + std::to_string(tableEnd) +
                              " of a " + std::to_string(fileSize) + "-byte file");
  std::vector<ElfW(Phdr)> segments(header.e_phnum);
  if (!readAt(fd, segments.data(), segments.size() * sizeof(ElfW(Phdr)), header.e_phoff))
    return failed(reason, "cannot read its program headers");
  for (const ElfW(Phdr)& s : segments) {
    // Other segment types are skipped, since the loader maps only PT_LOAD ones.
    if (s.p_type != PT_LOAD) continue;
    // p_filesz is used rather than p_memsz, which may rightly be larger: the rest is zero-filled
    // memory, not file content.
    const unsigned long long end = static_cast<unsigned long long>(s.p_offset) + s.p_filesz;
    // An end below the offset means that the sum wrapped around.
    if (s.p_offset > fileSize || end > fileSize || end < s.p_offset)
      return failed(reason, "truncated file: a loadable segment ends at byte " + std::to_string(end) + " of a " +
                                std::to_string(fileSize) + "-byte file");
  }
  return true;
}

}  // namespace core
}  // namespace vkr
