/*
 * Builds interface objects as children of a given parent, each builder resting on a simpler one:
 * an icon button starts as a button, a button is an image with a label, and both of those start as
 * a plain laid-out child. Caption colours come from a contrast comparison, and click actions are
 * method names sent to an object.
 */
#include "scenes/widgets.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bloc {

// The anchors span the parent, so size is a difference from the parent's: a margin of 10 gives
// -20, 10 off each side.
Place fill(float margin) {
  return {.anchorMin = {0, 0}, .anchorMax = {1, 1}, .position = {0, 0}, .size = {-2 * margin, -2 * margin}};
}

SceneObject& widget(SceneObject& parent, std::string name, const Place& place) {
  SceneObject& object = parent.createChild(std::move(name));
  RectTransform::of(object).set(place.anchorMin, place.anchorMax, place.pivot, place.position, place.size);
  return object;
}

Image& image(SceneObject& parent, std::string name, const Place& place, glm::vec4 colour) {
  Image& picture = widget(parent, std::move(name), place).addComponent<Image>();
  picture.color = colour;
  return picture;
}

Text& label(SceneObject& parent, std::string name, const Place& place, std::string text, int fontSize,
            glm::vec4 colour, TextAnchor alignment) {
  Text& words = widget(parent, std::move(name), place).addComponent<Text>();
  words.text = std::move(text);
  words.fontSize = fontSize;
  words.color = colour;
  words.alignment = alignment;
  words.raycastTarget = false;
  return words;
}

Button& button(SceneObject& parent, std::string name, const Place& place, glm::vec4 colour,
               std::string caption, int fontSize) {
  Image& face = image(parent, std::move(name), place, colour);
  Button& pressable = face.object().addComponent<Button>();
  label(face.object(), "Label", fill(), std::move(caption), fontSize, readableOn(colour));
  return pressable;
}

Button& iconButton(SceneObject& parent, std::string name, const Place& place, glm::vec4 colour,
                   const char* glyph, int size, std::string caption) {
  Button& pressable = button(parent, std::move(name), place, colour, glyph, size);
  // The name must match the one button() gives its text child, as the result is used unchecked.
  Text& icon = *pressable.object().findChild("Label")->getComponent<Text>();
  icon.font = kIconFont;
  if (!caption.empty()) {
    RectTransform::of(icon.object()).set({0, 0.38f}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The caption is two fifths of the glyph's size but at least 28: 100 gives 40, while 60 gives
    // 24 and is raised to 28.
    label(pressable.object(), "Caption", {.anchorMin = {0, 0}, .anchorMax = {1, 0.42f}, .size = {0, 0}},
          std::move(caption), std::max(size * 2 / 5, 28), icon.color);
  }
  return pressable;
}

float contrastRatio(glm::vec4 a, glm::vec4 b) {
  const auto luminance = [](glm::vec4 c) {
    const glm::vec3 over = glm::mix(glm::vec3(1.0f), glm::vec3(c), glm::clamp(c.a, 0.0f, 1.0f));
    const auto linear = [](float v) {
      // Undoes the sRGB curve, since the weights below apply to linear light.
      return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f);
    };
    return 0.2126f * linear(over.r) + 0.7152f * linear(over.g) + 0.0722f * linear(over.b);
  };
  const float la = luminance(a);
  const float lb = luminance(b);
  // The larger luminance goes on top, so argument order does not matter; 0.05 keeps the divisor
  // above zero.
  return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

glm::vec4 readableOn(glm::vec4 background) {
  // On kAccent white reaches about 2.4 and ink about 4.9, so ink wins; a tie goes to white.
  return contrastRatio(palette::kWhite, background) >= contrastRatio(palette::kInk, background)
             ? palette::kWhite
             : palette::kInk;
}

std::function<void()> callOn(SceneObject& target, std::string method) {
  // The Ref follows a template copy to the copy's own object.
  return [object = Ref<SceneObject>(target), method = std::move(method)] {
    if (object) object->sendMessage(method);
  };
}

}  // namespace bloc
