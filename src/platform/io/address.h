#pragma once
// Addresses are made here and only here, by libcurl's URL functions: game code asks for the
// address of a file, it never writes one.

#include <filesystem>
#include <string>

namespace bloc {

class Address {
 public:
  // The file:// address of a local file (made absolute), every character an address may not
  // hold as it is escaped ('#', '?', '%', blanks, letters beyond ASCII, ...).
  static std::string ofFile(const std::filesystem::path& file);
  // A file:// address written as "file://" + a plain path made valid: what the path may not hold
  // is escaped, its escapes ("%20") are kept, and a '?' or '#' still ends it. Other addresses
  // are given back as they stand.
  static std::string mended(const std::string& address);
};

}  // namespace bloc
