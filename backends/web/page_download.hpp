#pragma once
// Hands a file of the page's file system to the player as a browser download (the F12
// screenshot).
#include <filesystem>

void offerDownload(const std::filesystem::path& file);
