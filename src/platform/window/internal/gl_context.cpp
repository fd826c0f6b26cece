/*
 * `live` drops to 0 at the end while `made` keeps climbing, so a dead context's number cannot
 * match a later one.
 */
#include "platform/window/internal/gl_context.h"

namespace bloc::gl {
namespace {

std::uint64_t live = 0;
std::uint64_t made = 0;

}  // namespace

std::uint64_t liveContext() { return live; }

std::uint64_t beginContext() { return live = ++made; }

void endContext() { live = 0; }

}  // namespace bloc::gl
