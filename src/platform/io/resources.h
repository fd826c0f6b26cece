#pragma once
// Assets packed into the app: the shipped files under "resources/", found by a path without
// extension ("Images/0/7" finds "resources/Images/0/7.png"). A missing resource yields nothing,
// never a crash.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace bloc {

class Resources {
 public:
  // The shipped file's name for `path`: an exact name first, else the first "<path>.<ext>" by
  // extension order. Paths outside the shipped files' index ("..", absolute, NUL) find nothing.
  static std::optional<std::string> find(std::string_view path);
  // Logged when the file is found but cannot be read.
  static std::optional<std::vector<std::uint8_t>> bytes(std::string_view path);

  // Typed resources: a loader turns a found file, given by its shipped name, into an object,
  // and results are kept per (type, path) while the same shipped files are in use. Objects made
  // in code can be provided under a path instead.
  template <class T>
  static void setLoader(std::function<std::shared_ptr<T>(const std::string& shippedName)> loader) {
    setErasedLoader(typeid(T), [loader = std::move(loader)](const std::string& shippedName) {
      return std::shared_ptr<void>(loader(shippedName));
    });
  }
  // nullptr if the resource is missing, no loader is set for T, or the loader refuses.
  template <class T>
  static std::shared_ptr<T> load(std::string_view path) {
    return std::static_pointer_cast<T>(loadErased(typeid(T), path));
  }
  template <class T>
  static void provide(std::string_view path, std::shared_ptr<T> value) {
    provideErased(typeid(T), path, std::move(value));
  }
  // Forgets loaded and provided objects; loaders stay.
  static void clearCache();

 private:
  using ErasedLoader = std::function<std::shared_ptr<void>(const std::string&)>;
  static void setErasedLoader(std::type_index type, ErasedLoader loader);
  static std::shared_ptr<void> loadErased(std::type_index type, std::string_view path);
  static void provideErased(std::type_index type, std::string_view path, std::shared_ptr<void> value);
};

}  // namespace bloc
