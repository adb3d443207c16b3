#pragma once
// What the player must see, at each window shape the game supports (16:9, 16:10, 4:3, 21:9) in
// both hands' layouts: the level's best slot wholly on screen on the frame the player commits
// (`commitFrame`, the solution's last turn); no hint, Ready button or slot arrow under an
// on-screen control or over a slot (the hints and Ready on the ready screen, the arrow on every
// frame of the solution it shows); and every slot square to the lot's lines, its angle a
// multiple of kSlotAngleStep degrees. One line per problem.
#include <string>
#include <vector>

#include "app/runners/runtime.hpp"

constexpr float kSlotAngleStep = 0.5f;

std::vector<std::string> screenRuleProblems(const std::string& level, const std::string& label,
                                            const std::string& text, long commitFrame,
                                            const RuntimeOptions& runtime);
