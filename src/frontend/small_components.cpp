/*
 * Implements the small scene behaviours: showing and hiding a message, filling a title letter,
 * counting a model's parts down, loading a scene and opening a page. Methods that must be
 * reachable by name are registered in each class's method table, which is how a delayed hide is
 * requested. The part counter keeps its count both in a field and in its object's name, and writes
 * progress to the bar held in GlobalValues. When the count lands on zero it tells the main
 * camera's object.
 */
#include "frontend/small_components.h"

#include <charconv>

#include "level/global_values.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/device/url_opener.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bloc {
namespace {

// Names carry counts as decimal text; anything else reads as 0, as a lenient integer parse does.
int32_t nameAsInteger(const std::string& name) {
  // The initial 0 is the fallback, because from_chars leaves the value alone when no number starts
  // the text or it overflows. Parsing stops at the first non-digit, so "12a" gives 12 and "-3"
  // gives -3.
  int32_t value = 0;
  std::from_chars(name.data(), name.data() + name.size(), value);
  return value;
}

}  // namespace

// ---- Toast ----

Ref<Toast> Toast::current;

const MethodTable& Toast::methods() const {
  // This name has to stay equal to the string Show passes to invoke.
  static const MethodTable table = MethodTable::of<Toast>().add("Hide", &Toast::Hide);
  return table;
}

void Toast::awake() {
  current = this;
  _canvasGroup = object().getComponent<CanvasGroup>();
  // The search ends at the first child that yields a text, and does not run at all when the text
  // was already assigned.
  for (std::size_t i = 0; i < object().childCount() && !toast_Text; ++i) {
    toast_Text = object().child(i)->getComponentInChildren<Text>(true);
  }
  if (_canvasGroup) _canvasGroup->alpha = 0.0f;
}

void Toast::Show(const std::string& message, float hideDelay) {
  if (toast_Text) toast_Text->text = message;
  if (_canvasGroup) _canvasGroup->alpha = 1.0f;
  invoke("Hide", hideDelay);
}

void Toast::Hide() {
  if (_canvasGroup) _canvasGroup->alpha = 0.0f;
}

// ---- TitleAnimation ----

const MethodTable& TitleAnimation::methods() const {
  static const MethodTable table =
      MethodTable::of<TitleAnimation>().add("writingLetter", &TitleAnimation::writingLetter);
  return table;
}

void TitleAnimation::awake() { image = object().getComponent<Image>(); }

void TitleAnimation::writingLetter(float value) {
  if (image) image->fillAmount = value;
}

// ---- LevelCompletion ----

const MethodTable& LevelCompletion::methods() const {
  static const MethodTable table = MethodTable::of<LevelCompletion>()
                                       .add("setName", &LevelCompletion::setName)
                                       .add("complete", &LevelCompletion::complete);
  return table;
}

// The total is fixed here from the initial name; later renames change only the remaining count, so
// the total stays the divisor of the progress.
void LevelCompletion::start() { numberofchild = totalchildren = nameAsInteger(object().name()); }

void LevelCompletion::fillProgressBar() const {
  // A model without parts has nothing to fill; a division by zero would fill it with NaN.
  if (!GlobalValues::modelProgressBar || totalchildren == 0) return;
  // Both counts become floats first, since an integer division would give 0 until the very end.
  // With 10 parts and 3 left the fill is 7 / 10 = 0.7.
  GlobalValues::modelProgressBar->fillAmount =
      static_cast<float>(totalchildren - numberofchild) / static_cast<float>(totalchildren);
}

void LevelCompletion::setName(const std::string& name) {
  numberofchild = nameAsInteger(name);
  object().setName(name);
  fillProgressBar();
}

void LevelCompletion::complete() {
  fillProgressBar();
  --numberofchild;
  object().setName(std::to_string(numberofchild));
  // Only the step that lands exactly on 0 announces completion. From 2, the first call leaves 1
  // and returns, and the second reaches 0 and goes on.
  if (numberofchild != 0) return;
  ++GlobalValues::numberofScreenOpen;
  if (Camera* camera = Camera::main()) {
    camera->object().sendMessage("onComplete", true);
  } else {
    Log::error("The model is complete but there is no main camera to tell");
  }
}

// ---- LevelLoader, OpenBrowser ----

const MethodTable& LevelLoader::methods() const {
  static const MethodTable table = MethodTable::of<LevelLoader>().add("LoadLevel", &LevelLoader::LoadLevel);
  return table;
}

void LevelLoader::LoadLevel(const std::string& levelName) { engine().loadScene(levelName); }

const MethodTable& OpenBrowser::methods() const {
  static const MethodTable table = MethodTable::of<OpenBrowser>().add("OpenHTML", &OpenBrowser::OpenHTML);
  return table;
}

void OpenBrowser::OpenHTML(const std::string& url) {
  if (Status opened = UrlOpener::current().open(url); !opened) Log::error(opened.error(), &object());
}

}  // namespace bloc
