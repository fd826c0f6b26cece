// The tutorial panel template: a shade over the screen, a card with the tutorial clip, a note
// and a close button. The play scene copies it under its canvas on the player's first game.

#include "frontend/video_tutorial.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/video/video_image.h"
#include "platform/video/video_player.h"
#include "scenes/scenes.h"
#include "scenes/widgets.h"

namespace bloc {

SceneObject& createTutorialPanelTemplate(Engine& engine) {
  SceneObject& panel = engine.createTemplate("TutorialPanel");
  RectTransform::of(panel).set({0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
  panel.addComponent<Image>().color = palette::kShade;

  Image& card = image(panel, "Card", {.size = {900, 1500}}, palette::kWhite);
  label(card.object(), "Title", {.anchorMin = {0, 1}, .anchorMax = {1, 1}, .position = {0, -90}, .size = {-80, 120}},
        "How to play", 72, palette::kInk);

  // The clip is portrait, 9 by 16.
  Image& screen = image(card.object(), "Video", {.position = {0, 40}, .size = {540, 960}}, palette::kWhite);
  VideoPlayer& player = panel.addComponent<VideoPlayer>();
  player.clip = "Video/tutorial";
  player.isLooping = true;
  VideoImage& shows = panel.addComponent<VideoImage>();
  shows.player = player;
  shows.target = screen;

  Text& note = label(card.object(), "Note",
                     {.anchorMin = {0, 0}, .anchorMax = {1, 0}, .position = {0, 260}, .size = {-100, 140}}, "",
                     44, palette::kInk);
  VideoTutorial& tutorial = panel.addComponent<VideoTutorial>();
  tutorial.videoPlayer = player;
  tutorial.note = note;
  // Text does not wrap by itself: each note is laid out in lines that fit the card.
  tutorial.text = {"Drag the glowing part from the strip\nonto its place on the model.",
                   "Turn the model with one finger;\npinch to zoom, two fingers to move it."};
  note.text = tutorial.text[tutorial.identifier];

  Button& close = button(card.object(), "Close", {.anchorMin = {0.5f, 0}, .anchorMax = {0.5f, 0},
                                                  .position = {0, 110}, .size = {420, 130}},
                         palette::kAccent, "Got it");
  close.onClick.addListener(callOn(panel, "closeTutorialPanel"));
  panel.setActive(false);
  return panel;
}

}  // namespace bloc
