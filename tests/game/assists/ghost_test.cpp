// The ghost of the best run on level_1 through the headless runner: a won run leaves its track
// with the best time, the next run's ghost drives it exactly, frame for frame, without touching
// the car; a slower win keeps the old ghost; the ghost option turns it off.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>

#include "backends/sqlite/sqlite_preference_backend.hpp"
#include "game/assists/ghost_track.hpp"
#include "tests/support/parking_runner.hpp"

namespace {

constexpr const char* kDt = "0.015625";  // the solution's frame rate
constexpr int kFrames = 700;
const char* const kTiming = "/game:statsBehaviour._timing";
const char* const kReplaying = "/car:ghostBehaviour.replaying";

std::string solution(int delay) {
  std::ifstream in(std::string(PARKING_ASSET_DIR) + "/solutions/level_1.txt");
  std::ostringstream out;
  // Every event after the ready press comes `delay` frames later: a slower win.
  const std::regex event(R"(^(\d+)(\s+.*)$)");
  for (std::string line; std::getline(in, line);) {
    std::smatch m;
    if (!std::regex_match(line, m, event) || line.find("quit") != std::string::npos) continue;
    const int frame = std::stoi(m[1]);
    out << (frame > 5 ? frame + delay : frame) << m[2] << "\n";
  }
  return out.str();
}

float storedBest(ParkingRunner& runner) {
  auto store = openSqlitePreferenceBackend(runner.storeFile());
  auto v = store->read("level_1_time");
  return v ? std::get<float>(*v) : 0.0f;
}

TEST(GhostOfTheBestRun, TheNextRunReplaysTheStoredTrackExactlyAndTouchesNothing) {
  ParkingRunner runner("ghost");
  const std::vector<std::string> items = {"/car", "/ghost", kTiming, kReplaying};
  const auto first = runner.run("level_1", solution(0), kFrames, items, kDt);
  ASSERT_EQ(first.size(), static_cast<std::size_t>(kFrames) + 1);
  EXPECT_TRUE(first[1]["/ghost"].is_null()) << "no best run yet";
  const float best = storedBest(runner);
  ASSERT_GT(best, 0.0f) << "the solution wins";
  {
    auto store = openSqlitePreferenceBackend(runner.storeFile());
    auto data = store->readAttachment("level_1_time");
    ASSERT_TRUE(data);
    auto track = GhostTrack::decode(*data);
    ASSERT_TRUE(track);
    EXPECT_EQ(track->result, best);
    EXPECT_NEAR(track->poses.back().time, best, 0.02f);
  }

  const auto second = runner.run("level_1", solution(0), kFrames, items, kDt);
  ASSERT_EQ(second.size(), first.size());
  EXPECT_EQ(storedBest(runner), best) << "an equal time is no better";
  int timed = 0;
  for (int f = 1; f <= kFrames; ++f) {
    EXPECT_TRUE(second[f][kReplaying].get<bool>()) << "frame " << f;
    // The car drives exactly as before: nothing of the ghost is in its way.
    ASSERT_EQ(second[f]["/car"], first[f]["/car"]) << "frame " << f;
    if (first[f][kTiming].get<bool>()) {
      ++timed;
      ASSERT_EQ(second[f]["/ghost"], first[f]["/car"]) << "frame " << f;
    }
  }
  // Every timed frame of the run, as many as the stored time holds.
  EXPECT_NEAR(timed, best / 0.015625f, 2.0f);
  // Before the start it waits where the car starts; after the run it stays parked.
  EXPECT_EQ(second[1]["/ghost"], first[1]["/car"]);

  // A slower win keeps the best time and its ghost.
  runner.run("level_1", solution(40), kFrames + 40, items, kDt);
  EXPECT_EQ(storedBest(runner), best);
  const auto fourth = runner.run("level_1", solution(0), kFrames, items, kDt);
  for (int f = 1; f <= kFrames; ++f) {
    if (first[f][kTiming].get<bool>()) {
      ASSERT_EQ(fourth[f]["/ghost"], first[f]["/car"]) << "frame " << f;
    }
  }

  // The ghost option off: no ghost, though the track is kept.
  openSqlitePreferenceBackend(runner.storeFile())->write("option_ghost", 1);
  const auto off = runner.run("level_1", solution(0), 10, items, kDt);
  for (int f = 1; f <= 10; ++f) {
    EXPECT_TRUE(off[f]["/ghost"].is_null()) << "frame " << f;
    EXPECT_FALSE(off[f][kReplaying].get<bool>());
  }
}

// The ghost is the whole car: the body, and each part the car shows at the start (wheels,
// shadow) where the car had it on that frame of the best run, all translucent; the car's lights
// and its invisible parts (detector, sounds) are not copied.
TEST(GhostOfTheBestRun, IsTheWholeCarTranslucent) {
  ParkingRunner runner("ghost-parts");
  const std::vector<std::string> wheels = {"wheelFL", "wheelFR", "wheelRL", "wheelRR"};
  std::vector<std::string> items = {kTiming, "/ghost/shadow", "/ghost/blinkerFL",
                                    "/ghost/detector"};
  for (const std::string& part : {std::string(), std::string("/wheelRR"), std::string("/shadow")})
    for (const char* root : {"/car", "/ghost"})
      items.push_back(root + part + ":SpriteRenderer.color");
  for (const std::string& w : wheels)
    for (const char* root : {"/car/", "/ghost/"})
      items.push_back(root + w);
  const auto first = runner.run("level_1", solution(0), kFrames, items, kDt);
  const auto second = runner.run("level_1", solution(0), kFrames, items, kDt);
  ASSERT_EQ(second.size(), first.size());
  ASSERT_FALSE(second[1]["/ghost/shadow"].is_null());
  EXPECT_TRUE(second[1]["/ghost/blinkerFL"].is_null());
  EXPECT_TRUE(second[1]["/ghost/detector"].is_null());
  for (const std::string part : {"", "/wheelRR", "/shadow"}) {
    SCOPED_TRACE("part " + part);
    const auto& car = second[1]["/car" + part + ":SpriteRenderer.color"];
    const auto& ghost = second[1]["/ghost" + part + ":SpriteRenderer.color"];
    ASSERT_TRUE(car.is_array() && ghost.is_array() && car.size() == 4 && ghost.size() == 4);
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(ghost[i], car[i]);
    EXPECT_NEAR(ghost[3].get<float>(), car[3].get<float>() * 0.4f, 1e-6f);
  }
  int compared = 0;
  for (int f = 1; f <= kFrames; ++f) {
    if (!first[f][kTiming].get<bool>()) continue;
    for (const std::string& w : wheels) {
      const auto& was = first[f]["/car/" + w];
      const auto& ghost = second[f]["/ghost/" + w];
      ASSERT_TRUE(ghost.is_array()) << w << " frame " << f;
      EXPECT_NEAR(ghost[0].get<float>(), was[0].get<float>(), 1e-3f) << w << " frame " << f;
      EXPECT_NEAR(ghost[1].get<float>(), was[1].get<float>(), 1e-3f) << w << " frame " << f;
      ++compared;
    }
  }
  EXPECT_GT(compared, 100);
}

TEST(GhostTrack, DecodesWhatItEncodesAndRefusesAnythingElse) {
  GhostTrack track;
  track.result = 9.5f;
  track.poses = {
      {0.0f, -14.0f, 0.0f, 0.0f}, {0.5f, -13.0f, 0.5f, 10.0f}, {1.0f, -12.0f, 1.0f, 350.0f}};
  const std::string data = track.encode();
  auto back = GhostTrack::decode(data);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->result, 9.5f);
  EXPECT_EQ(back->poses, track.poses);
  // Recorded times give their pose exactly; between them, the way between, the short way round.
  EXPECT_EQ(back->poseAt(0.5f), track.poses[1]);
  const GhostPose mid = back->poseAt(0.75f);
  EXPECT_FLOAT_EQ(mid.x, -12.5f);
  EXPECT_FLOAT_EQ(mid.degrees, 0.0f) << "from 10 to 350 degrees through 0";
  EXPECT_EQ(back->poseAt(-1.0f), track.poses[0]);
  EXPECT_EQ(back->poseAt(5.0f), track.poses[2]);

  std::string backwards = data;
  backwards[13 + 16 + 3] = 0x7e;  // the second pose's time: later than the third's
  const std::string bad[] = {
      "",       "GHST1", data.substr(0, data.size() - 1), data + "x", "XHST1" + data.substr(5),
      backwards};
  for (const std::string& b : bad)
    EXPECT_FALSE(GhostTrack::decode(b)) << b.size() << " bytes";
}

}  // namespace
