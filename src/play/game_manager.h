#pragma once
// The play scene's controller. It sits on the main camera object, so moving its object moves
// the camera. At scene start it reads the chosen model's level file and saved progress and
// builds the model: one group object per group under the model root, placed parts, hidden
// target parts for the parts still to place and one group button per group; the part strip
// shows a card for each part still to place (PartStrip). Then the player drags parts home one by one
// (Compare, ScrollerController), group after group, until the whole model flies together.
//
// Names carry numbers: part buttons by part index, part objects by palette index, group
// buttons by group index, all in decimal.
//
// Progress lives in the preference store under "S<c>-<m>" (finished groups and placed parts of
// the group being played, "g,k") and "P<c>-<m>" (percent placed, exactly 100 when finished).
// Both are written when the scene is left, after each placed part and when the app goes to the
// background or quits. A level the reader refuses, or saved progress that does not fit it,
// is never built: a toast says so and the scene goes back to the catalogue, writing nothing.

#include <cstdint>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ads/ads_calling.h"
#include "camera/camera_pan.h"
#include "level/level_file.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/render/picture.h"
#include "platform/render/rect.h"

namespace bloc {

class Camera;
class Image;
class Material;
class SceneObject;
class Text;

// Where saved progress stands: finished groups, then placed parts of the group being played.
struct Progress {
  int32_t group = 0;
  int32_t part = 0;
};
// "g,k" as two decimal integers, nothing else; none for any other text.
std::optional<Progress> parseProgress(std::string_view text);

// The number a scene object carries as its name; none when the name is not a decimal integer.
std::optional<int32_t> numberInName(const SceneObject& object);

class GameManager : public AdsCalling, public CameraSubject {
 public:
  // ---- scene settings ----
  std::shared_ptr<Material> material;  // each palette material is a copy with the palette colour
  Ref<SceneObject> fireCrackers;       // inactive at start; shown at completion
  Ref<SceneObject> buttonList;         // content of the part strip: the cards on view
  Ref<SceneObject> groupList;          // the group bar; its parent is hidden in the completion view
  Ref<SceneObject> colorButtonPrefab;  // part button: button + picture; the part becomes child 0
  // Group button, not interactable; child 0 carries a text, child 1 the lock overlay (shown).
  Ref<SceneObject> groupButtonPrefab;
  Ref<SceneObject> topIcons, middleIcons, bottomIcons;
  Ref<SceneObject> voxelEffectsParent;     // its child 0 has the landing ParticleBurst
  Ref<Image> modelProgressBar;             // filled picture
  Ref<SceneObject> videoPlayerGameobject;  // tutorial panel template with its VideoTutorial
  Ref<SceneObject> canvasParent;
  // The model root; at scene start its only child is the frame holder with four markers.
  Ref<SceneObject> character;
  Ref<SceneObject> center;  // the camera's turning pivot, at the world origin at scene start
  glm::vec4 colorOfGroupButton{1.0f};
  glm::vec4 colorOfUnSelectedGroupButton{1.0f};
  Ref<SceneObject> voxelParentPrefab;  // an empty group object
  Ref<Text> appricationText;
  Ref<SceneObject> animatedObject;  // the landing proxy: inactive, with a mesh and a renderer
  // Gap before, between and after the group buttons, which are lined up from the bar's left.
  float groupBarSpacing = 16.0f;
  // The look of the place shown as the hint; none keeps the part template's own look.
  std::shared_ptr<Material> hintMaterial;

  // ---- run-time state ----
  Ref<SceneObject> requiredGroup;  // group played or viewed; the model root in the completion view
  glm::vec3 calculatedCenter{0.0f};
  Ref<SceneObject> videoPlayerObject;
  std::vector<std::shared_ptr<Material>> colorMaterialList;
  glm::vec3 initialPosition{0.0f};
  glm::vec3 initialPositionOfGroup{0.0f};
  float initialZoom = 60.0f;
  bool canReset = true;
  int32_t numberofPartCompletedInRequiredGroup = 0;  // also the index of the next part
  int32_t totalPartInRequiredGroup = 0;
  int32_t numberofGroupCompleted = 0;  // also the index of the group being played
  int32_t numberofPartCompletedInDiagram = 0;
  int32_t totalPartInDiagram = 0;
  // Merged meshes hold a copy of every part's vertices (on a software renderer the GPU's copy
  // is in the same memory), where part by part draws share one mesh a shape: a 10,000-part
  // import would take about 100 MB more for a frame about a fifth faster. The shipped models
  // and the fitted imports stay far below this.
  int32_t mostPartsMerged = 2000;
  // Parts of the group being played already placed when its buttons were made: the offset
  // between a part's index and its button's place in the strip.
  int32_t alreadyCompletedInRequiredGroup = 0;
  Ref<SceneObject> hint;
  Model model;
  glm::vec3 originalRotation{0.0f};
  std::vector<std::string> wordFroAppreciation{"Awesome",    "Amazing",  "Out of this World",
                                               "Remarkable", "Wondrous", "Magnificent"};
  float _timeToCompleteAnimation = 0.0f;
  float imageSizeLimit = 280.0f;  // pixels of the larger side of the model's picture
  Rect rect;                      // the screen area of the picture, clipped to the screen
  Picture texture;                // RGB, bottom row first

  // Where a part rests in its button, and how large its largest side is there.
  static constexpr glm::vec3 kButtonPartPosition{9.0f, 25.0f, -50.0f};
  static constexpr float kButtonPartSize = 15.0f;
  static constexpr glm::vec4 kReusedButtonColour{0.8431f, 0.8431f, 0.8431f, 1.0f};
  static constexpr int32_t kModelLayer = 9;
  static constexpr float kToastSeconds = 1.5f;

