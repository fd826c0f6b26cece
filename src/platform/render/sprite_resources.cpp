#include "platform/render/sprite_resources.h"

#include "platform/core/log.h"
#include "platform/io/resources.h"
#include "platform/render/picture.h"
#include "platform/render/sprite.h"

namespace bloc {

void registerSpriteResources() {
  Resources::setLoader<Sprite>([](const std::filesystem::path& file) -> std::shared_ptr<Sprite> {
    Result<Picture> picture = Picture::load(file);
    if (!picture) {
      Log::error("Resources: " + file.string() + " is not a picture: " + picture.error());
      return nullptr;
    }
    return std::make_shared<Sprite>(Sprite::whole(std::make_shared<Texture>(std::move(*picture))));
  });
}

}  // namespace bloc
