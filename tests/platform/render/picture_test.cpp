/*
 * Checks pictures in memory and on disk: encoding and decoding, pixel access for one to four
 * channels, refusal of bad input, and the texture coordinates of sprites. Pictures count rows from
 * the bottom, while the JPEG made here is written from the top, so the decoder's flip is tested as
 * well. Calls that can fail return a result that tests as false and carries an error text; the
 * tests assert success before they read the value, because a failed result has none.
 */
#include "platform/render/picture.h"

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include <filesystem>
#include <fstream>

#include "platform/render/sprite.h"
#include "support/temp_dir.h"

namespace bloc {
namespace {

// A picture whose every pixel differs from its neighbours, so a flip or a shift shows.
Picture gradient(int width, int height, int channels) {
  // Red rises by 20 a column and green by 30 a row. The casts to a byte would wrap from x = 13 or
  // y = 9 on, so keep the sizes below that.
  Picture picture(width, height, channels);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      picture.setPixel(x, y,
                       {static_cast<std::uint8_t>(x * 20), static_cast<std::uint8_t>(y * 30),
                        static_cast<std::uint8_t>(200 - x * 10), static_cast<std::uint8_t>(255 - y * 5)});
    }
  }
  return picture;
}

TEST(Picture, PngRoundTripsEveryChannelCount) {
  for (int channels = 1; channels <= 4; ++channels) {
    // Unequal sides would reveal swapped dimensions, and 7 pixels of 3 channels make rows of 21
    // bytes, which would reveal unwanted row padding.
    const Picture original = gradient(7, 5, channels);
    Result<std::vector<std::uint8_t>> png = original.encodePng();
    ASSERT_TRUE(png) << png.error();
    Result<Picture> decoded = Picture::decode(*png);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_EQ(decoded->width(), 7);
    EXPECT_EQ(decoded->height(), 5);
    EXPECT_EQ(decoded->channels(), channels);
    // PNG loses nothing, so the bytes must match exactly.
    EXPECT_EQ(decoded->bytes(), original.bytes()) << channels << " channels";
  }
}

// One and two channel pictures store the red value as grey and repeat it in r, g and b. With two
// channels the second stored value comes from the alpha given, not the green: {90, 1, 2, 40} reads
// back as {90, 90, 90, 40}. Without an alpha channel, alpha reads as 255.
TEST(Picture, PixelsReadAsRgbaWhateverTheChannels) {
  const struct {
    int channels;
    glm::u8vec4 stored;
    glm::u8vec4 read;
  } cases[] = {{1, {90, 1, 2, 3}, {90, 90, 90, 255}},
               {2, {90, 1, 2, 40}, {90, 90, 90, 40}},
               {3, {90, 1, 2, 40}, {90, 1, 2, 255}},
               {4, {90, 1, 2, 40}, {90, 1, 2, 40}}};
  for (const auto& c : cases) {
    Picture picture(3, 2, c.channels);
    picture.setPixel(2, 1, c.stored);
    EXPECT_EQ(picture.pixel(2, 1), c.read) << c.channels << " channels";
    // A new picture is all zero, so alpha reads 0 where it is stored and 255 where it is not.
    EXPECT_EQ(picture.pixel(0, 0), (glm::u8vec4(0, 0, 0, c.channels == 2 || c.channels == 4 ? 0 : 255)));
  }
}

TEST(Picture, JpegDecodesByContentWhateverTheFileIsCalled) {
  // A flat-coloured JPEG, top half orange and bottom half blue, to survive its compression.
  const int width = 16;
  const int height = 16;
  std::vector<std::uint8_t> topDown(width * height * 3);
  for (int row = 0; row < height; ++row) {
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = &topDown[(row * width + x) * 3];
      // Row 0 is the top here, because the stb writer takes the top row first.
      const bool top = row < height / 2;
      p[0] = top ? 250 : 20;
      p[1] = top ? 140 : 60;
      p[2] = top ? 20 : 230;
    }
  }
  std::vector<std::uint8_t> jpeg;
  // The writer hands over its output in pieces, so each call appends. The lambda captures nothing,
  // as it must to become a plain C function pointer; the vector travels through context instead.
  auto append = [](void* context, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(context);
    out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
  };
  ASSERT_TRUE(stbi_write_jpg_to_func(append, &jpeg, width, height, 3, topDown.data(), 95));

  test::TempDir dir;
  const auto file = dir / "photo.png";  // the name lies; the content decides
  // The temporary stream closes at the end of this statement, so the bytes are on disk before
  // load() reads them.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
  Result<Picture> picture = Picture::load(file);
  ASSERT_TRUE(picture) << picture.error();
  EXPECT_EQ(picture->width(), width);
  EXPECT_EQ(picture->height(), height);
  EXPECT_EQ(picture->channels(), 3);
  // Bottom row first: row 0 is the bottom of the picture, which is blue.
  const glm::u8vec4 bottom = picture->pixel(8, 2);
  // Row 13 from the bottom is row 2 from the top, inside the orange half. Both samples keep clear
  // of the seam between the colours, and the tolerance of 12 takes up the compression loss.
  const glm::u8vec4 top = picture->pixel(8, 13);
  EXPECT_NEAR(bottom.r, 20, 12);
  EXPECT_NEAR(bottom.b, 230, 12);
  EXPECT_NEAR(top.r, 250, 12);
  EXPECT_NEAR(top.g, 140, 12);
}

