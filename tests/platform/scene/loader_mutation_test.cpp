// A seeded mutation driver over the shipped scenes and solution scripts: each is damaged in a
// fixed number of ways (bytes flipped, cut, repeated, numbers and brackets put in) and handed to
// the same harness as the fuzz targets. Under the sanitizers this is where a loader fault shows;
// the cases are the same on every run, so a failure names a case that can be run again.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/fuzz_harness.hpp"

namespace fs = std::filesystem;

namespace {

constexpr int kCasesPerFile = 12;

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::vector<fs::path> filesIn(const fs::path& dir, const std::string& extension) {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir))
    if (entry.path().extension() == extension) files.push_back(entry.path());
  std::sort(files.begin(), files.end());
  return files;
}

// Pieces that have broken loaders: extreme and non-finite numbers, deep brackets, bytes that
// are not UTF-8, comment keys, huge counts.
const char* const kPieces[] = {
    "1e39",
    "-1e39",
    "1e400",
    "NaN",
    "2147483648",
    "-2147483649",
    "0",
    "-0",
    "[[[[[[[[",
    "]]]]",
    "{\"//\": [[[[[[]]]]]]}",
    "\"\xff\xfe\"",
    "null",
    "true",
    "\"\"",
    "2147483647",
    "inf",
    "\n1 timescale 1e30\n",
    "\n1 key Up down\n",
    "\n2 call /world:GameObject.SetActive [[[[1]]]]\n",
};

std::string mutate(std::string text, std::mt19937& random) {
  auto pick = [&](std::size_t n) {
    return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const int edits = 1 + static_cast<int>(pick(4));
  for (int e = 0; e < edits; ++e) {
    const std::size_t at = pick(text.size() + 1);
    switch (pick(5)) {
      case 0:  // flip a byte
        if (at < text.size()) text[at] = static_cast<char>(text[at] ^ (1 << pick(8)));
        break;
      case 1:  // cut a piece
        text.erase(at, pick(64));
        break;
      case 2:  // repeat a piece
        text.insert(at, text.substr(at, pick(256)));
        break;
      case 3:  // put in a known troublemaker
        text.insert(at, kPieces[pick(std::size(kPieces))]);
        break;
      default: {  // replace the next number with a troublemaker
        const std::size_t digit = text.find_first_of("0123456789", at);
        if (digit == std::string::npos) break;
        const std::size_t end = text.find_first_not_of("0123456789.e-", digit);
        text.replace(digit, end == std::string::npos ? 1 : end - digit,
                     kPieces[pick(std::size(kPieces))]);
      }
    }
  }
  return text;
}

// Returns how many damaged files were still taken (and played).
template <class Harness>
int mutateEach(const std::vector<fs::path>& files, unsigned seedBase, Harness harness) {
  EXPECT_FALSE(files.empty());
  int taken = 0;
  for (std::size_t f = 0; f < files.size(); ++f) {
    const std::string original = readFile(files[f]);
    for (int c = 0; c < kCasesPerFile; ++c) {
      const unsigned seed = seedBase + static_cast<unsigned>(f * 1000 + c);
      SCOPED_TRACE(files[f].filename().string() + " case seed " + std::to_string(seed));
      std::mt19937 random(seed);
      if (harness(mutate(original, random))) ++taken;
    }
  }
  return taken;
}

// Some damage leaves a file that still loads: those cases reach the build and the frames, not
// only the checks.
TEST(LoaderMutations, DamagedShippedScenesAreRefusedOrPlayedNeverACrash) {
  const int taken = mutateEach(filesIn(fs::path(PARKING_ASSET_DIR) / "scenes", ".json"), 1,
                               [](const std::string& text) { return loadSceneInput(text); });
  EXPECT_GT(taken, 0);
}

// The files once refused for a fault (nesting too deep, numbers past every range) seed the
// damage too: their mutations sit right at the limits the shipped scenes never come near.
TEST(LoaderMutations, DamagedRefusedFilesAreRefusedOrPlayedNeverACrash) {
  mutateEach(filesIn(fs::path(PARKING_TEST_DATA_DIR) / "refused", ".json"), 3,
             [](const std::string& text) { return loadSceneInput(text); });
}

TEST(LoaderMutations, DamagedSolutionScriptsAreRefusedOrPlayedNeverACrash) {
  const int taken = mutateEach(filesIn(fs::path(PARKING_ASSET_DIR) / "solutions", ".txt"), 7,
                               [](const std::string& text) { return playScriptInput(text); });
  EXPECT_GT(taken, 0);
}

}  // namespace
