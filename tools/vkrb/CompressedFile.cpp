// Decompressing inputs into memory files and compressing outputs.
#include "CompressedFile.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "Failure.h"
#include "vekra/MemoryBudget.h"

namespace vkrb {

vkr::Compression compressionOfFile(const std::string& path) {
  // Bytes taken from standard input here would be missing for the reader that follows.
  if (path == "-") return vkr::Compression::NONE;
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return vkr::Compression::NONE;
  char head[vkr::COMPRESSION_HEAD_SIZE];
  const ssize_t n = read(fd, head, sizeof head);
  close(fd);
  // An empty file (0) and a failed read (-1) both count as uncompressed; the test also keeps -1
  // from being cast to a huge size.
  return n > 0 ? vkr::compressionOfHead(std::string_view(head, static_cast<std::size_t>(n)))
               : vkr::Compression::NONE;
}

std::string headOf(const std::string& path, std::size_t size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string();
  std::string head(size, '\0');
  vkr::FdSource source(fd);
  std::size_t got = 0;
  // compressionOfFile opens path on a descriptor of its own, so its read does not move fd and
  // source still starts at byte 0.
  const vkr::Compression kind = compressionOfFile(path);
  if (kind == vkr::Compression::NONE) {
    // One read may return fewer bytes than asked for, so reading goes on until size is reached,
    // the file ends or a read fails.
    for (std::ptrdiff_t n; got < size && (n = source.read(&head[got], size - got)) > 0;)
      got += static_cast<std::size_t>(n);
  } else {
    vkr::DecompressingBuf buf(kind, source);
    got = static_cast<std::size_t>(buf.sgetn(&head[0], static_cast<std::streamsize>(size)));
  }
  close(fd);
  head.resize(got);
  return head;
}

bool readerDecompresses(const std::string& format) {
  // Names are matched exactly. A format missing here is reported as needing a decompressed copy
  // first.
  static const char* const STREAMING[] = {"gml",   "edgelist", "csv",     "tsv",  "mtx",
                                          "pajek", "graph6",   "sparse6", "gexf", "node-link"};
  for (const char* name : STREAMING)
    if (format == name) return true;
  return false;
}

std::string decompressedCopy(const std::string& path, vkr::Compression kind, std::string& reason) {
  const int in = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    reason = systemReason(errno);
    return std::string();
  }
  const int fd = memfd_create("vkrb-decompressed", MFD_CLOEXEC);
  if (fd < 0) {
    reason = systemReason(errno);
    close(in);
    return std::string();
  }
  // The copy is held in memory: the budget bounds it.
  vkr::DecompressionLimit limit;
  // The limit is taken as it stands now, so the budget has to be set before this call to bound the
  // copy.
  limit.maxBytes = vkr::memoryBudget().limit;
  vkr::FdSource source(in);
  vkr::DecompressingBuf buf(kind, source, std::string_view(), limit);
  char block[1 << 16];
  bool ok = true;
  for (;;) {
    const std::streamsize n = buf.sgetn(block, sizeof block);
    // The end of the data and a broken stream both stop the loop here; buf.failed() tells them
    // apart afterwards.
    if (n <= 0) break;
    // write may take part of a block: if 40000 of 65536 bytes go out, the next turn writes the
    // other 25536 from block + 40000. An interrupted call is repeated.
    for (std::streamsize done = 0; done < n && ok;) {
      const ssize_t w = write(fd, block + done, static_cast<std::size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      if (w < 0) {
        reason = systemReason(errno);
        ok = false;
      }
      done += w > 0 ? w : 0;
    }
    if (!ok) break;
  }
  close(in);
  if (ok && buf.failed()) {
    reason = buf.error();
    ok = false;
  }
  if (!ok) {
    close(fd);
    return std::string();
  }
  // fd stays open on purpose, as the path is valid only while it is. Opening that path starts at
  // byte 0, although fd itself stands at the end after the writes.
  return "/proc/self/fd/" + std::to_string(fd);
}

bool writeCompressed(vkr::Compression kind, std::ostream& out,
                     const std::function<bool(std::ostream&)>& write) {
  vkr::CompressingBuf buf(kind, out.rdbuf());
  std::ostream os(&buf);
  bool ok = write(os);
  os.flush();
  // finish() comes first in the chain so that it runs even when write has failed. It follows
  // os.flush(), which hands over what the stream still holds.
  ok = buf.finish() && ok && static_cast<bool>(os);
  out.flush();
  return ok && static_cast<bool>(out);
}

}  // namespace vkrb
