/*
 * Checks the triangles that images and text hand over for drawing: their area, bounds, winding,
 * texture coordinates and colours. The tests set fields on a widget's graphic and ask for its mesh
 * anew, without drawing a frame. Most positions are turned into fractions of the 400 x 200
 * rectangle, so expected values do not depend on its size. Colours pass through several owners,
 * and a gradient hands its colours to the image only when applied.
 */
#include <algorithm>
#include <limits>

#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/font.h"
#include "platform/ui/gradient.h"
#include "platform/ui/text.h"
#include "ui_fixture.h"

namespace bloc {
namespace {

using Method = Image::FillMethod;
using Origin = Image::FillOrigin;

// The image is 400 x 200 around its centre; shapes are given in fractions of it.
class UiImageMesh : public test::UiTest {
 protected:
  UiImageMesh() : image(*widget("bar", {0, 0}, {400, 200}).getComponent<Image>()) {}

  // Maps the lower-left corner (-200, -100) to (0, 0), the centre to (0.5, 0.5) and the
  // upper-right corner (200, 100) to (1, 1).
  static glm::vec2 fraction(glm::vec2 local) { return (local + glm::vec2(200, 100)) / glm::vec2(400, 200); }

  Image& image;
};

// The cross product of two edges is negative for a clockwise turn with y up: corners (0, 0), (0,
// 1), (1, 0) give 0 * 0 - 1 * 1 = -1. Zero is let through, so triangles without area pass.
void expectClockwise(const UiMesh& mesh) {
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const glm::vec2 a = mesh.vertices[mesh.indices[i]].position;
    const glm::vec2 ab = mesh.vertices[mesh.indices[i + 1]].position - a;
    const glm::vec2 ac = mesh.vertices[mesh.indices[i + 2]].position - a;
    EXPECT_LE(ab.x * ac.y - ab.y * ac.x, 0.0f) << "triangle " << i / 3 << " winds clockwise as the camera sees it";
  }
}

TEST_F(UiImageMesh, FillsCoverTheirShareOfTheRectangleOnTheirSide) {
  struct Case {
    const char* what;
    Method method;
    Origin origin;
    bool clockwise;
    float amount;
    float covered;        // share of the image's area
    glm::vec2 low, high;  // the covered part's bounds, in fractions of the image
  };
  // Radial angles are measured in the rectangle scaled to a square, not in its real proportions.
  // An eighth from the right is 45 degrees and ends exactly in the corner (1, 0), although that
  // corner of a 400 x 200 rectangle lies only about 27 degrees below the horizontal. The triangle
  // then covers 0.5 * 0.5 * 0.5 = 0.125 of the area.
  const Case cases[] = {
      {"radial quarter from the bottom, clockwise", Method::Radial360, Origin::Bottom, true, 0.25f, 0.25f, {0, 0},
       {0.5f, 0.5f}},
      {"radial quarter from the bottom, the other way", Method::Radial360, Origin::Bottom, false, 0.25f, 0.25f,
       {0.5f, 0}, {1, 0.5f}},
      {"radial quarter from the top", Method::Radial360, Origin::Top, true, 0.25f, 0.25f, {0.5f, 0.5f}, {1, 1}},
      {"radial half from the left", Method::Radial360, Origin::Left, true, 0.5f, 0.5f, {0, 0.5f}, {1, 1}},
      {"radial eighth from the right", Method::Radial360, Origin::Right, true, 0.125f, 0.125f, {0.5f, 0}, {1, 0.5f}},
      // 216 degrees from the bottom: the left half and a triangle up to 54 degrees above the
      // right, where x = 0.5 + 0.5 cot 54.
      {"radial by angle", Method::Radial360, Origin::Bottom, true, 0.6f, 0.5f + 0.125f * 0.726543f, {0, 0},
       {0.5f + 0.5f * 0.726543f, 1}},
      {"radial all of it", Method::Radial360, Origin::Bottom, true, 1.0f, 1.0f, {0, 0}, {1, 1}},
      {"horizontal from the left", Method::Horizontal, Origin::Bottom, true, 0.3f, 0.3f, {0, 0}, {0.3f, 1}},
      {"horizontal from the right", Method::Horizontal, Origin::Right, true, 0.3f, 0.3f, {0.7f, 0}, {1, 1}},
      {"vertical from the bottom", Method::Vertical, Origin::Bottom, true, 0.5f, 0.5f, {0, 0}, {1, 0.5f}},
      {"vertical from the top", Method::Vertical, Origin::Top, true, 0.2f, 0.2f, {0, 0.8f}, {1, 1}},
      {"more than full is full", Method::Vertical, Origin::Bottom, true, 1.5f, 1.0f, {0, 0}, {1, 1}},
  };
  image.type = Image::Type::Filled;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    image.fillMethod = c.method;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    const UiMesh mesh = image.mesh();
    // The area alone would not tell which side is filled, and the bounds alone would miss holes or
    // overlaps, so both are checked.
    EXPECT_NEAR(mesh.area(), c.covered * 400 * 200, 1.0f);
    // Starting from the opposite extremes lets the first vertex set both bounds. An empty mesh
    // would leave them there and fail the checks.
    glm::vec2 low(std::numeric_limits<float>::max());
    glm::vec2 high(std::numeric_limits<float>::lowest());
    for (const UiVertex& v : mesh.vertices) {
      low = glm::min(low, fraction(v.position));
      high = glm::max(high, fraction(v.position));
    }
    EXPECT_NEAR(low.x, c.low.x, 1e-5f);
    EXPECT_NEAR(low.y, c.low.y, 1e-5f);
    EXPECT_NEAR(high.x, c.high.x, 1e-5f);
    EXPECT_NEAR(high.y, c.high.y, 1e-5f);
    expectClockwise(mesh);
  }

