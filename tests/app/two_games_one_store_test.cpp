// Two real game processes winning the same level on one store file at the same moment: however
// their writes meet (one waiting for the other's lock, a retry landing late, a store both are
// creating), the better time is the one kept, with its stars, the opened level and a ghost track
// of that same time.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <variant>

#include <sys/wait.h>

#include "backends/sqlite/sqlite_preference_backend.hpp"
#include "game/assists/ghost_track.hpp"
#include "tests/support/store_scene.hpp"

namespace {

namespace fs = std::filesystem;

// The level_1 solution with everything from its throttle on put off by `delay` frames: a win
// `delay` / 64 s slower.
std::string solutionDelayedBy(int delay) {
  std::ifstream in(fs::path(PARKING_ASSET_DIR) / "solutions" / "level_1.txt");
  std::ostringstream out;
  for (std::string line; std::getline(in, line);) {
    int frame = 0;
    std::size_t used = 0;
    if (line.empty() || line[0] == '#' || (frame = std::stoi(line, &used)) < 100) {
      out << line << '\n';
      continue;
    }
    out << frame + delay << line.substr(used) << '\n';
  }
  return out.str();
}

struct Game {
  FILE* pipe = nullptr;
  fs::path errors;
};

// Starts a headless game winning level_1 with `script`; it runs while the caller starts others.
Game start(const fs::path& dir, const std::string& name, const fs::path& store,
           const std::string& script) {
  const fs::path scriptFile = dir / (name + ".txt");
  std::ofstream(scriptFile) << script;
  Game game{nullptr, dir / (name + ".err")};
  const std::string command = std::string(PARKING_BINARY) +
                              " --headless --no-ads --scene level_1 --dt 0.015625 --frames 800" +
                              " --store " + store.string() + " --input " + scriptFile.string() +
                              " >/dev/null 2>" + game.errors.string();
  game.pipe = popen(command.c_str(), "r");
  return game;
}

// Waits for the game; its error output, or a line saying how it ended when that was not well.
std::string finish(Game& game) {
  const int status = game.pipe ? pclose(game.pipe) : -1;
  std::ifstream in(game.errors);
  std::ostringstream text;
  text << in.rdbuf();
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) text << "exit status " << status << "\n";
  return text.str();
}

float storedTime(const fs::path& store) {
  auto value = storedIn(store, "level_1_time");
  return value && std::holds_alternative<float>(*value) ? std::get<float>(*value) : 0.0f;
}

TEST(TwoGamesOneStore, TheBetterTimeLandsEveryRoundOnAnExistingAndOnAFreshStore) {
  TempFolder dir;
  const std::string fast = solutionDelayedBy(0), slow = solutionDelayedBy(40),
                    slower = solutionDelayedBy(100);
  // Each script's time, alone on a store of its own.
  float fastTime = 0.0f, slowTime = 0.0f;
  for (auto [script, time] : {std::pair{&fast, &fastTime}, std::pair{&slow, &slowTime}}) {
    const fs::path store = dir.path() / ("alone" + std::to_string(script == &fast) + ".sqlite");
    Game game = start(dir.path(), "alone", store, *script);
    ASSERT_EQ(finish(game), "");
    *time = storedTime(store);
  }
  ASSERT_GT(fastTime, 0.0f);
  ASSERT_LT(fastTime, slowTime);

  constexpr int kRounds = 25;
  for (const bool existing : {true, false}) {
    for (int round = 0; round < kRounds; ++round) {
      SCOPED_TRACE(std::string(existing ? "existing" : "fresh") + " store, round " +
                   std::to_string(round));
      const fs::path store = dir.path() / ("round" + std::to_string(round) +
                                           (existing ? "-existing" : "-fresh") + ".sqlite");
      if (existing) {
        // An older, worse time that both games beat.
        Game first = start(dir.path(), "first", store, slower);
        ASSERT_EQ(finish(first), "");
      }
      Game a = start(dir.path(), "a", store, slow);
      Game b = start(dir.path(), "b", store, fast);
      EXPECT_EQ(finish(a), "");
      EXPECT_EQ(finish(b), "");

      EXPECT_EQ(storedTime(store), fastTime) << "the slower game's time is " << slowTime;
      auto backend = openSqlitePreferenceBackend(store);
      EXPECT_EQ(backend->read("level_1_stars"), (std::optional<PreferenceValue>(std::int32_t{3})));
      EXPECT_EQ(backend->read("level"), (std::optional<PreferenceValue>(std::int32_t{2})));
      // The ghost kept is the run of the kept time.
      const auto data = backend->readAttachment("level_1_time");
      ASSERT_TRUE(data.has_value());
      const auto track = GhostTrack::decode(*data);
      ASSERT_TRUE(track.has_value());
      EXPECT_EQ(track->result, fastTime);
    }
  }
}

}  // namespace
