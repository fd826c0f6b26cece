#pragma once
// GLES 3.0 for the renderer's own files; public headers never include this.

#include <GLES3/gl3.h>

#include "platform/window/internal/gl_context.h"
