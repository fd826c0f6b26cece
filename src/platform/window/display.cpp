/*
 * Brings up SDL video, a window and a GLES context in that order, and takes them down in reverse.
 * `open` fills in a `Display` step by step, so any early failure return lets the destructor undo
 * just what was made. The small functions above it decide sample counts and window size without
 * touching SDL or GL. Once open, `pollEvents` classifies each SDL event and updates the size
 * before passing it on, and `present` swaps the buffers. The one-display rule rests on the
 * `displayOpen` flag.
 */
#include "platform/window/display.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

#include "platform/core/log.h"
#include "platform/input/input.h"
#include "platform/io/shipped_files.h"
#include "platform/render/picture.h"
#include "platform/window/internal/gl_context.h"

namespace bloc {
namespace {

constexpr int kSamplesOnAGpu = 4;

// GPU objects follow one live context; see internal/gl_context.h.
bool displayOpen = false;

// SDL keeps only its latest error, so call this straight after the call that failed, before other
// SDL calls can replace the text.
std::string sdlError(const std::string& what) { return what + ": " + SDL_GetError(); }

DisplayEventKind kindOf(const SDL_Event& event) {
  switch (event.type) {
    case SDL_QUIT:
    case SDL_APP_TERMINATING:
      return DisplayEventKind::Quit;
    case SDL_APP_WILLENTERBACKGROUND:
      return DisplayEventKind::Background;
    case SDL_APP_DIDENTERFOREGROUND:
      return DisplayEventKind::Foreground;
    case SDL_WINDOWEVENT:
      // SDL sends SIZE_CHANGED for resizes by the user and by code alike, so this one event covers
      // both.
      return event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ? DisplayEventKind::Resized
                                                                : DisplayEventKind::Other;
    default:
      return DisplayEventKind::Other;
  }
}

// "OpenGL ES 3.2 Mesa ..." -> 3; 0 when the context is not GLES at all.
int glesMajorVersion() {
  // Gives text only while a context is current, so this must follow SDL_GL_MakeCurrent.
  const auto* text = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0;
  int minor = 0;
  if (!text || std::sscanf(text, "OpenGL ES %d.%d", &major, &minor) != 2) return 0;
  return major;
}

}  // namespace

std::optional<int> parseAntiAliasing(std::string_view text) {
  if (text == "auto") return kAutomaticAntiAliasing;
  if (text == "off") return 0;
  // Removes one trailing x: "4x" becomes "4", while "x" becomes empty and "4xx" becomes "4x", both
  // refused below.
  if (!text.empty() && text.back() == 'x') text.remove_suffix(1);
  int samples = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), samples);
  // The whole text must be a number from 0 to 64. "-1" is refused as well, so the automatic value
  // can only come from "auto".
  if (error != std::errc{} || end != text.data() + text.size() || samples < 0 || samples > 64) {
    return std::nullopt;
  }
  return samples;
}

bool isSoftwareRenderer(std::string_view glRenderer) {
  for (std::string_view name : {"llvmpipe", "softpipe", "SwiftShader", "Software Rasterizer"}) {
    if (glRenderer.find(name) != std::string_view::npos) return true;
  }
  return false;
}

int chooseSamples(int wanted, int maxSamples, bool softwareRenderer) {
  if (wanted == kAutomaticAntiAliasing) wanted = softwareRenderer ? 0 : kSamplesOnAGpu;
  // Asking for 8 where the driver offers 4 gives 4; asking for 1 gives 0, as one sample a pixel
  // smooths nothing.
  const int samples = std::min(wanted, maxSamples);
  return samples < 2 ? 0 : samples;
}

WindowSize fitWindowSize(WindowSize wanted, WindowSize room) {
  // With an empty or negative size there is no ratio to work with, and dividing by zero must be
  // avoided.
  if (wanted.width <= 0 || wanted.height <= 0 || room.width <= 0 || room.height <= 0) return wanted;
  if (wanted.width <= room.width && wanted.height <= room.height) return wanted;
  // The tighter side decides. For 540 x 960 in a room of 1366 x 720 the ratios are about 2.53 and
  // 0.75, so the result is 405 x 720.
  const double scale = std::min(static_cast<double>(room.width) / wanted.width,
                                static_cast<double>(room.height) / wanted.height);
  // Rounds down so the result stays within the room, but keeps at least one pixel a side for very
  // thin shapes.
  return {std::max(1, static_cast<int>(wanted.width * scale)),
          std::max(1, static_cast<int>(wanted.height * scale))};
}

