#pragma once
// The layers the engine itself gives meaning to. Objects are in layer 0 unless told otherwise;
// a camera draws the layers whose bits are set in its culling mask.
//
// Everything below a Canvas is in the UI layer, drawn by the canvas's own camera, which sees
// that layer only. Camera::cullingMask still defaults to every layer, so a game camera made
// by a scene sets its mask to kGameLayers to leave the UI to the canvases.

#include <cstdint>

namespace bloc {

constexpr std::int32_t kUiLayer = 5;

constexpr std::uint32_t layerBit(std::int32_t layer) { return 1u << layer; }

constexpr std::uint32_t kGameLayers = ~layerBit(kUiLayer);

}  // namespace bloc
