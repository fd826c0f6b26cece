#include "platform/io/address.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace bloc {
namespace {

TEST(Address, AFilesAddressEscapesWhatAnAddressMayNotHold) {
  struct Case {
    std::string path;
    std::string address;
  };
  // A path holds no escapes yet, so its own '%' is escaped too: escaped%41 becomes escaped%2541.
  // Non-ASCII text is escaped byte by byte.
  const Case cases[] = {
      {"/data/Bloc Games/Bloc/List/0/7.jpg", "file:///data/Bloc%20Games/Bloc/List/0/7.jpg"},
      {"/data/odd#folder/what?.jpg", "file:///data/odd%23folder/what%3f.jpg"},
      {"/data/escaped%41/a.jpg", "file:///data/escaped%2541/a.jpg"},
      {"/data/\xc3\x9c"
       "ber/~me-_.png",
       "file:///data/%c3%9cber/~me-_.png"},
  };
  for (const Case& c : cases) EXPECT_EQ(Address::ofFile(c.path), c.address) << c.path;
}

TEST(Address, ARelativeFileIsAddressedFromTheWorkingFolder) {
  // A relative path is joined to the current folder first, so it must give the same address as the
  // absolute path.
  const std::string address = Address::ofFile("List/0/7.jpg");
  const std::string folder = std::filesystem::current_path().string();
  EXPECT_EQ(address.rfind("file://", 0), 0u) << address;
  EXPECT_NE(address.find("/List/0/7.jpg"), std::string::npos) << address;
  EXPECT_EQ(address, Address::ofFile(std::filesystem::current_path() / "List/0/7.jpg"));
  EXPECT_GT(address.size(), std::string("file://").size() + folder.size()) << "the whole path";
}

TEST(Address, APlainPathAfterTheFileSchemeIsMended) {
  struct Case {
    std::string given;
    std::string mended;
  };
  // Here the input may already hold escapes. %20 stays as it is, while the '%' in 100%/a has no
  // two hex digits after it and becomes %25, so mending does not escape twice.
  const Case cases[] = {
      {"file:///data/Bloc Games/a.json", "file:///data/Bloc%20Games/a.json"},
      {"file:///data/Json%20Files/0/7.json", "file:///data/Json%20Files/0/7.json"},  // escapes kept
      {"file:///data/100%/a b", "file:///data/100%25/a%20b"},                        // a stray '%'
      {"FILE:///data/a b", "file:///data/a%20b"},
      {"file:///data/\xc3\xa9t\xc3\xa9.json", "file:///data/%c3%a9t%c3%a9.json"},
      {"file:///data/a b.json?x=1#top", "file:///data/a%20b.json?x=1#top"},  // '?' and '#' still end it
      {"file:///data/\"<>\\^`{|}", "file:///data/%22%3c%3e%5c%5e%60%7b%7c%7d"},
      // Not a local file's address: as it stands.
      {"http://example.com/a b", "http://example.com/a b"},
      {"file://elsewhere/a b", "file://elsewhere/a b"},
      {"file://", "file://"},
      {"jar:file:///data/app/bloc.apk!/assets/shipped", "jar:file:///data/app/bloc.apk!/assets/shipped"},
  };
  for (const Case& c : cases) EXPECT_EQ(Address::mended(c.given), c.mended) << c.given;
}

}  // namespace
}  // namespace bloc
