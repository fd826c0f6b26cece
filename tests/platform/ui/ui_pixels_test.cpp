// The canvas drawn for real: the hidden display of the render tests, 160 x 240 pixels, which
// the canvas scales by 1/8 (the canvas is 1280 x 1920 units).

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/input.h"
#include "platform/render/layers.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_fixture.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/text.h"

namespace bloc::test {
namespace {

// Pure colours keep the tests readable: a blend or a wrong draw order shows up as a change in one
// or two channels.
const glm::vec4 kRed{1, 0, 0, 1};
const glm::vec4 kGreen{0, 1, 0, 1};

// Adds to the render fixture a canvas and a game camera whose background shows wherever no widget
// covers it. Pixel positions count from the bottom left, so y 10 is near the lower edge.
class UiPixels : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    // The screen size is process-wide and UiScene leaves 1080 x 1920 behind, so it is set again
    // before the canvas exists. With another size the 1/8 scale would not hold and the pixel
    // positions in the tests would miss their widgets.
    Input::setScreenSize(kScreenWidth, kScreenHeight);
    addCamera({0, 0, -10}, {0, 0, 0});
    canvasObject = &engine.createObject("Canvas");
    canvasObject->addComponent<Canvas>();
  }

  // Anchors and offsets in reference units; the whole screen by default.
  Image& image(const char* name, glm::vec4 colour, SceneObject* parent = nullptr,
               glm::vec2 anchorMin = {0, 0}, glm::vec2 anchorMax = {1, 1}) {
    SceneObject& object = (parent ? *parent : *canvasObject).createChild(name);
    // With position and size zero the anchors alone fix the rectangle. From 0.25 to 0.75 on both
    // axes is 320 to 960 by 480 to 1440 units, which is x 40 to 120 and y 60 to 180 in pixels.
    RectTransform::of(object).set(anchorMin, anchorMax, glm::vec2(0.5f), {0, 0}, {0, 0});
    Image& img = object.addComponent<Image>();
    img.color = colour;
    return img;
  }

  // Counts the pixels of an area, given as x, y, width and height, that match a colour. Tests use
  // it where a few sampled points could not show how much is covered.
  int countNear(glm::vec4 colour, RectInt area = {0, 0, kScreenWidth, kScreenHeight}) {
    const Picture frame = renderer().readPixels(area);
    int n = 0;
    for (int y = 0; y < frame.height(); ++y) {
      for (int x = 0; x < frame.width(); ++x) {
        const glm::vec4 p = glm::vec4(frame.pixel(x, y)) / 255.0f;
        // All four channels, alpha included, must lie within 8 steps of 255. For pure red, a red
        // of 248 counts and one of 246 does not.
        n += glm::all(glm::lessThanEqual(glm::abs(p - colour), glm::vec4(8.0f / 255.0f))) ? 1 : 0;
      }
    }
    return n;
  }

  // Owned by the engine; set in SetUp, and the parent of each image made without one.
  SceneObject* canvasObject = nullptr;
};

TEST_F(UiPixels, WidgetsDrawInTreeOrderOverTheGameView) {
  image("back", kRed, nullptr, {0, 0}, {1, 0.5f});
  Image& front = image("front", kGreen, nullptr, {0.25f, 0.25f}, {0.75f, 0.75f});
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(80, 100), kGreen)) << "the later sibling lies on top";
  EXPECT_TRUE(colorNear(pixel(10, 10), kRed));
  EXPECT_TRUE(colorNear(pixel(10, 230), kBackground)) << "where no widget is, the game view shows";

  // Only the order among the siblings changes, so the next frame must pick it up without any
  // change to a rectangle or colour.
  front.object().setAsFirstSibling();
  renderFrame();
  // The red widget ends at y 120, so it now hides the green one at y 100 but not at y 150.
  EXPECT_TRUE(colorNear(pixel(80, 100), kRed));
  EXPECT_TRUE(colorNear(pixel(80, 150), kGreen));
}

TEST_F(UiPixels, OpacityBlendsWidgetsOverWhatIsBehind) {
  image("back", kRed);
  Image& veil = image("veil", kGreen);
  veil.color.a = 0.5f;
  renderFrame();
  // Half of green over red leaves half of each: 0.5 * (0, 1, 0) + 0.5 * (1, 0, 0).
  EXPECT_TRUE(colorNear(pixel(80, 120), {0.5f, 0.5f, 0, 1}, 4));
  // The image's own alpha goes back to 1 so that the next picture measures the group's alpha
  // alone: a quarter green over three quarters red.
  veil.color.a = 1.0f;
  veil.object().addComponent<CanvasGroup>().alpha = 0.25f;
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(80, 120), {0.75f, 0.25f, 0, 1}, 4));
}

