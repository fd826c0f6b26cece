#pragma once
// A text field of a level record, never changed in place: a view of text inside a buffer that
// the field shares. The fields a reader fills share one buffer, most often the file's own text,
// so a level of thousands of parts costs no allocation per triple (they are longer than a
// string keeps inline); a text set by a writer or a tool gets a buffer of its own. A copied
// record shares the buffer too, so it stays valid wherever it goes.

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>

namespace bloc {

class LevelText {
 public:
  LevelText() = default;
  LevelText(std::string text);
  LevelText(std::string_view text) : LevelText(std::string(text)) {}
  LevelText(const char* text) : LevelText(std::string(text)) {}
  // `text` lies inside the buffer that `keeper` keeps alive.
  LevelText(std::string_view text, std::shared_ptr<const void> keeper)
      : keeper_(std::move(keeper)), data_(text.data()), size_(text.size()) {}

  std::string_view view() const { return {data_, size_}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

  friend bool operator==(const LevelText& a, const LevelText& b) { return a.view() == b.view(); }
  friend bool operator==(const LevelText& a, std::string_view b) { return a.view() == b; }
  friend bool operator==(const LevelText& a, const std::string& b) { return a.view() == b; }
  friend bool operator==(const LevelText& a, const char* b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const LevelText& text);

 private:
  std::shared_ptr<const void> keeper_;
  const char* data_ = "";
  std::size_t size_ = 0;
};

}  // namespace bloc
