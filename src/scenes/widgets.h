#pragma once
// Small builders for scene data: widgets laid out in reference units (1080 x 1920), and button
// actions that call a method by name, so that copies of a template call their own copy.

#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string>

#include "platform/ui/text.h"

namespace bloc {

class Button;
class Image;
class SceneObject;

struct Place {
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
  glm::vec2 position{0.0f};
  glm::vec2 size{100.0f};
  glm::vec2 pivot{0.5f};
};

// Fills the parent, inset by `margin` on every side.
Place fill(float margin = 0.0f);

SceneObject& widget(SceneObject& parent, std::string name, const Place& place);
Image& image(SceneObject& parent, std::string name, const Place& place, glm::vec4 colour);
Text& label(SceneObject& parent, std::string name, const Place& place, std::string text, int fontSize,
            glm::vec4 colour, TextAnchor alignment = TextAnchor::MiddleCenter);
// A coloured button with a centred label in white or ink, whichever stands out more.
Button& button(SceneObject& parent, std::string name, const Place& place, glm::vec4 colour,
               std::string caption, int fontSize = 56);

// A button wearing a glyph of the icon font instead of words; with a caption, the glyph takes
// the upper part and the caption, small, the lower, both in the readable colour.
Button& iconButton(SceneObject& parent, std::string name, const Place& place, glm::vec4 colour,
                   const char* glyph, int size, std::string caption = "");

// A click listener that sends `method` (with `arg`) to `target`'s components.
std::function<void()> callOn(SceneObject& target, std::string method);

// The icon font, shipped from the setup's fonts-material-design-icons-iconfont, and the glyphs that the
// controls of every screen wear.
inline constexpr const char* kIconFont = "fonts/MaterialIcons-Regular.ttf";
inline constexpr const char* kGlyphBack = "\uE5C4";   // arrow back
inline constexpr const char* kGlyphView = "\uE8F4";   // an eye: the whole model
inline constexpr const char* kGlyphReset = "\uE5D5";  // a turning arrow: the view put back
inline constexpr const char* kGlyphHome = "\uE88A";
inline constexpr const char* kGlyphShare = "\uE80D";
inline constexpr const char* kGlyphSave = "\uE171";  // into the photo gallery
inline constexpr const char* kGlyphLock = "\uE897";
inline constexpr const char* kGlyphLoading = "\uE863";  // two arrows chasing round: busy
inline constexpr const char* kGlyphPlay = "\uE037";
inline constexpr const char* kGlyphPaintBucket = "\uE23A";  // a paint bucket
inline constexpr const char* kGlyphSettings = "\uE8B8";
inline constexpr const char* kGlyphMusic = "\uE405";
inline constexpr const char* kGlyphSound = "\uE050";
inline constexpr const char* kGlyphLike = "\uE8DC";  // thumb up
inline constexpr const char* kGlyphRate = "\uE838";  // a star
inline constexpr const char* kGlyphHelp = "\uE887";  // a question mark in a ring

// How far apart two colours stand for the eye, 1 (the same) to 21 (black on white), by their
// relative luminance; a colour that is not opaque is taken as laid over white. Every text and
// icon of the game stands at least kReadableContrast from what is behind it.
float contrastRatio(glm::vec4 a, glm::vec4 b);
inline constexpr float kReadableContrast = 3.0f;
// White or ink, whichever stands out more on `background`.
glm::vec4 readableOn(glm::vec4 background);

namespace palette {
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.20f, 0.22f, 0.30f, 1.0f};
inline constexpr glm::vec4 kAccent{0.98f, 0.55f, 0.25f, 1.0f};
// The accent dark enough for glyphs and words on light grounds.
inline constexpr glm::vec4 kAccentInk{0.78f, 0.33f, 0.05f, 1.0f};
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};
}  // namespace palette

}  // namespace bloc