TEST(Picture, BadFilesAreRefusedWithAReason) {
  std::vector<std::uint8_t> png = *gradient(4, 4, 3).encodePng();
  // Half the file still has the PNG signature, so it is recognised and fails later, in decoding,
  // with a different message from the unknown formats.
  std::vector<std::uint8_t> truncated(png.begin(), png.begin() + static_cast<std::ptrdiff_t>(png.size() / 2));
  const std::vector<std::uint8_t> gif = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0};
  const struct {
    const char* what;
    std::vector<std::uint8_t> bytes;
    const char* message;
  } cases[] = {{"empty", {}, "Not a PNG or JPEG picture"},
               {"another format", gif, "Not a PNG or JPEG picture"},
               {"a truncated PNG", truncated, "Cannot decode the PNG picture"},
               {"a bare JPEG header", {0xff, 0xd8, 0xff, 0xe0, 0, 16}, "Cannot decode the JPEG picture"}};
  for (const auto& c : cases) {
    Result<Picture> picture = Picture::decode(c.bytes);
    ASSERT_FALSE(picture) << c.what;
    // Looks for the message within the error, so that further detail around it does not fail the
    // test.
    EXPECT_NE(picture.error().find(c.message), std::string::npos) << c.what << ": " << picture.error();
  }
  EXPECT_FALSE(Picture::load("/nonexistent/picture.png"));
  EXPECT_FALSE(Picture().encodePng());
  // 2 x 2 x 3 needs 12 bytes, so 11 are refused. In the next line the 20 bytes fit the size, and
  // only the channel count of 5 is wrong.
  EXPECT_FALSE(Picture::fromBytes(2, 2, 3, std::vector<std::uint8_t>(11)));
  EXPECT_FALSE(Picture::fromBytes(2, 2, 5, std::vector<std::uint8_t>(20)));
}

TEST(Picture, AFailedSaveKeepsTheFileThatWasThere) {
  test::TempDir dir;
  const auto file = dir / "keep.png";
  ASSERT_TRUE(gradient(3, 3, 3).savePng(file));
  const auto before = std::filesystem::file_size(file);
  // An empty picture cannot be encoded, and that failure must neither truncate nor replace the
  // file already there.
  EXPECT_FALSE(Picture().savePng(file));
  EXPECT_EQ(std::filesystem::file_size(file), before);
  Result<Picture> kept = Picture::load(file);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->bytes(), gradient(3, 3, 3).bytes());
  EXPECT_FALSE(gradient(3, 3, 3).savePng(dir / "no-such-folder" / "x.png"));
}

TEST(Sprite, TextureCoordinatesOfItsRectangle) {
  auto texture = std::make_shared<Texture>(Picture(200, 100, 4));
  Sprite whole = Sprite::whole(texture);
  EXPECT_EQ(whole.size(), glm::vec2(200, 100));
  EXPECT_EQ(whole.uvMin(), glm::vec2(0, 0));
  EXPECT_EQ(whole.uvMax(), glm::vec2(1, 1));
  // The rectangle is x, y, width, height in pixels: 50 / 200 and 25 / 100 give the low corner
  // 0.25, and 150 / 200 and 75 / 100 the high corner 0.75.
  Sprite part{texture, {50, 25, 100, 50}, {0, 1}};
  EXPECT_EQ(part.uvMin(), glm::vec2(0.25f, 0.25f));
  EXPECT_EQ(part.uvMax(), glm::vec2(0.75f, 0.75f));
}

}  // namespace
}  // namespace bloc
