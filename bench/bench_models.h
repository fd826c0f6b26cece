#pragma once
// Models that the benchmarks make for themselves, so that they run on a fresh clone: a dome
// standing in for a large .vox model when none is beside the checkout, and a plate whose
// first group is one large layer of parts.

#include "authoring/vox_file.h"

namespace bloc::bench_models {

// A solid dome of `radius` voxels in horizontal colour bands; its visible voxels, one part each,
// number about 2 pi radius^2 plus the floor.
VoxFile dome(int radius);
// A `side` x `side` plate of one voxel layer in a chequer of two colours, with a small block on it.
VoxFile plate(int side);

}  // namespace bloc::bench_models
