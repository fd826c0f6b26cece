#pragma once
// The field types inside .vox chunks: little-endian numbers, texts, attribute lists and the
// number texts the scene attributes hold.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bloc::vox_detail {

// Attribute key-value pairs in stored order.
using Dict = std::vector<std::pair<std::string, std::string>>;

const std::string* findValue(const Dict& dict, std::string_view key);

// The little-endian number at `at`; the caller has checked the four bytes are there.
int32_t int32At(std::span<const uint8_t> bytes, std::size_t at);

// A chunk id as it reads, with bytes that are not printable shown as \xNN.
std::string chunkId(std::span<const uint8_t> id);

// Reads one chunk's content front to back. A read past the end reads nothing, returns false and
// leaves a description of the problem that reads after the chunk's name.
class FieldReader {
 public:
  explicit FieldReader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::size_t remaining() const { return bytes_.size() - at_; }
  const std::string& problem() const { return problem_; }

  bool int32(int32_t& out);
  bool byte(uint8_t& out);
  // A count of `items` of at least `minBytes` each, refused when negative or when they cannot
  // fit in what is left, so that a count never asks for more memory than the chunk holds.
  bool count(int32_t& out, std::size_t minBytes, std::string_view items);
  bool text(std::string& out);  // int32 length, then the bytes, no terminating zero
  bool dict(Dict& out);         // int32 count, then key and value texts

 private:
  bool fail(std::string text);

  std::span<const uint8_t> bytes_;
  std::size_t at_ = 0;
  std::string problem_;
};

// Exactly `out.size()` whole numbers separated by spaces, as in "_t" ("12 -3 40").
bool parseInts(std::string_view text, std::span<int32_t> out);

// "_hidden" as 0 or 1, left as it is when absent; false for any other value.
bool parseHidden(const Dict& attributes, bool& hidden);

}  // namespace bloc::vox_detail
