#pragma once
// How the play scene looks at a model, shared with the authoring scene: the frame points that
// the authoring tool measures on its screen only crop the finished-model picture correctly when
// both scenes see the model through the same camera.
//
// The camera rests at the world origin looking along +z (the play camera pans only in the
// plane z = 0, pitched down a little so the model sits between the play screen's bars), so a
// model stands in front of it at a positive z.

#include <glm/vec3.hpp>

namespace bloc::play_view {

inline constexpr glm::vec3 kCameraPosition{0.0f, 0.0f, 0.0f};
inline constexpr glm::vec3 kCameraEulerAngles{0.0f, 0.0f, 0.0f};
// The play camera's own pitch, which the frame markers, measured level, need not know of.
inline constexpr float kPlayCameraPitch = 3.0f;
inline constexpr float kFieldOfView = 72.0f;  // vertical, degrees
inline constexpr float kNearClipPlane = 0.3f;
inline constexpr float kFarClipPlane = 1000.0f;

// The portrait reference resolution the screen points are measured on.
inline constexpr int kScreenWidth = 1080;
inline constexpr int kScreenHeight = 1920;

}  // namespace bloc::play_view
