/*
 * Shares pictures in two steps that meet at a file: one writes a PNG into the persistent folder,
 * the other polls until it exists and opens the share sheet. ShareScreenshotWithText uses one
 * fixed file name and removes the old file first, while Screenshot writes a time-stamped file for
 * each capture. Both end in shareWhenWritten, so a picture that never arrives is handled in one
 * place, by its time limit.
 */
#include "playui/sharing.h"

#include <ctime>
#include <system_error>
#include <utility>

#include "frontend/small_components.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/share_sheet.h"
#include "platform/input/screen.h"
#include "platform/io/app_info.h"
#include "platform/io/data_folders.h"
#include "platform/render/screen_capture.h"
#include "platform/render/texture.h"
#include "store/most_used_method.h"

namespace bloc {
namespace {

constexpr float kToastSeconds = 1.5f;

// "dd-MM-yyyy_HH:mm:ss" in local time.
std::string dayFirstTimeStamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%d-%m-%Y_%H:%M:%S", &local);
  return text;
}

}  // namespace

Ref<Sharing> Sharing::sharing;

const MethodTable& Sharing::methods() const {
  // The first entry points to shareTexture because ShareScreenshotWithText is overloaded, and its
  // bare address would not say which one is meant.
  static const MethodTable table = MethodTable::of<Sharing>()
                                       .add("ShareScreenshotWithText", &Sharing::shareTexture)
                                       .add("delayedShare", &Sharing::delayedShare)
                                       .add("Screenshot", &Sharing::Screenshot)
                                       .add("GetScreenshot", &Sharing::GetScreenshot)
                                       .add("DelayedShare_Image", &Sharing::DelayedShare_Image)
                                       .add("Clear_SavedScreenShots", &Sharing::Clear_SavedScreenShots);
  return table;
}

void Sharing::start() { sharing = *this; }

float Sharing::width() const { return static_cast<float>(Screen::width()); }

float Sharing::height() const { return static_cast<float>(Screen::height()); }

std::filesystem::path Sharing::persistentFile(const std::string& name) const {
  return DataFolders::persistent() / name;
}

void Sharing::ShareScreenshotWithText(const Picture& texture) {
  // Set before delayedShare is called, which copies the link into the share text.
  url = MostUsedMethod::Instance().getRateUsLink();
  const std::filesystem::path path = persistentFile(ScreenshotName);
  // An old picture left in place would be shared instead of the one still to come.
  std::error_code error;
  // A file that does not exist is no error for remove, so the first share logs nothing here.
  std::filesystem::remove(path, error);
  if (error) Log::error("Cannot remove the last shared picture " + path.string() + ": " + error.message());
  if (texture.empty()) {
    // This only starts the capture: the file appears after the frame has ended, which is why the
    // share below has to wait for it.
    startRoutine(captureScreenInto(path));
  } else if (Status written = texture.savePng(path); !written) {
    Log::error("Cannot write the picture to share: " + written.error());
  }
  // Started even when writing failed: the file then stays absent, and the wait ends with the toast
  // that tells the player.
  startRoutine(delayedShare(path.string()));
}

void Sharing::ShareScreenshotWithText(const std::shared_ptr<Texture>& texture) {
  // A null texture turns into an empty picture, which selects the screen capture.
  ShareScreenshotWithText(texture ? texture->picture() : Picture());
}

void Sharing::shareTexture(std::shared_ptr<Texture> texture) { ShareScreenshotWithText(texture); }

Routine Sharing::delayedShare(std::string screenShotPath) {
  // This is no coroutine itself: the text is put together during the call, so a later change of
  // url does not affect a share under way.
  return shareWhenWritten(std::move(screenShotPath), std::string(AppInfo::productName()),
                          std::string(kShareText) + "\n" + url + "\n");
}

void Sharing::Screenshot() { startRoutine(GetScreenshot()); }

Routine Sharing::GetScreenshot() {
  // The pixels are complete only once the frame has been drawn; reading earlier could catch an
  // unfinished picture.
  co_await endOfFrame();
  if (!ScreenCapture::available()) {
    Log::error("No screen to take the screenshot from");
    co_return;
  }
  Save_Screenshot(ScreenCapture::readPixels({0, 0, Screen::width(), Screen::height()}));
}

void Sharing::Save_Screenshot(const Picture& screenshot) {
  // The stamp in front gives captures from different seconds their own files, so an earlier one
  // need not be removed first.
  const std::filesystem::path path = persistentFile(dayFirstTimeStamp() + "_" + ScreenshotName);
  if (Status written = screenshot.savePng(path); !written) {
    Log::error("Cannot write the screenshot: " + written.error());
  }
  startRoutine(DelayedShare_Image(path.string()));
}

Routine Sharing::DelayedShare_Image(std::string screenShotPath) {
  return shareWhenWritten(std::move(screenShotPath), "Subject goes here", "Hello world!");
}

void Sharing::Clear_SavedScreenShots() {
  std::error_code error;
  // If the folder cannot be opened, the loop has no entries and the error is logged after it.
  for (const auto& entry : std::filesystem::directory_iterator(DataFolders::persistent(), error)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
    // Kept apart from the listing's error, so one file that cannot be removed is logged and the
    // loop goes on to the next.
    std::error_code removal;
    std::filesystem::remove(entry.path(), removal);
    if (removal) Log::error("Cannot remove " + entry.path().string() + ": " + removal.message());
  }
  if (error) Log::error("Cannot list the saved screenshots: " + error.message());
}

Routine Sharing::captureScreenInto(std::filesystem::path file) {
  // Waits like GetScreenshot, but writes to the path that the waiting share already polls.
  co_await endOfFrame();
  if (!ScreenCapture::available()) {
    Log::error("No screen to take the picture to share from");
    co_return;
  }
  const Picture screen = ScreenCapture::readPixels({0, 0, Screen::width(), Screen::height()});
  if (Status written = screen.savePng(file); !written) {
    Log::error("Cannot write the picture to share: " + written.error());
  }
}

// The parameters are taken by value because the routine lives on across its waits, after the
// caller's own strings may be gone.
Routine Sharing::shareWhenWritten(std::filesystem::path file, std::string subject, std::string text) {
  const double giveUpAt = engine().preciseTime() + kFileWaitSeconds;
  // Existence is tested before the time, so a file written at once is shared without any wait, and
  // one that arrives during the last pause is still shared. With 3 seconds and pauses of 0.05,
  // that makes about 60 looks at most.
  while (!std::filesystem::exists(file)) {
    if (engine().preciseTime() >= giveUpAt) {
      Log::error("Gave up sharing: " + file.string() + " was not written");
      if (Toast::current) Toast::current->Show(std::string(kShareFailedToast), kToastSeconds);
      co_return;
    }
    co_await waitSeconds(kFilePollSeconds);
  }
  // A share sheet that fails is only logged; the toast above is for a file that never came.
  if (Status shared = ShareSheet::current().share({{file}, std::move(subject), std::move(text)}); !shared) {
    Log::error("Cannot share " + file.string() + ": " + shared.error());
  }
}

}  // namespace bloc
