#pragma once
// A model of the player's own, stood as the shipped models stand in the play scene: turned to
// show the play camera its front and left side, leaning toward the camera so that the camera,
// level with it, looks down onto its floors and roofs, and about as large in world units as a
// shipped model, since the play camera pans a fixed distance and a drop lands within a fixed
// distance of its place.

#include "authoring/authoring_scene.h"
#include "platform/render/box_collider.h"

namespace bloc {

// Parts turn about the vertical axis by this many degrees; the model root leans by kPlayTilt
// about the camera's sideways axis, so walls still stand upright on screen.
inline constexpr float kPlayYaw = -30.0f;
inline constexpr float kPlayTilt = -22.0f;
// The model's largest half extent, in world units, as the shipped models' frames measure.
inline constexpr float kPlayHalfSize = 1.0f;
// How far from its centre the farthest corner of the largest part may reach: inside the one
// world unit a drop lands within, with room for perspective.
inline constexpr float kPlaySnapReach = 0.8f;

// How far in front of the play camera a model's centre stands so that the model, of this half
// size when upright and leaning by kPlayTilt, fits between the play screen's bars.
float playDistance(glm::vec3 halfSize);

// `model` holds unturned parts of shapes that fill `shapeBox` (as the .vox import makes them)
// under an unturned root of unit scale. Moves its parts and root as above, with the model's
// centre on the root and the root far enough in front of the play camera for the model to fit
// between the play screen's bars.
void poseForPlay(AuthoringModel& model, const Bounds& shapeBox);

}  // namespace bloc