TEST_F(UiPixels, ARadialFillOfAQuarterCoversTheLowerLeftQuarter) {
  Image& dial = image("dial", kGreen);
  dial.type = Image::Type::Filled;
  dial.fillMethod = Image::FillMethod::Radial360;
  dial.fillAmount = 0.25f;
  renderFrame();
  const int total = kScreenWidth * kScreenHeight;
  // A quarter of 38400 pixels is 9600, give or take 384. The count also rules out a filled upper
  // right quarter, which the three points below do not sample.
  EXPECT_NEAR(countNear(kGreen), total / 4, total / 100);
  EXPECT_TRUE(colorNear(pixel(40, 60), kGreen));
  EXPECT_TRUE(colorNear(pixel(120, 60), kBackground));
  EXPECT_TRUE(colorNear(pixel(40, 180), kBackground));
}

TEST_F(UiPixels, MasksClipWhatIsBelowThem) {
  Image& window = image("window", kRed, nullptr, {0.25f, 0.25f}, {0.75f, 0.75f});
  window.object().addComponent<RectMask>();
  // The anchors are fractions of the window, which is 80 pixels wide from x 40. From -1 to 0.5 is
  // therefore x -40 to 80, so without the mask the content would also cover the point at x 20.
  image("content", kGreen, &window.object(), {-1, 0}, {0.5f, 1});
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(60, 120), kGreen));
  EXPECT_TRUE(colorNear(pixel(20, 120), kBackground)) << "outside the window nothing of it shows";
  EXPECT_TRUE(colorNear(pixel(110, 120), kRed)) << "the window itself shows where its content is not";
}

// A long row in a scroll view, as the part strip is: the widgets the mask clips away entirely
// add nothing to the canvas's meshes, and a frame in which nothing moved sends none again.
TEST_F(UiPixels, WidgetsClippedAwayCostNothingAndAStillFrameSendsNoMesh) {
  Image& window = image("window", kRed, nullptr, {0.25f, 0.25f}, {0.75f, 0.75f});
  window.object().addComponent<RectMask>();
  SceneObject& row = window.object().createChild("row");
  // The row hangs on the window's left edge and takes its full height. Its own width does not
  // limit the cards, which run far past it.
  RectTransform::of(row).set({0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {100, 0});
  constexpr int kCards = 400;
  for (int i = 0; i < kCards; ++i) {
    SceneObject& card = row.createChild("card " + std::to_string(i));
    // Card i is centred at 60 + 120 i units, so card 0 spans 10 to 110 and card 1 spans 130 to
    // 230, with gaps of 20. In a window of 640 units only cards 0 to 5 show, the last one cut.
    RectTransform::of(card).set({0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {60.0f + 120.0f * i, 0}, {100, 100});
    card.addComponent<Image>().color = kGreen;
  }
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(48, 120), kGreen)) << "the first card shows";
  EXPECT_TRUE(colorNear(pixel(20, 120), kBackground));
  // The canvas draws through a camera object of its own, and the meshes it builds hang below that
  // object as children.
  const SceneObject* camera = engine.find("UI camera of Canvas");
  ASSERT_NE(camera, nullptr);
  std::size_t vertices = 0;
  std::vector<std::pair<const Mesh*, std::uint64_t>> versions;
  for (std::size_t k = 0; k < camera->childCount(); ++k) {
    const auto* run = camera->child(k)->getComponent<MeshRenderer>();
    // A child without a renderer or switched off draws nothing, so its vertices do not count.
    if (!run || !camera->child(k)->activeSelf()) continue;
    vertices += run->mesh->vertexCount();
    // The mesh pointers do not own anything. Comparing versions later relies on the canvas
    // refilling the same mesh objects from frame to frame rather than replacing them.
    versions.emplace_back(run->mesh.get(), run->mesh->version());
  }
  // The window and the few cards in its 640 units (cut ones with a few more corners), not 400.
  EXPECT_LT(vertices, 4u * 20u);

  renderFrame();
  for (const auto& [mesh, version] : versions) EXPECT_EQ(mesh->version(), version) << "sent again";

  // Half a card along: a whole card's step would leave the very same picture.
  RectTransform::of(row).setAnchoredPosition({-60, 0});
  renderFrame();
  bool resent = false;
  // One changed version is enough, since a run that holds none of the moved cards has no reason to
  // be sent.
  for (const auto& [mesh, version] : versions) resent = resent || mesh->version() != version;
  EXPECT_TRUE(resent) << "the row moved";
  // Card 0 now spans -50 to 50 units and card 1 spans 70 to 170. The centre of pixel 48 lies 8.5
  // pixels, or 68 units, from the window's left edge, which is in the gap.
  EXPECT_TRUE(colorNear(pixel(48, 120), kRed)) << "the window shows between two cards";
}

