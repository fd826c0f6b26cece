/*
 * Keeps one size for the whole process, built on first use, so even static initialisers can read
 * it.
 */
#include "platform/input/screen.h"

namespace bloc {
namespace {

struct Size {
  int width = 1080;
  int height = 1920;
};

Size& size() {
  static Size s;
  return s;
}

}  // namespace

int Screen::width() { return size().width; }
int Screen::height() { return size().height; }

void Screen::setSize(int width, int height) { size() = {width, height}; }

}  // namespace bloc