  // ---- building ----
  void initilization();
  void modelCreationFromJSON();
  // Modes: placed (true, false, false), target (true, true, false), new button
  // (false, false, false: a new part in `card`, a fresh copy of the part button template) and
  // reused button (false, false, true: `card`, which showed another part, made ready again for
  // this one). The part strip asks for its cards as it shows them (PartStrip).
  SceneObject* partCreation(int32_t i, int32_t j, bool isPlaced, bool isemptyGameObject,
                            bool isUseOldGameObject, SceneObject* card = nullptr);
  static float maxValue(glm::vec3 localScale);
  // The scale of a part in its button: the level's proportions, and 15 units on the largest
  // side of its mesh as turned in the button (which makes the tiny decoration, mesh 6, 2500
  // times its level scale).
  static glm::vec3 buttonPartScale(const SceneObject& part, glm::vec3 levelScale);
  // The local scale part `part` of the group being played has in the model. The hint grows
  // into it, so a part picked up or landing while the hint still grows looks as it will stay.
  glm::vec3 placedScale(int32_t part) const;

  // ---- placement ----
  void singlePartAnimation(SceneObject* currentPart, glm::vec3 _CurrentPosition,
                           SceneObject* _RequiredObject);
  void checkCompletion(SceneObject* _object);
  void playParticleSystem(SceneObject* _mesh, glm::vec4 color);
  void checkGameCompletion();
  void CollideSound();

  // ---- progression ----
  void hintFunction();
  Routine HintFunction();
  void moveToNextGroup();
  void selectGroup();
  void centerSelection();
  void buttonAnimation(SceneObject* groupButt, bool isSelected);
  void scaleUp(SceneObject* _group, glm::vec3 _scale);
  void click();
  // Saves progress and leaves: 0 to the catalogue ("Gallery"), anything else home ("Home").
  void setValues(int32_t sceneIdentifier);

  // ---- group end and completion ----
  void textAnimation(float time);
  void changeAlpha(float value);
  void resetWithAnimation(float time);
  void changeFieldOfView(float value);
  void movetoInitialSize();
  void reset();
  void scaleDown(SceneObject* _group);
  void resetScale(SceneObject* _gameObject);
  Routine onComplete_Animation();
  void onComplete(bool isComplete);
  Routine Complete();
  void setIconsVisibility(bool isVisible);
  void done();
  void back();
  void openepanel(SceneObject* panel);
  void closepanel(SceneObject* panel);
  void deactivePanel(SceneObject* panel);
  // Back from the completion view that `done` opened: the played group alone on view again,
  // the model root where the level puts it, the play camera.
  void resumePlay();
  // Whether the whole model, not one group, is on view (the fly-in and the completion view).
  bool wholeModelOnView() const;
  // Whether the part with this index of the group being played can leave the strip: its hint
  // stands shown, so no part goes before its place is known or while it lands.
  bool canPickUp(int32_t part) const;

  // ---- the finished model's picture ----
  // Scales the model root so its frame spans `imageSizeLimit` pixels on its larger side, and
  // sets `rect` and `texture` to the frame's screen area.
  void textureCreation();
  // Reads `rect` from the finished frame into `texture`, then: 0 the list thumbnail (for a
  // finished model) and leaving, to "Gallery" for sceneIdentifier 0 and "Home" otherwise;
  // 1 share; 2 the photo gallery.
  Routine saveCustomizeScreenshot(int32_t identifer, int32_t sceneIdentifier);
  // Writes `picture` as PNG to <persistent>/<folderName>/<fileName>.jpg, making the folder.
  static Status saveTextureToFile(const Picture& picture, const std::string& folderName,
                                  const std::string& fileName);
  // The storage permission, then downloadToGallery (GallerySaving).
  void savetoGallery();
  void downloadToGallery();

  // Whether the model was built; false after a refused level or progress.
  bool isPlayable() const { return playable_; }

  SceneObject* turnedObject() const override { return requiredGroup.get(); }
  SceneObject* turnPivot() const override { return center.get(); }
  // The model root's upright as the level places it.
  glm::vec3 turnUpright() const override;

  const MethodTable& methods() const override;

 protected:
  void start() override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;

 private:
  std::string stateKey() const;
  std::string percentKey() const;
  // Writes both progress keys from the counters; nothing before the model was built.
  void saveProgress();
  // Logs why, shows a toast and goes back to the catalogue without touching saved progress.
  void refuse(const std::string& reason);
  void leaveForCatalogue();
  void placeModelRoot();
  // Group j's object and button, and its parts as far as the saved progress has reached.
  void buildGroup(int32_t j);
  void fillProgressBar();
  Camera* camera() const;
  void setCameraController(bool enabled);
  // The part strip: the scroll view around the buttons (the buttons' parent when there is none).
  SceneObject* partStrip() const;
  SceneObject* groupButton(int32_t index) const;
  void givePaletteMaterial(SceneObject* part);

  // Every group built so far where the level puts it, whole and shown, however far a shrink or
  // the fly-in had taken it: the finished model as the completion view shows it.
  void settleWholeModel();
  // While the completion view shows the finished model it draws as merged meshes, once its
  // groups have landed and as long as nothing in it moves; play draws every part alone.
  // Models of more than `mostPartsMerged` parts always draw part by part.
  void drawModelMerged(bool merged);

  bool playable_ = false;
  Component::RoutineId flyIn_ = 0;
  // The model root's scale before `textureCreation` enlarged it for the picture.
  std::optional<glm::vec3> scaleBeforePicture_;
};

}  // namespace bloc
