/*
 * Decodes the basic fields of .vox chunks and the number texts in their attributes. FieldReader
 * moves one position forward through its bytes, and each read checks what remains before taking
 * it. The larger reads build on the smaller ones, dict on count and text, and those on int32, so
 * the first failure stops the rest and its description is the one kept in problem.
 */
#include "authoring/vox_fields.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <system_error>

namespace bloc::vox_detail {

// When a key occurs twice the first pair wins. The pointer leads into dict, so it holds only while
// dict is unchanged; null means the key is absent.
const std::string* findValue(const Dict& dict, std::string_view key) {
  auto it = std::find_if(dict.begin(), dict.end(), [&](const auto& pair) { return pair.first == key; });
  return it == dict.end() ? nullptr : &it->second;
}

int32_t int32At(std::span<const uint8_t> bytes, std::size_t at) {
  // Assembled unsigned, then converted, so that the top byte can set the sign: FE FF FF FF gives
  // -2.
  uint32_t v = uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 | uint32_t{bytes[at + 2]} << 16 |
               uint32_t{bytes[at + 3]} << 24;
  return static_cast<int32_t>(v);
}

std::string chunkId(std::span<const uint8_t> id) {
  std::string text;
  for (uint8_t c : id) {
    if (c >= 0x20 && c < 0x7F) {
      text += static_cast<char>(c);
    } else {
      // Room for the backslash, the x, two hex digits and the terminating zero.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      text += escaped;
    }
  }
  return text;
}

bool FieldReader::int32(int32_t& out) {
  if (remaining() < 4) return fail("ends inside a number");
  out = int32At(bytes_, at_);
  at_ += 4;
  return true;
}

bool FieldReader::byte(uint8_t& out) {
  if (remaining() < 1) return fail("ends inside a byte");
  out = bytes_[at_++];
  return true;
}

bool FieldReader::count(int32_t& out, std::size_t minBytes, std::string_view items) {
  if (!int32(out)) return false;
  if (out < 0) return fail("has a negative count of " + std::string(items) + ": " + std::to_string(out));
  // Dividing avoids the overflow a multiplication could bring, and needs minBytes above zero. With
  // 20 bytes left and 8 per item, at most 2 items pass.
  if (static_cast<std::size_t>(out) > remaining() / minBytes) {
    return fail("claims " + std::to_string(out) + " " + std::string(items) + ", more than its remaining " +
                std::to_string(remaining()) + " bytes can hold");
  }
  return true;
}

bool FieldReader::text(std::string& out) {
  int32_t size = 0;
  if (!int32(size)) return false;
  if (size < 0) return fail("has a text of negative length " + std::to_string(size));
  if (static_cast<std::size_t>(size) > remaining()) {
    return fail("has a text of " + std::to_string(size) + " bytes, but only " + std::to_string(remaining()) +
                " remain");
  }
  out.assign(reinterpret_cast<const char*>(bytes_.data() + at_), static_cast<std::size_t>(size));
  at_ += static_cast<std::size_t>(size);
  return true;
}

bool FieldReader::dict(Dict& out) {
  int32_t pairs = 0;
  // A pair takes at least 8 bytes, the two lengths of an empty key and an empty value.
  if (!count(pairs, 8, "attributes")) return false;
  out.resize(static_cast<std::size_t>(pairs));
  for (auto& [key, value] : out) {
    if (!text(key) || !text(value)) return false;
  }
  return true;
}

bool FieldReader::fail(std::string text) {
  problem_ = std::move(text);
  return false;
}

// On failure the values parsed so far stay in out. Numbers left over count as failure too: "12 -3
// 40" fits three values but not two.
bool parseInts(std::string_view text, std::span<int32_t> out) {
  const char* at = text.data();
  const char* end = text.data() + text.size();
  for (int32_t& value : out) {
    while (at < end && *at == ' ') ++at;
    auto [next, ec] = std::from_chars(at, end, value);
    if (ec != std::errc() || next == at) return false;
    at = next;
  }
  while (at < end && *at == ' ') ++at;
  return at == end;
}

bool parseHidden(const Dict& attributes, bool& hidden) {
  const std::string* value = findValue(attributes, "_hidden");
  if (value == nullptr) return true;
  // Checked before the assignment, so a refused value leaves hidden unchanged.
  if (*value != "0" && *value != "1") return false;
  hidden = *value == "1";
  return true;
}

}  // namespace bloc::vox_detail
