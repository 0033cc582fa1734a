// The safe output file: temporary in OUT's folder, fsync, rename.
#include "vekra/host/OutputFile.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <iostream>
#include <mutex>
#include <random>


namespace vkr {
namespace {

// Named temporaries that exist right now, removed by the signal handler. A
// slot holds a path while its flag is set; only async-signal-safe calls run
// in the handler.
constexpr int MAX_TEMPS = 8;
char tempNames[MAX_TEMPS][PATH_MAX];
std::atomic<bool> tempUsed[MAX_TEMPS];

extern "C" void removeTempsAndDie(int sig) {
  for (int i = 0; i < MAX_TEMPS; ++i)
    if (tempUsed[i].load()) unlink(tempNames[i]);
  // The signal is blocked while its handler runs, so the raised one acts after the return, with
  // the default action: the parent sees a death by that signal.
  signal(sig, SIG_DFL);
  raise(sig);
}

// A stream can report a failure with errno at 0, which strerror would word as a success.
std::string systemReason(int err) { return err != 0 ? std::strerror(err) : "input/output error"; }

void installHandlers() {
  // Past a file-size limit a write fails with EFBIG instead of killing the process.
  signal(SIGXFSZ, SIG_IGN);
  for (int sig : {SIGINT, SIGTERM, SIGHUP}) {
    struct sigaction old;
    if (sigaction(sig, nullptr, &old) == 0 && old.sa_handler == SIG_IGN) continue;  // kept ignored
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = removeTempsAndDie;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, nullptr);
  }
}

// A slot is claimed before its name is written and marked used after, so
// writers on several threads never share one; the handler reads used slots.
std::atomic<bool> tempClaimed[MAX_TEMPS];

int registerTemp(const std::string& name) {
  if (name.size() >= PATH_MAX) return -1;
  for (int i = 0; i < MAX_TEMPS; ++i) {
    bool expected = false;
    if (!tempClaimed[i].compare_exchange_strong(expected, true)) continue;
    std::memcpy(tempNames[i], name.c_str(), name.size() + 1);
    tempUsed[i].store(true);
    return i;
  }
  return -1;
}

void unregisterTemp(const std::string& name) {
  for (int i = 0; i < MAX_TEMPS; ++i)
    if (tempUsed[i].load() && name == tempNames[i]) {
      // The claim is released last, so another thread cannot write a new name into the slot while
      // the handler still sees it as used.
      tempUsed[i].store(false);
      tempClaimed[i].store(false);
      return;
    }
}

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string baseName(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A fresh hidden name beside target: ".NAME.XXXXXXXX.tmp", NAME cut so that
// the whole stays within NAME_MAX (a legal OUT name of 249 bytes must work).
std::string tempNameFor(const std::string& target) {
  thread_local std::mt19937_64 random(std::random_device{}() ^ static_cast<unsigned long>(getpid()));
  static const char LETTERS[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += LETTERS[random() % (sizeof LETTERS - 1)];
  const std::string dir = folderOf(target);
  // With NAME_MAX at 255, room is 255 - (1 + 1 + 8 + 4) = 241: a 249-byte name is cut to 241 and
  // the temporary's name comes to exactly 255.
  const std::size_t room = NAME_MAX - (1 + 1 + suffix.size() + 4);
  const std::string base = baseName(target).substr(0, room);
  return (dir == "/" ? "/" : dir + "/") + "." + base + "." + suffix + ".tmp";
}

// umask can only be read by setting it, so the old mask is put back at once. It is applied by hand
// because fchmod, unlike open, ignores it: a mask of 022 gives 0644.
mode_t newFileMode() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// A stream buffer writing into a stdio FILE, so the C++ writers and the stdio
// writers share one buffer and one error state.
class FileBuf : public std::streambuf {
 public:
  FileBuf(std::FILE* f, int* err) : file(f), lastErrno(err) {}

 protected:
  // No put area is ever set, so single characters arrive here one by one and stdio does the
  // buffering.
  int_type overflow(int_type c) override {
    if (traits_type::eq_int_type(c, traits_type::eof())) return traits_type::not_eof(c);
    if (std::fputc(c, file) == EOF) return failed();
    return c;
  }
  std::streamsize xsputn(const char* s, std::streamsize n) override {
    const std::size_t written = std::fwrite(s, 1, static_cast<std::size_t>(n), file);
    if (written != static_cast<std::size_t>(n)) failed();
    return static_cast<std::streamsize>(written);
  }
  int sync() override { return std::fflush(file) == 0 ? 0 : (failed(), -1); }

 private:
  int_type failed() {
    if (*lastErrno <= 0) *lastErrno = errno;
    return traits_type::eof();
  }
  std::FILE* file;
  int* lastErrno;
};

}  // namespace

// Follows links in the last component only, so that the later rename replaces the file and not the
// link. A relative link starts from its own folder: "a/out" pointing to "../b/f" becomes
// "a/../b/f". A dangling link yields the path to create, and the 40 hops end a loop.
std::string followLinks(const std::string& path) {
  std::string current = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return current;
    char buf[PATH_MAX];
    const ssize_t n = readlink(current.c_str(), buf, sizeof buf - 1);
    if (n < 0) return current;
    const std::string link(buf, static_cast<std::size_t>(n));
    current = link[0] == '/' ? link : folderOf(current) + "/" + link;
  }
  return current;
}

void OutputFile::cleanUpOnSignals() {
  static std::once_flag once;
  std::call_once(once, installHandlers);
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {}

OutputFile::~OutputFile() {
  if (!committed_) abandon();
}

// Compares device and inode, so a symbolic link, a hard link or another spelling of the input's
// path is caught too. An output that does not exist yet or is no regular file passes.
bool OutputFile::checkNotAnInput(const std::vector<std::string>& inputs, std::string& reason) const {
  struct stat out;
  if (isStandardOutput() || stat(path_.c_str(), &out) != 0 || !S_ISREG(out.st_mode)) return true;
  for (const std::string& in : inputs) {
    struct stat st;
    if (in != "-" && stat(in.c_str(), &st) == 0 && st.st_dev == out.st_dev && st.st_ino == out.st_ino) {
      reason = "is the same file as the input " + in + "; refusing to overwrite it";
      return false;
    }
  }
  return true;
}

bool OutputFile::open(std::string& reason) {
  if (isStandardOutput()) {
    inPlace_ = true;
    file_ = stdout;
    return true;
  }
  target_ = followLinks(path_);
  struct stat st;
  const bool exists = stat(target_.c_str(), &st) == 0;
  if (exists && S_ISDIR(st.st_mode)) {
    reason = std::strerror(EISDIR);
    return false;
  }
  // A device or a pipe is written directly: a rename would put a regular file in its place.
  if (exists && !S_ISREG(st.st_mode)) {
    inPlace_ = true;
    fd_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
  } else {
    const mode_t mode = exists ? (st.st_mode & 07777) : newFileMode();
    // An unnamed file vanishes with its last descriptor, even if the process is killed, so it is
    // tried first. Mode 0600 holds until fchmod sets the final one.
    fd_ = ::open(folderOf(target_).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    tmpfile_ = fd_ >= 0;
    // These errors mean that the kernel or the filesystem has no O_TMPFILE; others, such as
    // EACCES, go straight to the message below.
    if (fd_ < 0 && (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL)) {
      for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        namedTemp_ = tempNameFor(target_);
        // Registered before it is created, so a signal right after the creation still finds the
        // name to remove.
        registerTemp(namedTemp_);
        fd_ = ::open(namedTemp_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd_ < 0) {
          unregisterTemp(namedTemp_);
          namedTemp_.clear();
          if (errno != EEXIST) break;
        }
      }
    }
    if (fd_ >= 0) fchmod(fd_, mode);
  }
  if (fd_ < 0) {
    reason = "cannot write: " + systemReason(errno);
    return false;
  }
  file_ = fdopen(fd_, "wb");
  if (!file_) {
    reason = "cannot write: " + systemReason(errno);
    abandon();
    return false;
  }
  return true;
}

std::ostream& OutputFile::ostream() {
  if (!os_) {
    if (isStandardOutput()) return std::cout;
    buf_ = std::make_unique<FileBuf>(file_, &writeErrno_);
    os_ = std::make_unique<std::ostream>(buf_.get());
  }
  return *os_;
}

void OutputFile::writeFailed(int err) {
  if (writeErrno_ <= 0) writeErrno_ = err;
}

// For a regular target the data is flushed and synced before the rename, so the target's name
// leads to the old content or to the whole new one. After a failure here the destructor's abandon
// removes what is left.
bool OutputFile::commit(std::string& reason) {
  if (isStandardOutput()) {
    std::cout.flush();
    if (std::fflush(stdout) != 0 || std::ferror(stdout) || !std::cout) writeFailed(errno);
  } else {
    if (os_) os_->flush();
    if (std::fflush(file_) != 0 || std::ferror(file_)) writeFailed(errno);
    if (writeErrno_ < 0 && !inPlace_ && fsync(fd_) != 0) writeFailed(errno);
  }
  // Negative means no failure so far. Zero is a failure without an errno, which writeFailed lets a
  // later real one replace; the first real one is kept.
  if (writeErrno_ >= 0) {
    reason = "cannot write: " + systemReason(writeErrno_);
    return false;
  }
  if (inPlace_) {
    // Set before the close because fclose ends the stream even when it fails: the destructor must
    // not close it again.
    committed_ = true;
    const bool closed = isStandardOutput() || std::fclose(file_) == 0;
    file_ = nullptr;
    fd_ = -1;
    if (!closed) reason = "cannot write: " + systemReason(errno);
    return closed;
  }
  if (tmpfile_) {
    // Give the unnamed file a hidden name, then move that over OUT.
    const std::string proc = "/proc/self/fd/" + std::to_string(fd_);
    int linked = -1;
    for (int attempt = 0; attempt < 100 && linked != 0; ++attempt) {
      namedTemp_ = tempNameFor(target_);
      registerTemp(namedTemp_);
      // AT_SYMLINK_FOLLOW links the open file behind the /proc entry, not the entry itself. linkat
      // never replaces an existing name, so EEXIST just draws another one.
      linked = linkat(AT_FDCWD, proc.c_str(), AT_FDCWD, namedTemp_.c_str(), AT_SYMLINK_FOLLOW);
      if (linked != 0) {
        const int err = errno;
        unregisterTemp(namedTemp_);
        namedTemp_.clear();
        if (err != EEXIST) {
          reason = "cannot write: " + systemReason(err);
          return false;
        }
      }
    }
  }
  if (std::rename(namedTemp_.c_str(), target_.c_str()) != 0) {
    reason = "cannot write: " + systemReason(errno);
    return false;
  }
  unregisterTemp(namedTemp_);
  namedTemp_.clear();
  committed_ = true;
  // The rename changed the folder, so the folder is synced as well to make it last through a power
  // cut. This is best effort: the new content is already in place.
  const int dir = ::open(folderOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  std::fclose(file_);
  file_ = nullptr;
  fd_ = -1;
  return true;
}

// Each field is reset, so a second call, as from the destructor after a failed open, does nothing.
// fclose also closes fd_, hence only one of the two closes runs.
void OutputFile::abandon() {
  if (isStandardOutput()) return;
  if (file_) std::fclose(file_);
  else if (fd_ >= 0) close(fd_);
  file_ = nullptr;
  fd_ = -1;
  if (!namedTemp_.empty()) {
    unlink(namedTemp_.c_str());
    unregisterTemp(namedTemp_);
    namedTemp_.clear();
  }
}

}  // namespace vkr
