/*
 * Installs the sprite loader, which reads a shipped file, decodes it and wraps the picture in a
 * sprite.
 */
#include "platform/render/sprite_resources.h"

#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "platform/io/shipped_files.h"
#include "platform/render/picture.h"
#include "platform/render/sprite.h"

namespace bloc {

void registerSpriteResources() {
  // Either failure is logged with its reason and gives null.
  Resources::setLoader<Sprite>([](const std::string& file) -> std::shared_ptr<Sprite> {
    Result<std::vector<std::uint8_t>> bytes = ShippedFiles::read(file);
    if (!bytes) {
      Log::error("Resources: " + bytes.error());
      return nullptr;
    }
    Result<Picture> picture = Picture::decode(*bytes);
    if (!picture) {
      Log::error("Resources: " + file + " is not a picture: " + picture.error());
      return nullptr;
    }
    // Nothing touches the GPU here; the texture is uploaded when first bound.
    return std::make_shared<Sprite>(Sprite::whole(std::make_shared<Texture>(std::move(*picture))));
  });
}

}  // namespace bloc
