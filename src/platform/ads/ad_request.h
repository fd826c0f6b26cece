#pragma once
// What an ad load asks the network for: a set of extras (key, value), built once and passed by
// value, as vendor SDKs do.

#include <string>
#include <utility>
#include <vector>

namespace bloc {

class AdRequest {
 public:
  using Extras = std::vector<std::pair<std::string, std::string>>;

  class Builder {
   public:
    Builder& addExtra(std::string key, std::string value) {
      extras_.emplace_back(std::move(key), std::move(value));
      return *this;
    }
    AdRequest build() const { return AdRequest(extras_); }

   private:
    Extras extras_;
  };

  AdRequest() = default;
  const Extras& extras() const { return extras_; }

 private:
  explicit AdRequest(Extras extras) : extras_(std::move(extras)) {}
  Extras extras_;
};

}  // namespace bloc
