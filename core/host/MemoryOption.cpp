// The memory budget of a host, from its options.
#include "vekra/host/MemoryOption.h"

#include <cctype>
#include <limits>

#include "vekra/MemoryBudget.h"

namespace vkr {

// Digits first, then an optional unit in either case. K, KB and KiB all count by 1024: "2KiB" is
// cut to "K" and gives 2 << 10 = 2048. Zero, no digits or an unknown unit is refused, and bytes is
// written only on success.
bool parseByteSize(const std::string& text, std::uint64_t& bytes) {
  std::size_t i = 0;
  std::uint64_t value = 0;
  const std::uint64_t MAX = std::numeric_limits<std::uint64_t>::max();
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
    const unsigned digit = unsigned(text[i++] - '0');
    if (value > (MAX - digit) / 10) return false;
    value = value * 10 + digit;
  }
  if (i == 0 || value == 0) return false;
  std::string unit = text.substr(i);
  for (char& c : unit) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Refused before the suffix is stripped, which would leave an empty unit, read as plain bytes.
  if (unit == "IB") return false;
  if (unit.size() >= 2 && unit.compare(unit.size() - 2, 2, "IB") == 0) unit.erase(unit.size() - 2);
  else if (unit.size() >= 2 && unit.back() == 'B') unit.pop_back();
  unsigned shift = 0;
  if (unit.empty() || unit == "B") shift = 0;
  else if (unit == "K") shift = 10;
  else if (unit == "M") shift = 20;
  else if (unit == "G") shift = 30;
  else if (unit == "T") shift = 40;
  else return false;
  // For T the largest value is MAX >> 40 = 16777215; one more would lose its top bit.
  if (value > (MAX >> shift)) return false;
  bytes = value << shift;
  return true;
}

void setCommandBudget(std::uint64_t maxMemory, std::uint64_t perNode, std::uint64_t perEdge) {
  MemoryBudget budget;
  // Zero asks for the available memory; if that is 0 too, the limit a new MemoryBudget starts with
  // stays.
  if (maxMemory == 0) maxMemory = availableMemory();
  if (maxMemory != 0) budget.limit = maxMemory;
  budget.perNode = perNode;
  budget.perEdge = perEdge;
  setMemoryBudget(budget);
}

std::string checkCommandBudget(std::uint64_t nodes, std::uint64_t edges, const std::string& what) {
  const MemoryBudget budget = memoryBudget();
  return checkBudget(claimBytes(budget, nodes, edges), budget.limit, what);
}

}  // namespace vkr
