#pragma once
// The posters of the maker's other apps, one per app index: "ads/0" to "ads/35".

#include <filesystem>

#include "platform/core/result.h"

namespace bloc::art {

constexpr int kPosterCount = 36;

Status drawPosters(const std::filesystem::path& folder);

}  // namespace bloc::art
