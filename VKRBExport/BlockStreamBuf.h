// BlockStreamBuf: the stream buffer the reader sets over a block of records
// read from the file in one piece, so that the records are parsed in place.
// It is the framework's BlockInput, whose class the properties recognise to
// take whole blocks of fixed-size values straight from its bytes.
#ifndef VKRB_BLOCKSTREAMBUF_H
#define VKRB_BLOCKSTREAMBUF_H

#include <cstddef>

#include "vekra/BlockInput.h"

namespace vkrb {

// Delivers the size bytes at data, then end of input; never writes, seeks or
// refills. The bytes stay the caller's and must outlive the buffer and every
// stream reading from it.
class BlockStreamBuf : public vkr::BlockInput {
 public:
  BlockStreamBuf(char* data, std::size_t size) : vkr::BlockInput(data, size) {}
};

}  // namespace vkrb

#endif
