#pragma once
// Text from outside (a script, a stored address, a key) shown in a message: control bytes and
// DEL are written as \xNN, so they can neither move the terminal's cursor nor fake a line.
#include <string>
#include <string_view>

// Line feeds and tabs stay as they are only when `keepLineBreaks` is set (a message of several
// lines of the game's own).
std::string printable(std::string_view text, bool keepLineBreaks = false);
