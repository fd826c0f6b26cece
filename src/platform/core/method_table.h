#pragma once
// Methods that can be called by name: tween completions, deferred calls, messages and routines
// started by name. Each component class lists its callable methods once, next to the methods.
//
//   const MethodTable& methods() const override {
//     static const MethodTable table = MethodTable::of<GameManager>()
//         .add("checkCompletion", &GameManager::checkCompletion)
//         .add("textAnimation", &GameManager::textAnimation);
//     return table;
//   }

#include <any>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/routine.h"

namespace bloc {

class Component;

namespace detail {

// The one argument of a call by name arrives as std::any; numbers convert between their kinds
// because a tween completion written with 3 may be received by a method taking a float.
template <class A>
std::optional<A> argumentAs(const std::any& arg) {
  using D = std::remove_cvref_t<A>;
  if (const D* exact = std::any_cast<D>(&arg)) return *exact;
  if constexpr (std::is_arithmetic_v<D>) {
    if (auto* v = std::any_cast<int>(&arg)) return static_cast<D>(*v);
    if (auto* v = std::any_cast<int64_t>(&arg)) return static_cast<D>(*v);
    if (auto* v = std::any_cast<float>(&arg)) return static_cast<D>(*v);
    if (auto* v = std::any_cast<double>(&arg)) return static_cast<D>(*v);
    if (auto* v = std::any_cast<bool>(&arg)) return static_cast<D>(*v);
  }
  if constexpr (std::is_same_v<D, std::string>) {
    if (auto* v = std::any_cast<const char*>(&arg)) return std::string(*v);
    if (auto* v = std::any_cast<std::string_view>(&arg)) return std::string(*v);
  }
  if constexpr (std::is_pointer_v<D>) {
    using Pointee = std::remove_pointer_t<D>;
    if (auto* v = std::any_cast<const Pointee*>(&arg)) return const_cast<D>(*v);
    if (auto* v = std::any_cast<std::nullptr_t>(&arg)) return nullptr;
    if (!arg.has_value()) return nullptr;
  }
  if constexpr (std::is_default_constructible_v<D>) {
    if (!arg.has_value()) return D{};
  }
  return std::nullopt;
}

}  // namespace detail

class MethodTable {
 public:
  // Runs the method; a routine method hands back its routine for the caller to start. Empty
  // result with `accepted` false means the argument did not fit the method.
  struct Outcome {
    bool accepted = false;
    std::optional<Routine> routine;
  };
  using Invoker = std::function<Outcome(Component&, const std::any&)>;

  template <class C>
  class Builder;

  template <class C>
  static Builder<C> of();

  static const MethodTable& empty() {
    static const MethodTable none;
    return none;
  }

  const Invoker* find(std::string_view name) const {
    for (const auto& [n, invoker] : entries_) {
      if (n == name) return &invoker;
    }
    return nullptr;
  }

  // Tables are built by `Builder` and copied into a function-local static.
  std::vector<std::pair<std::string, Invoker>> entries_;
};

template <class C>
class MethodTable::Builder {
 public:
  template <class R, class... A>
  Builder&& add(std::string name, R (C::*method)(A...)) && {
    static_assert(sizeof...(A) <= 1, "methods called by name take at most one argument");
    table_.entries_.emplace_back(std::move(name), [method](Component& self, const std::any& arg) {
      auto& target = static_cast<C&>(self);
      Outcome outcome;
      if constexpr (sizeof...(A) == 0) {
        outcome.accepted = true;
        if constexpr (std::is_same_v<R, Routine>) {
          outcome.routine = (target.*method)();
        } else {
          (target.*method)();
        }
      } else {
        auto value = detail::argumentAs<std::remove_cvref_t<A>...>(arg);
        if (!value) return outcome;
        outcome.accepted = true;
        if constexpr (std::is_same_v<R, Routine>) {
          outcome.routine = (target.*method)(std::move(*value));
        } else {
          (target.*method)(std::move(*value));
        }
      }
      return outcome;
    });
    return std::move(*this);
  }

  operator MethodTable() && { return std::move(table_); }

 private:
  MethodTable table_;
};

template <class C>
MethodTable::Builder<C> MethodTable::of() {
  return {};
}

}  // namespace bloc
