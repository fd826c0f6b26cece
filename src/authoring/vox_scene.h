#pragma once
// The scene walk behind both the reader's check of a file and placeModels.

#include <vector>

#include "authoring/vox_file.h"
#include "platform/core/result.h"

namespace bloc::vox_detail {

// Appends the scene's placements to `out`; on the first problem stops and says what it is, with
// `out` holding the placements found before it.
Status walkScene(const VoxFile& file, std::vector<ModelPlacement>& out);

}  // namespace bloc::vox_detail