TEST_F(UiPixels, SpritesAndTextShowTheirPixelsInTheirColour) {
  Picture halves(2, 1, 4);
  // Both halves are white so that the image's colour alone decides what shows; they differ only in
  // alpha.
  halves.setPixel(0, 0, {255, 255, 255, 255});
  halves.setPixel(1, 0, {255, 255, 255, 0});
  auto texture = std::make_shared<Texture>(std::move(halves));
  Image& left = image("sprite", kGreen, nullptr, {0, 0}, {1, 0.25f});
  left.sprite = std::make_shared<Sprite>(Sprite::whole(texture));

  SceneObject& label = canvasObject->createChild("label");
  // The label takes the upper half of the screen, y 120 to 240, clear of the sprite in the lowest
  // 60 rows, so each can be checked by area.
  RectTransform::of(label).set({0, 0.5f}, {1, 1}, glm::vec2(0.5f), {0, 0}, {0, 0});
  Text& text = label.addComponent<Text>();
  text.text = "BLOC";
  text.fontSize = 400;
  text.alignment = TextAnchor::MiddleCenter;
  text.color = kRed;
  renderFrame();

  EXPECT_TRUE(colorNear(pixel(20, 30), kGreen)) << "the opaque half of the sprite";
  EXPECT_TRUE(colorNear(pixel(140, 30), kBackground)) << "the clear half lets the view through";
  // Four letters of a 50-pixel em: wider than two em, narrower than the screen.
  const glm::vec2 size = text.preferredSize();
  EXPECT_GT(size.x, 800.0f);
  EXPECT_LT(size.x, 1280.0f);
  EXPECT_GT(countNear(kRed, {0, 120, kScreenWidth, 120}), 400) << "the letters show in the text's colour";
  // The area stops at y 115, five rows short of the label's lower edge.
  EXPECT_EQ(countNear(kRed, {0, 0, kScreenWidth, 115}), 0) << "inside the upper half, centred";
  text.color.a = 0.0f;
  renderFrame();
  EXPECT_EQ(countNear(kRed), 0);
}

// A scrolling background: the picture's window moves by half its width.
TEST_F(UiPixels, AMovedUvRectangleScrollsTheSpriteAndARepeatingTextureWraps) {
  Picture halves(2, 1, 3);
  halves.setPixel(0, 0, {255, 0, 0, 255});
  halves.setPixel(1, 0, {0, 255, 0, 255});
  auto texture = std::make_shared<Texture>(std::move(halves));
  // A white tint leaves the texture's own colours unchanged.
  Image& back = image("background", glm::vec4(1));
  back.sprite = std::make_shared<Sprite>(Sprite::whole(texture));
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(40, 120), kRed));
  EXPECT_TRUE(colorNear(pixel(120, 120), kGreen));

  // The image now shows u from 0.5 to 1.5. At x 40 that is 0.75, the green half; at x 120 it is
  // 1.25, which clamping turns into 1, green again, and wrapping turns into 0.25, which is red.
  back.uvRect.x = 0.5f;
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(40, 120), kGreen));
  EXPECT_TRUE(colorNear(pixel(120, 120), kGreen)) << "a clamped texture repeats its edge";

  // The sprite shares this texture, which has already been drawn, so the new wrap mode must reach
  // the next frame without a new sprite.
  texture->wrap = Texture::Wrap::Repeat;
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(40, 120), kGreen));
  EXPECT_TRUE(colorNear(pixel(120, 120), kRed)) << "past the right edge the left one comes round";
}

TEST_F(UiPixels, AMeshInsideAWidgetIsLitAndDrawnOverIt) {
  addPlainLight({0, 0, 1});
  Image& button = image("button", kRed, nullptr, {0.25f, 0.25f}, {0.75f, 0.75f});
  SceneObject& part = button.object().createChild("part");
  // Smaller z is nearer to the canvas camera, so the part's centre lies in front of the button.
  part.transform().setLocalPosition({0, 0, -50});
  part.transform().setLocalScale(glm::vec3(200));
  const glm::vec4 grey{0.6f, 0.6f, 0.6f, 1};
  MeshRenderer& mesh = part.addComponent<MeshRenderer>(cube, std::make_shared<Material>(grey));
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(80, 120), grey))
      << "a 25-pixel cube in the middle of the button, facing the light";
  EXPECT_TRUE(colorNear(pixel(50, 120), kRed));
  // A see-through part blends over the widgets, which all draw before it.
  mesh.material().color.a = 0.5f;
  renderFrame();
  // Half of 0.6 grey over red: 0.3 + 0.5 gives 0.8 in red, and 0.3 in green and blue.
  EXPECT_TRUE(colorNear(pixel(80, 120), {0.8f, 0.3f, 0.3f, 1}, 4));
}

