// TempFolder: a folder of its own under the system's temporary folder
// (TMPDIR, else /tmp), made with mkdtemp when the object is built and removed
// with its whole content when the object goes. The one temporary-folder helper
// of the tests; testFolder() is the one folder a test program shares.
#ifndef VEKRA_TESTS_TEMPFOLDER_H
#define VEKRA_TESTS_TEMPFOLDER_H

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

class TempFolder {
 public:
  // mode: the folder's permission bits (mkdtemp makes it 0700; 0755 lets
  // another user reach the files in it). Throws std::runtime_error when the
  // folder cannot be made.
  explicit TempFolder(mode_t mode = 0700) {
    std::string pattern = (std::filesystem::temp_directory_path() / "vkrb-test-XXXXXX").string();
    if (mkdtemp(&pattern[0]) == nullptr)
      throw std::runtime_error("mkdtemp " + pattern + ": " + std::strerror(errno));
    dir_ = pattern;
    if (mode != 0700 && chmod(dir_.c_str(), mode) != 0) {
      const int why = errno;
      remove();
      throw std::runtime_error("chmod " + dir_ + ": " + std::strerror(why));
    }
  }
  ~TempFolder() { remove(); }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder's own path.
  const std::string& dir() const { return dir_; }
  // The path of name (which may hold folders) inside the folder.
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  // Writes bytes to the file name in the folder (replacing it); returns its
  // path. Throws std::runtime_error when the file cannot be written.
  std::string write(const std::string& name, const std::string& bytes) const {
    const std::string p = path(name);
    std::ofstream f(p, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!f.flush()) throw std::runtime_error("cannot write " + p);
    return p;
  }

 private:
  // Removes the folder and everything in it; what cannot be removed stays.
  void remove() {
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  std::string dir_;
};

// The test program's one TempFolder, made on first use, removed at exit.
inline TempFolder& testFolder() {
  static TempFolder f;
  return f;
}

#endif
