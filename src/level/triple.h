#pragma once
// The text forms of numbers in a level file: triples "x,y,z", frame boundaries
// "x,y,z|x,y,z|x,y,z|x,y,z" and palette colours "r,g,b".
//
// Writers print four decimals; readers take any ordinary decimal notation, a leading "+" and
// spaces around an item, since level files are edited by hand. Conversions do not depend on
// the locale.

#include <array>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace bloc {

// The first three ","-separated items as numbers; later items are ignored. Nothing when there
// are fewer than three items or one of them is not a number a float can hold (nan, inf, 1e50).
std::optional<glm::vec3> parseTriple(std::string_view text);

// The same answer as parseTriple(text).has_value(), several times faster on what writers
// print: a level holds thousands of triples that its reader checks without needing the values.
bool isTriple(std::string_view text);

// "1.0000,-0.5000,12.2500": fixed-point, four decimals, never "-0.0000".
std::string formatTriple(glm::vec3 v);

// Four triples joined by "|": [0] right-most, [1] left-most, [2] top-most, [3] bottom-most
// extreme of the model on screen.
std::optional<std::array<glm::vec3, 4>> parseBoundaries(std::string_view text);
std::string formatBoundaries(const std::array<glm::vec3, 4>& points);

// A palette colour: a triple with every component from 0 to 1. Palette colours are opaque,
// so alpha is always 1.
std::optional<glm::vec4> parseColour(std::string_view text);
// Components are clamped to 0..1 so that what is written can be read back; alpha is dropped.
std::string formatColour(glm::vec3 rgb);
std::string formatColour(glm::vec4 rgba);

}  // namespace bloc
