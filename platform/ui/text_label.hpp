#pragma once
// A UI text label. Pointers pass through it unless raycastTarget is set.
#include <string>

#include "platform/ui/graphic.hpp"

class TextLabel : public Graphic {
 public:
  enum class TextAlign { Left, Center, Right };

  TextLabel() { raycastTarget = false; }

  std::string text;
  int fontSize = 32;
  TextAlign align = TextAlign::Center;

  void setText(const std::string& value) { text = value; }
};