TEST_F(UiPixels, AMeshBelowAMaskIsClippedToTheMask) {
  addPlainLight({0, 0, 1});
  // A horizontal strip of part buttons, as the play screen has: the middle half of the screen
  // from x 40 to 120, y 90 to 150.
  Image& strip = image("Scroller", kRed, nullptr, {0.25f, 0.375f}, {0.75f, 0.625f});
  strip.object().addComponent<RectMask>();
  SceneObject& content = strip.object().createChild("Content");
  RectTransform::of(content).set({0, 0}, {1, 1}, glm::vec2(0.5f), {0, 0}, {0, 0});
  strip.object().addComponent<ScrollRect>().content = RectTransform::of(content);
  // Scrolled half out of the strip: it would cover x 0 to 80.
  Image& button = image("Part button", kGreen, &content, {-0.5f, 0}, {0.5f, 1});
  SceneObject& part = button.object().createChild("part");
  part.transform().setLocalPosition({0, 0, -50});
  part.transform().setLocalScale(glm::vec3(400));  // 50 pixels: from x 15 to 65
  const glm::vec4 grey{0.6f, 0.6f, 0.6f, 1};
  MeshRenderer& mesh = part.addComponent<MeshRenderer>(cube, std::make_shared<Material>(grey));
  renderFrame();
  // The clip rectangle is empty when no mask applies, so it must be present before it is read.
  ASSERT_TRUE(mesh.clipRect.has_value());
  EXPECT_EQ(*mesh.clipRect, (RectInt{40, 90, 80, 60}));
  EXPECT_TRUE(colorNear(pixel(50, 120), grey)) << "inside the strip";
  EXPECT_TRUE(colorNear(pixel(30, 120), kBackground)) << "left of the strip nothing of the part shows";
  EXPECT_TRUE(colorNear(pixel(70, 120), kGreen)) << "the button beside the part";
  EXPECT_TRUE(colorNear(pixel(100, 120), kRed)) << "the strip beside the button";

  // Switching the mask off must clear the rectangle set by the frame before, or the part would
  // stay cut.
  strip.object().getComponent<RectMask>()->setEnabled(false);
  renderFrame();
  EXPECT_FALSE(mesh.clipRect.has_value());
  EXPECT_TRUE(colorNear(pixel(30, 120), grey)) << "without the mask the whole part shows";
}

TEST_F(UiPixels, GameCamerasLeaveTheUiLayerToTheCanvas) {
  image("panel", kRed);
  SceneObject& hidden = canvasObject->createChild("hidden");
  // Hidden before the first frame, so the canvas has to give its layer to inactive children as
  // well.
  hidden.setActive(false);
  renderFrame();
  const Canvas& canvas = *canvasObject->getComponent<Canvas>();
  EXPECT_EQ(canvasObject->child(0)->layer, kUiLayer);
  EXPECT_EQ(hidden.layer, kUiLayer) << "hidden widgets too, before they show";
  EXPECT_EQ(canvas.camera()->cullingMask, layerBit(kUiLayer));

  // A game camera that looks straight at the canvas plane draws into a picture of its own.
  SceneObject& onlooker = engine.createObject("Onlooker");
  onlooker.transform().setPosition({80, 120, canvas.planeZ() - 300});
  onlooker.transform().lookAt({80, 120, canvas.planeZ()});
  Camera& look = onlooker.addComponent<Camera>();
  look.targetTexture = std::make_shared<RenderTarget>(8, 8);
  // Green stands for "no widget seen", as the panel is red and fills the canvas.
  look.backgroundColor = kGreen;
  const struct {
    std::uint32_t mask;
    glm::vec4 seen;
  } cases[] = {{0xffffffffu, kRed}, {kGameLayers, kGreen}};
  // The first mask proves that the camera really faces the panel; only then does green under the
  // second one mean that the layer was left out.
  for (const auto& c : cases) {
    look.cullingMask = c.mask;
    renderFrame();
    EXPECT_TRUE(colorNear(look.targetTexture->readPixels({4, 4, 1, 1}).pixel(0, 0), c.seen))
        << std::hex << c.mask;
  }
}

TEST_F(UiPixels, TheCanvasCameraDrawsNothingButTheUiLayer) {
  renderFrame();
  const Canvas& canvas = *canvasObject->getComponent<Canvas>();
  // A game object right in the canvas camera's view, in front of the plane.
  const glm::vec4 yellow{1, 1, 0, 1};
  MeshRenderer& stray =
      addCube({80, 120, canvas.planeZ() - 100}, std::make_shared<Material>(yellow, false), glm::vec3(60));
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(80, 120), kBackground));
  // The same cube in the same place now shows, so it was the layer and not its position that kept
  // it out before.
  stray.object().layer = kUiLayer;
  renderFrame();
  EXPECT_TRUE(colorNear(pixel(80, 120), yellow));
}

}  // namespace
}  // namespace bloc::test