  // An amount of zero gives no triangles at all, rather than ones without area.
  image.fillAmount = 0.0f;
  EXPECT_TRUE(image.mesh().empty());
  image.type = Image::Type::Simple;
  EXPECT_NEAR(image.mesh().area(), 400 * 200, 1e-3f) << "a simple image ignores its fill";
}

TEST_F(UiImageMesh, TextureCoordinatesFollowTheSpriteAndTheFill) {
  auto texture = std::make_shared<Texture>(Picture(8, 4, 4));
  // The sprite takes columns 4 to 8 of a texture 8 wide, so u runs from 0.5 to 1 while v spans the
  // full height.
  image.sprite = std::make_shared<Sprite>(Sprite{texture, {4, 0, 4, 4}});
  image.type = Image::Type::Filled;
  image.fillMethod = Method::Horizontal;
  image.fillAmount = 0.5f;
  for (const UiVertex& v : image.mesh().vertices) {
    const glm::vec2 f = fraction(v.position);
    // A half fill cuts the sprite instead of squeezing it: its right edge lies at fraction 0.5,
    // where u is 0.5 + 0.5 * 0.5 = 0.75.
    EXPECT_NEAR(v.uv.x, 0.5f + f.x * 0.5f, 1e-6f) << "the sprite is the right half of the texture";
    EXPECT_NEAR(v.uv.y, f.y, 1e-6f);
    EXPECT_LE(v.uv.x, 0.75f + 1e-6f);
  }
}

