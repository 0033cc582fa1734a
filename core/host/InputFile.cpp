// Opening an input once and handing it to a plugin: the file itself, a pipe
// fed by a thread, or a memory copy.
#include "vekra/host/InputFile.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <thread>

#include "vekra/Compression.h"
#include "vekra/FormatDeclaration.h"
#include "vekra/MemoryBudget.h"

namespace vkr {
namespace {

const std::size_t CHUNK = 1 << 16;
// A decompressed input is decoded this many bytes at a time into a ring of
// DECODED_AHEAD bytes, and the pipe is asked to hold PIPE_BYTES: the decoder
// then works up to 9 MiB ahead of a reader that takes blocks of several MiB,
// instead of both waiting for each other 64 KiB at a time.
const std::size_t DECODE_STEP = 1 << 18;
const std::size_t DECODED_AHEAD = 32 * DECODE_STEP;
const std::size_t PIPE_BYTES = 1 << 20;

std::string procPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

// Reads up to size bytes (fewer only at the end of the input); -1 with errno.
ssize_t readFully(int fd, char* buf, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    const ssize_t n = ::read(fd, buf + done, size - done);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    done += static_cast<std::size_t>(n);
  }
  return static_cast<ssize_t>(done);
}

bool writeAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(fd, data, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    data += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

struct InputFile::State {
  int fd = -1;          // the input
  bool ownFd = true;    // false: standard input's own descriptor
  bool regular = false;
  std::string head;
  int handed = -1;      // the descriptor behind the plugin's path (pipe read end, memory copy)
  int pipeWrite = -1;   // the pump's end
  int stop = -1;        // eventfd: tells the pump to give up
  std::atomic<int> readErrno{0};
  std::atomic<bool> stopping{false};  // the pump was told to give up: a cut read is no failure
  std::thread pump;
  // A compressed input: its decompressed bytes are the input (head included),
  // read from fd through a source that gives up when the pump is stopped.
  struct Source : ByteSource {
    explicit Source(State& s) : s(s) {}
    std::ptrdiff_t read(char* buffer, std::size_t size) override {
      for (;;) {
        if (!s.regular && !s.waitFor(s.fd, POLLIN)) {
          errno = ECANCELED;
          return -1;
        }
        const ssize_t n = ::read(s.fd, buffer, size);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        return n;
      }
    }
    State& s;
  };
  std::unique_ptr<Source> source;
  std::unique_ptr<DecompressingBuf> unpack;
  std::string failure;  // why decompressing stopped ("" : it did not)

  // The next bytes of the input (decompressed when it is compressed): 0 at
  // the end, -1 with errno on a failed read.
  ssize_t readMore(char* buf, std::size_t size) {
    if (!unpack) return ::read(fd, buf, size);
    const std::streamsize n = unpack->sgetn(buf, static_cast<std::streamsize>(size));
    if (n == 0 && unpack->failed()) {
      failure = unpack->error();
      errno = EIO;
      return -1;
    }
    return static_cast<ssize_t>(n);
  }

  ~State() {
    stopPump();
    if (ownFd) closeFd(fd);
    closeFd(handed);
    closeFd(stop);
  }

  void stopPump() {
    if (pump.joinable()) {
      // An eventfd write of 1 cannot fail short of a counter at its maximum.
      stopping = true;
      const std::uint64_t one = 1;
      if (::write(stop, &one, sizeof one) < 0) {
      }
      pump.join();
    }
    closeFd(pipeWrite);
  }

  // Waits until fd is ready for events or stop is signalled; false on stop.
  bool waitFor(int waitFd, short events) const {
    struct pollfd fds[2] = {{waitFd, events, 0}, {stop, POLLIN, 0}};
    while (true) {
      const int n = ::poll(fds, 2, -1);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0 || (fds[1].revents & POLLIN)) return false;
      if (fds[0].revents) return true;
    }
  }

  bool pushOut(const char* data, std::size_t size) {
    while (size > 0) {
      if (!waitFor(pipeWrite, POLLOUT)) return false;
      const ssize_t n = ::write(pipeWrite, data, size);
      if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
      if (n <= 0) return false;
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  }

  // The pump: head, then the rest of the input, into the pipe; its end is
  // closed at the end of the input so the reader sees the end too.
  void run() {
    // A reader that stops early closes its end: a write then fails with
    // EPIPE instead of a signal.
    sigset_t pipeSignal;
    sigemptyset(&pipeSignal);
    sigaddset(&pipeSignal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
    if (pushOut(head.data(), head.size())) {
      if (unpack) {
        decodeAhead();
      } else {
        std::string buf(CHUNK, '\0');
        while (waitFor(fd, POLLIN)) {
          const ssize_t n = readMore(&buf[0], buf.size());
          if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
          if (n < 0) readErrno = errno;
          if (n <= 0 || !pushOut(buf.data(), static_cast<std::size_t>(n))) break;
        }
      }
    }
    closeFd(pipeWrite);
  }

  // The pump of a compressed input, on its one thread: it writes what the
  // pipe takes without waiting, and decodes the next step whenever the ring
  // has room, so decoding goes on while the reader parses. It waits only with
  // the ring full (or the input ended) and the pipe full.
  void decodeAhead() {
    const std::size_t slots = DECODED_AHEAD / DECODE_STEP;
    std::string ring(DECODED_AHEAD, '\0');
    std::size_t filled[DECODED_AHEAD / DECODE_STEP] = {};  // bytes in each slot
    std::size_t first = 0, held = 0, sent = 0;  // the oldest slot, slots held, its bytes written
    bool inputEnded = false;
    for (;;) {
      while (held > 0) {
        const ssize_t n = ::write(pipeWrite, ring.data() + first * DECODE_STEP + sent, filled[first] - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno == EAGAIN) break;
        if (n <= 0) return;  // the reader went away
        sent += static_cast<std::size_t>(n);
        if (sent == filled[first]) {
          first = (first + 1) % slots;
          --held;
          sent = 0;
        }
      }
      if (!inputEnded && held < slots) {
        const std::size_t slot = (first + held) % slots;
        const ssize_t n = readMore(&ring[slot * DECODE_STEP], DECODE_STEP);
        if (n < 0 && stopping) {
          failure.clear();
          return;
        }
        if (n < 0) readErrno = errno;
        if (n <= 0) {
          inputEnded = true;
        } else {
          filled[slot] = static_cast<std::size_t>(n);
          ++held;
        }
        continue;
      }
      if (held == 0 || !waitFor(pipeWrite, POLLOUT)) return;
    }
  }

  bool startPump(std::string& path, std::string& reason) {
    int ends[2];
    stop = eventfd(0, EFD_CLOEXEC);
    if (stop < 0 || pipe2(ends, O_CLOEXEC) != 0) {
      reason = std::strerror(errno);
      return false;
    }
    handed = ends[0];
    pipeWrite = ends[1];
    fcntl(pipeWrite, F_SETFL, fcntl(pipeWrite, F_GETFL) | O_NONBLOCK);
    // Best effort: a pipe refused a larger size (a user's pipe memory used
    // up) keeps its own and still works, only with less overlap.
    if (unpack) fcntl(pipeWrite, F_SETPIPE_SZ, static_cast<int>(PIPE_BYTES));
    pump = std::thread([this] { run(); });
    path = procPath(handed);
    return true;
  }

  bool copyToMemory(std::string& path, std::string& reason) {
    handed = memfd_create("vekra-input", MFD_CLOEXEC);
    if (handed < 0 || !writeAll(handed, head.data(), head.size())) {
      reason = std::strerror(errno);
      return false;
    }
    const std::uint64_t limit = memoryBudget().limit;
    std::uint64_t total = head.size();
    std::string buf(CHUNK, '\0');
    while (true) {
      const ssize_t n = unpack ? readMore(&buf[0], buf.size()) : readFully(fd, &buf[0], buf.size());
      if (n < 0) {
        reason = failure.empty() ? std::strerror(errno) : failure;
        return false;
      }
      if (n == 0) break;
      total += static_cast<std::uint64_t>(n);
      if (total > limit) {
        reason = "a copy of this stream for a reader that seeks would need more than the memory budget of " +
                 byteText(limit);
        return false;
      }
      if (!writeAll(handed, buf.data(), static_cast<std::size_t>(n))) {
        reason = std::strerror(errno);
        return false;
      }
    }
    path = procPath(handed);
    return true;
  }
};

InputFile::InputFile() : state_(std::make_unique<State>()) {}
InputFile::~InputFile() = default;

bool InputFile::open(const std::string& path, std::string& reason) {
  State& s = *state_;
  if (path == "-") {
    s.fd = 0;
    s.ownFd = false;
  } else {
    s.fd = path.empty() ? -1 : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (s.fd < 0) {
      reason = std::strerror(path.empty() ? ENOENT : errno);
      return false;
    }
  }
  struct stat st;
  if (fstat(s.fd, &st) != 0) {
    reason = std::strerror(errno);
    return false;
  }
  if (S_ISDIR(st.st_mode)) {
    reason = std::strerror(EISDIR);
    return false;
  }
  // Standard input already read into (a shell's "{ read; cmd; } < file") goes on from
  // where it is: it is handed over as a stream, not reopened from its start.
  s.regular = S_ISREG(st.st_mode) && (s.ownFd || ::lseek(s.fd, 0, SEEK_CUR) == 0);
  s.head.resize(RECOGNITION_HEAD_SIZE);
  ssize_t n;
  if (s.regular) {
    do n = ::pread(s.fd, &s.head[0], s.head.size(), 0);
    while (n < 0 && errno == EINTR);
  } else {
    n = readFully(s.fd, &s.head[0], s.head.size());
  }
  if (n < 0) {
    reason = std::strerror(errno);
    return false;
  }
  s.head.resize(static_cast<std::size_t>(n));
  // A compressed input is its decompressed bytes, whatever its name: its
  // head is decompressed, and it is handed over as a stream.
  const Compression kind = compressionOfHead(s.head);
  if (kind != Compression::NONE) {
    s.source = std::make_unique<State::Source>(s);
    // A regular file was read with pread: it is still at its start.
    s.unpack = std::make_unique<DecompressingBuf>(kind, *s.source, s.regular ? std::string_view() : s.head);
    s.head.assign(RECOGNITION_HEAD_SIZE, '\0');
    const std::streamsize got = s.unpack->sgetn(&s.head[0], static_cast<std::streamsize>(s.head.size()));
    s.head.resize(static_cast<std::size_t>(got));
    if (got == 0 && s.unpack->failed()) {
      reason = s.unpack->error();
      return false;
    }
    s.regular = false;
  }
  return true;
}

const std::string& InputFile::failure() const { return state_->failure; }

std::string_view InputFile::head() const { return state_->head; }

bool InputFile::pluginPath(bool seekable, std::string& path, std::string& reason) {
  State& s = *state_;
  if (s.regular) {
    path = procPath(s.fd);
    return true;
  }
  return seekable ? s.copyToMemory(path, reason) : s.startPump(path, reason);
}

int InputFile::finish() {
  state_->stopPump();
  return state_->readErrno.load();
}

}  // namespace vkr
