#include "scenes/widgets.h"

#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace bloc {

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
  label(face.object(), "Label", fill(), std::move(caption), fontSize, palette::kWhite);
  return pressable;
}

std::function<void()> callOn(SceneObject& target, std::string method) {
  // The Ref follows a template copy to the copy's own object.
  return [object = Ref<SceneObject>(target), method = std::move(method)] {
    if (object) object->sendMessage(method);
  };
}

}  // namespace bloc