TEST_F(UiImageMesh, ColoursCombineImageTintGroupsAndGradientCorners) {
  image.color = {1, 0.5f, 1, 0.8f};
  image.setTint({0.5f, 1, 1, 1});
  canvasObject->addComponent<CanvasGroup>().alpha = 0.5f;
  auto& gradient = image.object().addComponent<Gradient>();
  // Four colours go round the corners from the lower left: lower left, upper left, upper right,
  // lower right.
  gradient.colors = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}, {1, 1, 1, 0.5f}};
  gradient.apply();

  // Image colour times tint gives (0.5, 0.5, 1, 0.8), and the group on the canvas above halves the
  // alpha to 0.4. The gradient is not part of this colour; it is multiplied in at each vertex.
  const glm::vec4 base(0.5f, 0.5f, 1, 0.4f);
  EXPECT_EQ(image.drawColor(), base);
  struct Corner {
    glm::vec2 at;
    glm::vec4 colour;
  };
  const UiMesh mesh = image.mesh();
  for (const Corner c : {Corner{{0, 0}, {1, 0, 0, 1}}, Corner{{0, 1}, {0, 1, 0, 1}}, Corner{{1, 1}, {0, 0, 1, 1}},
                         Corner{{1, 0}, {1, 1, 1, 0.5f}}}) {
    // Comparing exactly works because the corners at -200, 200, -100 and 100 map to 0 and 1
    // without rounding.
    const auto v = std::find_if(mesh.vertices.begin(), mesh.vertices.end(),
                                [&](const UiVertex& v) { return fraction(v.position) == c.at; });
    ASSERT_NE(v, mesh.vertices.end());
    EXPECT_EQ(v->color, base * c.colour);
  }

  // Changed colours show once re-applied; two colours are top and bottom.
  gradient.colors = {{1, 1, 0, 1}, {0, 0, 0, 1}};
  // Corner 1, the upper left, is still the green of the first apply.
  EXPECT_EQ(image.cornerColors()->at(1), glm::vec4(0, 1, 0, 1));
  gradient.apply();
  EXPECT_EQ(image.cornerColors(), (Image::CornerColors{{{0, 0, 0, 1}, {1, 1, 0, 1}, {1, 1, 0, 1}, {0, 0, 0, 1}}}));
  // Disabling takes effect at once, with no further apply.
  gradient.setEnabled(false);
  EXPECT_FALSE(image.cornerColors().has_value());
}

TEST_F(UiImageMesh, TextSitsInItsRectangleByItsAlignment) {
  SceneObject& label = widget("label", {0, 0}, {400, 200});
  // The widget comes with an Image, which is removed so that the text is the object's only
  // graphic.
  engine.destroyNow(*label.getComponent<Image>());
  Text& text = label.addComponent<Text>();
  text.text = "Play";
  const glm::vec2 one = text.preferredSize();
  ASSERT_GT(one.x, 0.0f) << "the game's font is installed";
  EXPECT_NEAR(one.y, Font::standard()->lineHeight(40) + 2, 1.0f) << "one line and a pixel of room";

  struct Case {
    TextAnchor alignment;
    glm::vec2 share;  // where the text's box sits in the free room: 0 left or bottom, 1 right or top
  };
  for (const Case c : {Case{TextAnchor::UpperLeft, {0, 1}}, Case{TextAnchor::MiddleCenter, {0.5f, 0.5f}},
                       Case{TextAnchor::LowerRight, {1, 0}}, Case{TextAnchor::MiddleRight, {1, 0.5f}}}) {
    SCOPED_TRACE(static_cast<int>(c.alignment));
    text.alignment = c.alignment;
    const UiMesh mesh = text.mesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    const glm::vec2 low = mesh.vertices[0].position;
    const glm::vec2 high = mesh.vertices[2].position;
    EXPECT_NEAR(high.x - low.x, one.x, 1e-3f);
    // The room is what the text leaves free in the rectangle. For MiddleRight the box starts at
    // -200 + room.x and so ends at 200, while half the vertical room on either side centres it.
    const glm::vec2 room = glm::vec2(400, 200) - one;
    EXPECT_NEAR(low.x, -200 + room.x * c.share.x, 1e-3f);
    EXPECT_NEAR(low.y, -100 + room.y * c.share.y, 1e-3f);
  }

  text.text = "Play\nagain";
  // The 2 extra pixels are added once for the whole text, not for each line.
  EXPECT_NEAR(text.preferredSize().y, 2 * Font::standard()->lineHeight(40) + 2, 1.0f);
  text.text.clear();
  EXPECT_TRUE(text.mesh().empty());
}

}  // namespace
}  // namespace bloc
