#pragma once
// The win panel's words: the level's time with its unit ("12.6 s") and the stars earned ("2 of
// 3 stars"), with a word on where more stars come from when the rating is short of three. The
// win calls show() after the time is measured and the stars are known.
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

class ComponentRegistry;
class TextLabel;
class levelProgressBehaviour;
class statsBehaviour;

class winSummaryBehaviour : public Component {
 public:
  Ref<statsBehaviour> stats;
  Ref<levelProgressBehaviour> progress;
  Ref<TextLabel> timeText;
  Ref<TextLabel> starsText;

  void show();
};

void register_win_summary(ComponentRegistry& registry);
