#pragma once
// The game's window and its OpenGL ES 3.0 context, or a hidden one for tests and tools.
//
// Headless displays use SDL's offscreen video driver: real pixels through EGL (Mesa's llvmpipe
// without a GPU) and no screen. The window's own framebuffer is single-sampled: the renderer
// draws each frame into a multisampled target of its own, so that the finished frame stays
// readable after the swap; `multisamples()` says how many samples that target may use.
//
// Events: `pollEvents` hands every SDL event on, with its meaning for the app lifecycle already
// worked out. Game code and the app see only `DisplayEventKind`; platform code that needs the
// SDL event itself (input, the tool UI) reads it through platform/window/internal/sdl_access.h.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result.h"

namespace bloc {

// Anti-aliasing chosen by what the renderer can afford: four samples on a GPU, none on a
// software rasteriser, where four samples cost about a third of a busy frame.
inline constexpr int kAutomaticAntiAliasing = -1;

// The setting's text: "auto", "off", or a sample count such as "4x" (or "4"); nullopt for
// anything else.
std::optional<int> parseAntiAliasing(std::string_view text);
// Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
bool isSoftwareRenderer(std::string_view glRenderer);
// The samples the target uses for `wanted` (kAutomaticAntiAliasing, 0 or a count) on a driver
// that offers up to `maxSamples`; 0 means none, never 1.
int chooseSamples(int wanted, int maxSamples, bool softwareRenderer);

struct DisplayOptions {
  std::string title = "Bloc";
  // Window size in points; portrait, half the 1080 x 1920 reference.
  int width = 540;
  int height = 960;
  bool resizable = true;
  bool headless = false;
  bool vsync = true;
  // The window's icon, a shipped PNG file; none when empty. One that cannot be read is logged
  // and skipped.
  std::string icon;
  // Samples a pixel of the renderer's target; see chooseSamples.
  int antiAliasing = kAutomaticAntiAliasing;
};

// The largest size of the same shape as `wanted` that fits in `room` (both width, height);
// `wanted` itself when it fits. A window taller than the screen would hide what sits at its
// bottom, such as the part strip.
struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};
WindowSize fitWindowSize(WindowSize wanted, WindowSize room);

enum class DisplayEventKind {
  Other,       // input and everything else; see the SDL event
  Quit,        // the window was closed or the system is ending the app
  Background,  // the app is about to go to the background
  Foreground,  // the app is back in the foreground
  Resized,     // the drawable size changed; width() and height() already tell the new one
};

struct DisplayEvent {
  DisplayEventKind kind = DisplayEventKind::Other;
  const void* sdlEvent = nullptr;  // the SDL_Event, valid during the handler only
};

class Display {
 public:
  // There is one display at a time: opening another while one is open fails.
  static Result<std::unique_ptr<Display>> open(const DisplayOptions& options);
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  // Drawable size in pixels (larger than the window's points on high-density screens). The
  // display also hands it to Screen (platform/input/screen.h) when it opens and resizes.
  int width() const { return width_; }
  int height() const { return height_; }
  bool headless() const { return headless_; }
  int multisamples() const { return multisamples_; }

  using EventHandler = std::function<void(const DisplayEvent&)>;
  void pollEvents(const EventHandler& handler);
  // Shows the frame drawn since the last call.
  void present();

  // Whether a window icon was given and set.
  bool hasIcon() const { return hasIcon_; }

  // The SDL_Window, for platform code only; see internal/sdl_access.h.
  void* nativeWindow() const { return window_; }

 private:
  Display() = default;
  void refreshSize();
  void setIcon(const std::string& shippedFile);

  void* window_ = nullptr;   // SDL_Window*
  void* context_ = nullptr;  // SDL_GLContext
  int width_ = 0;
  int height_ = 0;
  int multisamples_ = 0;
  bool headless_ = false;
  bool hasIcon_ = false;
};

}  // namespace bloc