Result<std::unique_ptr<Display>> Display::open(const DisplayOptions& options) {
  if (displayOpen) return failure("A display is already open; there is one at a time");
  // A hint, not the environment, so that a headless display does not leak into child processes.
  if (options.headless) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  } else {
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
  }
  // SDL counts these calls. From here on the `Display` exists, and its destructor makes the
  // matching quit call on every path out.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return failure(sdlError("Cannot start SDL video"));
  std::unique_ptr<Display> display(new Display());
  displayOpen = true;
  display->headless_ = options.headless;
  // Video stays up between displays (see below), so its driver may not be the one asked for.
  const std::string_view driver = SDL_GetCurrentVideoDriver();
  if (options.headless && driver != "offscreen") {
    return failure("A headless display needs SDL's offscreen video driver, but SDL runs " +
                   std::string(driver));
  }
  if (!options.headless && driver == "offscreen") {
    return failure("A window cannot be shown: SDL runs its offscreen video driver");
  }

  // Once a display opened, SDL video and the GL driver stay loaded until the process ends:
  // reopening is quicker, and unloading Mesa's driver strands memory it still owns.
  static bool pinned = false;
  if (!pinned) {
    if (SDL_GL_LoadLibrary(nullptr) != 0) return failure(sdlError("Cannot load the GL library"));
    // A second count on SDL video that is not given back, so the quit in the destructor never
    // brings it to zero.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
    pinned = true;
  }

  // Attributes apply to windows and contexts made afterwards, so they are all set before
  // SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  // Depth and multisampling live in the renderer's own target; the window only receives frames.
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
  SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, 0);

  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
  WindowSize size{std::max(1, options.width), std::max(1, options.height)};
  SDL_Rect usable{};
  if (!options.headless && SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    // The usable area leaves out panels and docks but not the window's own title bar.
    constexpr int kTitleBar = 48;
    // A usable height of 768 leaves 720 for the window. If the bounds cannot be read, the
    // requested size stands.
    size = fitWindowSize(size, {usable.w, usable.h - kTitleBar});
  }
  display->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      size.width, size.height, flags);
  if (!display->window_) return failure(sdlError("Cannot open the window"));
  auto* window = static_cast<SDL_Window*>(display->window_);
  // An icon that fails is no reason to fail the display, so nothing is checked here.
  if (!options.icon.empty()) display->setIcon(options.icon);
  display->context_ = SDL_GL_CreateContext(window);
  if (!display->context_) {
    return failure(sdlError(options.headless ? "The offscreen video driver gives no OpenGL ES 3.0 context"
                                             : "Cannot make an OpenGL ES 3.0 context"));
  }
  // Registered as soon as the context exists, so that the `endContext` in the destructor is
  // matched even if a later step fails.
  gl::beginContext();
  if (SDL_GL_MakeCurrent(window, display->context_) != 0)
    return failure(sdlError("Cannot use the GL context"));
  // Catches a driver that hands out an older or non-ES context despite the attributes; that counts
  // as 0 here.
  if (glesMajorVersion() < 3) {
    const auto* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    return failure(std::string("OpenGL ES 3.0 is needed, the context is ") + (version ? version : "unknown"));
  }
  // Some drivers refuse a swap interval (the offscreen one does); frames then run unpaced.
  SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);

  GLint maxSamples = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
  const auto* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const std::string_view renderer = rendererName ? rendererName : "";
  // Uses the limit and renderer name of the live context, so it cannot be worked out before the
  // context is current.
  display->multisamples_ = chooseSamples(options.antiAliasing, maxSamples, isSoftwareRenderer(renderer));
  display->refreshSize();
  Log::info(std::string("Display: ") + std::string(renderer) + ", " + std::to_string(display->width_) + "x" +
            std::to_string(display->height_) + " pixels, " + std::to_string(display->multisamples_) +
            " samples");
  return display;
}

void Display::setIcon(const std::string& shippedFile) {
  Result<std::vector<std::uint8_t>> bytes = ShippedFiles::read(shippedFile);
  if (!bytes) {
    Log::error("No window icon: " + bytes.error());
    return;
  }
  Result<Picture> loaded = Picture::decode(*bytes);
  if (!loaded) {
    Log::error("No window icon: " + loaded.error());
    return;
  }
  // SDL wants RGBA rows from the top; pictures keep theirs from the bottom.
  const Picture& picture = *loaded;
  SDL_Surface* surface =
      SDL_CreateRGBSurfaceWithFormat(0, picture.width(), picture.height(), 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    Log::error(sdlError("No window icon"));
    return;
  }
  for (int y = 0; y < picture.height(); ++y) {
    // `pitch` is the surface's real row length in bytes and may be more than width * 4, so rows
    // are found with it.
    auto* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < picture.width(); ++x) {
      const glm::u8vec4 rgba = picture.pixel(x, picture.height() - 1 - y);
      for (int c = 0; c < 4; ++c) row[x * 4 + c] = rgba[c];
    }
  }
  SDL_SetWindowIcon(static_cast<SDL_Window*>(window_), surface);
  // SDL keeps its own copy of the icon, so the surface can go.
  SDL_FreeSurface(surface);
  hasIcon_ = true;
}

// Copes with a half-opened display: context and window are released only if they were made. The
// context goes first, while its window still exists.
Display::~Display() {
  if (context_) {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    gl::endContext();
  }
  if (window_) SDL_DestroyWindow(static_cast<SDL_Window*>(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  displayOpen = false;
}

void Display::refreshSize() {
  // Asks for drawable pixels, not window points, as the two differ on high-density screens.
  SDL_GL_GetDrawableSize(static_cast<SDL_Window*>(window_), &width_, &height_);
  // Cameras, the UI and input read the screen through Screen; it follows the display at once.
  Input::setScreenSize(width_, height_);
}

void Display::pollEvents(const EventHandler& handler) {
  SDL_Event event;
  while (SDL_PollEvent(&event)) {
    const DisplayEventKind kind = kindOf(event);
    // Done before the handler runs, so the handler already sees the new size.
    if (kind == DisplayEventKind::Resized) refreshSize();
    if (handler) handler(DisplayEvent{kind, &event});
    // SDL2 leaves the dropped text to the receiver to free. That happens after the handler
    // returns, so a handler that needs it longer must copy it.
    if (event.type == SDL_DROPFILE || event.type == SDL_DROPTEXT) SDL_free(event.drop.file);
  }
}

void Display::present() { SDL_GL_SwapWindow(static_cast<SDL_Window*>(window_)); }

}  // namespace bloc
