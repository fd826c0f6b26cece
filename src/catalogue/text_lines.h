#pragma once
// Breaks a message into lines for a widget that draws one line per "\n": between words where
// it can, a word longer than a line across lines. A name from a file can be anything.

#include <cstddef>
#include <limits>
#include <string>

namespace bloc {

// Lines of at most `width` characters (code points, so UTF-8 is never cut inside one). With
// `maxLines`, the text that would not fit is left out and the last line ends with "...".
std::string breakLines(const std::string& text, std::size_t width,
                       std::size_t maxLines = std::numeric_limits<std::size_t>::max());

// A folder's path in lines of at most `width` characters, broken after a "/" where it can, so
// each line ends where a folder's name does; a name longer than a line is cut across lines.
std::string breakPath(const std::string& path, std::size_t width);

}  // namespace bloc
