#pragma once
// Small builders for scene data: widgets laid out in reference units (1080 x 1920), and button
// actions that call a method by name, so that copies of a template call their own copy.

#include <functional>
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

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
// A coloured button with a centred label.
Button& button(SceneObject& parent, std::string name, const Place& place, glm::vec4 colour,
               std::string caption, int fontSize = 56);

// A click listener that sends `method` (with `arg`) to `target`'s components.
std::function<void()> callOn(SceneObject& target, std::string method);

namespace palette {
inline constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr glm::vec4 kInk{0.20f, 0.22f, 0.30f, 1.0f};
inline constexpr glm::vec4 kAccent{0.98f, 0.55f, 0.25f, 1.0f};
inline constexpr glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.6f};
}  // namespace palette

}  // namespace bloc
