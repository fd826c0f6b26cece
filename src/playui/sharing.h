#pragma once
// The scene's sharing service: writes a picture into the persistent data folder, waits until
// the file is there and opens the share sheet with it, the product's name and a line of text
// with the store link. Each scene that shares holds one; `sharing` is the one whose scene
// started last.

#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/picture.h"

namespace bloc {

class Texture;

class Sharing : public Component {
 public:
  static Ref<Sharing> sharing;

  std::string ScreenshotName = "screenshot.png";
  std::string url;  // the store link in the share text; refreshed on every share

  static constexpr std::string_view kShareText = "Explore and release your Inner artist as did I";
  // A file that is not there by then will not come (a full disk, a failed capture).
  static constexpr double kFileWaitSeconds = 3.0;
  static constexpr double kFilePollSeconds = 0.05;
  static constexpr std::string_view kShareFailedToast = "The picture could not be shared";

  float width() const;
  float height() const;

  // `texture` is written at once; an empty one means "the screen, as this frame ends".
  void ShareScreenshotWithText(const Picture& texture);
  // The same for a texture, as the home screen sends its icon by message; none for the screen.
  void ShareScreenshotWithText(const std::shared_ptr<Texture>& texture);
  Routine delayedShare(std::string screenShotPath);
  void Screenshot();
  Routine GetScreenshot();
  void Save_Screenshot(const Picture& screenshot);
  Routine DelayedShare_Image(std::string screenShotPath);
  // Every PNG directly in the persistent data folder; the catalogue's pictures live deeper.
  void Clear_SavedScreenShots();

  const MethodTable& methods() const override;

 protected:
  void start() override;

 private:
  // The screen, read when the frame is drawn, written whole or not at all.
  Routine captureScreenInto(std::filesystem::path file);
  // Polls for the file and hands it to the share sheet; gives up with a toast after the wait.
  Routine shareWhenWritten(std::filesystem::path file, std::string subject, std::string text);
  void shareTexture(std::shared_ptr<Texture> texture);
  std::filesystem::path persistentFile(const std::string& name) const;
};

}  // namespace bloc
