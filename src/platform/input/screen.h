#pragma once
// The size of the drawing surface in pixels, as the app last reported it through Input. Until
// then it is the portrait reference resolution, so layout code never divides by zero.

namespace bloc {

class Screen {
 public:
  static int width();
  static int height();

 private:
  friend class Input;
  static void setSize(int width, int height);
};

}  // namespace bloc
