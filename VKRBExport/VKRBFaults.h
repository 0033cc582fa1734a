// The faults of a VKRB file that the import tells in words, and the pieces of
// their texts. A section reader that meets such a fault throws FileFault;
// the import catches it in one place, sets its text as the progress object's
// error and ends with false. A file that merely ends early is not worded.
#ifndef VKRB_FAULTS_H
#define VKRB_FAULTS_H

#include <istream>
#include <stdexcept>
#include <string>

namespace vkrb {

class FileFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// " at byte N": where the field that ended back bytes before in's position
// starts. Empty when in cannot tell its position (not a seekable file).
std::string atByte(std::istream& in, std::streamoff back = 0);

// name between double quotes, with '"', '\' and control bytes escaped and
// names longer than 80 bytes cut with "...": a file's bytes made fit for a
// one-line message.
std::string quoted(const std::string& name);

}  // namespace vkrb

#endif
