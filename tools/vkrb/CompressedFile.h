// Compressed inputs and outputs of the command: a compressed input whose
// reader cannot decompress as it reads is decompressed into an unnamed memory
// file first (within the memory budget); an output whose name ends in a
// compression's extension is compressed as it is written.
#ifndef VKRB_COMPRESSEDFILE_H
#define VKRB_COMPRESSEDFILE_H

#include <functional>
#include <ostream>
#include <string>

#include "vekra/Compression.h"

namespace vkrb {

// The compression path's first bytes show; NONE for standard input, a file
// that cannot be read, or one that is not compressed.
vkr::Compression compressionOfFile(const std::string& path);

// The first size bytes of path as its reader sees them (decompressed when
// the file is compressed); fewer when it is shorter, "" when it cannot be read.
std::string headOf(const std::string& path, std::size_t size);

// Whether the reader of that format decompresses its input itself as it
// streams through it (the text readers of the format module).
bool readerDecompresses(const std::string& format);

// The decompressed bytes of path in an unnamed memory file:
// "/proc/self/fd/N" (open until the process ends), or "" with reason (a
// corrupt or truncated stream, a decompression bomb, more than the memory
// budget allows).
std::string decompressedCopy(const std::string& path, vkr::Compression kind, std::string& reason);

// Runs write over a stream that compresses into out with kind. False when
// the writer or the compression failed; errno then tells a system reason.
bool writeCompressed(vkr::Compression kind, std::ostream& out,
                     const std::function<bool(std::ostream&)>& write);

}  // namespace vkrb

#endif
