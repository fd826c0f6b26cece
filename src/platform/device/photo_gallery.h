#pragma once
// The device's photo gallery. The desktop form keeps an album as a folder in the user's
// pictures folder (XDG); tests install a recording double.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/permission.h"
#include "platform/render/picture.h"

namespace bloc {

class PhotoGallery {
 public:
  virtual ~PhotoGallery() = default;
  // Encodes `picture` as PNG into `album` as `fileName`; Granted when it is there, Denied with
  // the reason logged when it could not be stored. A name already taken in the album keeps the
  // picture there and gets a number before its extension, as a phone's gallery does.
  virtual Permission save(const Picture& picture, std::string_view album, std::string_view fileName) = 0;

  // The gallery of this process: the system's unless a test installed another.
  static PhotoGallery& current();
  static void use(std::unique_ptr<PhotoGallery> gallery);
};

class DesktopPhotoGallery final : public PhotoGallery {
 public:
  explicit DesktopPhotoGallery(std::filesystem::path pictures = picturesFolder());
  Permission save(const Picture& picture, std::string_view album, std::string_view fileName) override;

  const std::filesystem::path& pictures() const { return pictures_; }

  // $XDG_CONFIG_HOME/user-dirs.dirs (or ~/.config/user-dirs.dirs) if it names one, else ~/Pictures.
  static std::filesystem::path picturesFolder();
  // The XDG_PICTURES_DIR line of a user-dirs.dirs text, with $HOME put in; none without one.
  static std::optional<std::filesystem::path> picturesFolderIn(std::string_view userDirs,
                                                               const std::filesystem::path& home);

 private:
  std::filesystem::path pictures_;
};

// Remembers what it was given and stores nothing; can be told to fail.
class RecordingPhotoGallery final : public PhotoGallery {
 public:
  struct Saved {
    std::string album;
    std::string fileName;
    Picture picture;
  };
  std::vector<Saved> saved;
  bool fail = false;

  Permission save(const Picture& picture, std::string_view album, std::string_view fileName) override;
};

}  // namespace bloc
