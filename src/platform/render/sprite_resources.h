#pragma once
// Pictures packed into the app load as sprites: Resources::load<Sprite>("Images/0/7") gives the
// whole picture of Images/0/7.png, pivot in the middle, or nothing when it is missing or broken.

namespace bloc {

void registerSpriteResources();

}  // namespace bloc
