// The settings and records accessors and the stored-value label, on a real SQLite store file:
// first-read defaults of the switches, the type rules seen through the accessors, the label's
// text rules and the first records it writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "game/records/settings_manager.hpp"
#include "game/records/stats_data.hpp"
#include "game/records/stats_manager.hpp"
#include "platform/ui/text_label.hpp"
#include "tests/support/store_scene.hpp"

namespace {

using Value = PreferenceValue;

// Checks how stored values are turned into switches, numbers and label text, and what reading them
// writes back. Values are put in through an accessor or straight into the preferences and then
// looked at from the other side, so key names and value types are both covered. Scenes are local
// to a test or to one table row, which gives each an empty store and leaves no engine running for
// the test that needs none. The switch cases let one test body cover music and sound.
struct SwitchCase {
  const char* key;
  std::function<bool()> read;
  std::function<void(bool)> write;
};

const SwitchCase kSwitches[] = {
    {"music", [] { return SettingsManager::music(); },
     [](bool on) { SettingsManager::setMusic(on); }},
    {"sound", [] { return SettingsManager::sound(); },
     [](bool on) { SettingsManager::setSound(on); }},
};

TEST(Settings, SwitchesStoreOnAtFirstReadAndKeepOtherValues) {
  for (const auto& s : kSwitches) {
    SCOPED_TRACE(s.key);
    // A new store for each switch, so the key is absent and the first read is what stores the 2.
    StoreScene scene;
    EXPECT_FALSE(scene.stored(s.key));
    EXPECT_TRUE(s.read());
    EXPECT_EQ(scene.stored(s.key), Value(std::int32_t{2}));

    // Stored value -> what a read gives and what stays stored.
    const std::pair<std::int32_t, std::pair<bool, std::int32_t>> table[] = {
        {1, {false, 1}}, {5, {false, 5}}, {0, {true, 2}}, {2, {true, 2}}, {-1, {false, -1}}};
    // Only 2 reads as on. A 0 counts as never set and is replaced by 2, while other values such as
    // 5 or -1 read as off and stay as they are.
    for (const auto& [before, after] : table) {
      scene.prefs().setInt(s.key, before);
      EXPECT_EQ(s.read(), after.first) << before;
      EXPECT_EQ(scene.stored(s.key), Value(after.second)) << before;
    }
    // Off is stored as 1 and not as 0, because the next read would take a 0 for unset and turn the
    // switch on again.
    s.write(false);
    EXPECT_EQ(scene.stored(s.key), Value(std::int32_t{1}));
    s.write(true);
    EXPECT_EQ(scene.stored(s.key), Value(std::int32_t{2}));
    // A float under the key reads as int 0, which counts as never set.
    scene.prefs().setFloat(s.key, 1.0f);
    EXPECT_TRUE(s.read());
    EXPECT_EQ(scene.stored(s.key), Value(std::int32_t{2}));
  }
}

TEST(Settings, SelectedIdIsThePlainInt) {
  StoreScene scene;
  EXPECT_EQ(SettingsManager::selectedID(), 0);
  EXPECT_FALSE(scene.stored("selectedID"));  // reading writes nothing
  SettingsManager::setSelectedID(-7);
  EXPECT_EQ(scene.stored("selectedID"), Value(std::int32_t{-7}));
  EXPECT_EQ(SettingsManager::selectedID(), -7);
}

TEST(Stats, NamedIntsShareTheirKeysWithTheByNameAccess) {
  StoreScene scene;
  struct Named {
    const char* key;
    int (*get)();
    void (*set)(int);
  };
  const Named named[] = {{"score", &StatsManager::score, &StatsManager::setScore},
                         {"superScore", &StatsManager::superScore, &StatsManager::setSuperScore},
                         {"level", &StatsManager::level, &StatsManager::setLevel},
                         {"coins", &StatsManager::coins, &StatsManager::setCoins}};
  // Each key must read 0 before its own first write and then gets its own values, 11 and 12, 21
  // and 22 and so on, so two accessors sharing a key would fail.
  int value = 11;
  for (const auto& n : named) {
    SCOPED_TRACE(n.key);
    EXPECT_EQ(n.get(), 0);
    n.set(value);
    EXPECT_EQ(StatsManager::GetIntByName(n.key), value);
    EXPECT_EQ(scene.stored(n.key), Value(std::int32_t{value}));
    StatsManager::setIntByName(n.key, value + 1);
    EXPECT_EQ(n.get(), value + 1);
    value += 10;
  }
}

TEST(Stats, ByNameReadsFollowTheTypeLastWritten) {
  StoreScene scene;
  StatsManager::setFloatByName("level_3_time", 42.5f);
  EXPECT_EQ(StatsManager::GetFloatByName("level_3_time"), 42.5f);
  // Reading with another type does not convert: the int is 0 and not 42, and the text is empty.
  EXPECT_EQ(StatsManager::GetIntByName("level_3_time"), 0);
  EXPECT_EQ(StatsManager::GetStringByName("level_3_time"), "");
  EXPECT_EQ(scene.stored("level_3_time"), Value(42.5f));

  StatsManager::setIntByName("level_3_time", 9);  // a write changes the key's type
  EXPECT_EQ(StatsManager::GetFloatByName("level_3_time"), 0.0f);
  EXPECT_EQ(StatsManager::GetIntByName("level_3_time"), 9);

  StatsManager::setStringByName("website", "https://example.org/a?b=c");
  EXPECT_EQ(StatsManager::GetStringByName("website"), "https://example.org/a?b=c");
  EXPECT_EQ(scene.stored("website"), Value(std::string("https://example.org/a?b=c")));
  EXPECT_EQ(StatsManager::GetIntByName("missing"), 0);
  EXPECT_EQ(StatsManager::GetFloatByName("missing"), 0.0f);
}

TEST(Stats, AccessorsWithoutARunningEngineGiveDefaults) {
  // Stops the test if an engine is still running, as the write below would then reach its store.
  ASSERT_EQ(Engine::current(), nullptr);
  // Without an engine the write is dropped, so the score still reads 0. The music switch falls
  // back to on, as at a first read.
  StatsManager::setScore(5);
  EXPECT_EQ(StatsManager::score(), 0);
  EXPECT_EQ(StatsManager::GetStringByName("x"), "");
  EXPECT_TRUE(SettingsManager::music());
}

// Enables a StatsData label for `key` and returns its text.
std::string labelFor(StoreScene& scene, const std::string& key) {
  GameObject& o = scene.engine->createObject("label");
  // The label fills in its text when it is enabled, so the key has to be set while the object is
  // still inactive.
  o.setActive(false);
  auto& label = o.addComponent<TextLabel>();
  o.addComponent<StatsData>().variableName = key;
  o.setActive(true);
  return label.text;
}

TEST(StatsDataLabel, ShowsTextThenIntThenFloatThenDash) {
  StoreScene scene;
  scene.prefs().setString("s", "abc");
  scene.prefs().setInt("i7", 7);
  scene.prefs().setInt("i123", 123);
  scene.prefs().setInt("neg", -3);
  scene.prefs().setInt("i0", 0);
  scene.prefs().setFloat("f", 2.5f);
  scene.prefs().setFloat("f07", 0.7f);
  scene.prefs().setFloat("tiny", 0.004f);
  scene.prefs().setFloat("negTiny", -0.004f);
  scene.prefs().setFloat("negF", -1.25f);
  scene.prefs().setString("empty", "");
  // Numbers get at least two digits before the point, with the minus sign in front, and floats get
  // two decimals. What would show as zero becomes a dash: int 0, but also 0.004, which rounds to
  // 0.00. The "score" row has a value although nothing here sets it, because enabling a label on a
  // store without a superScore writes the first records.
  const std::pair<const char*, const char*> table[] = {
      {"s", "$abc"},     {"i7", "$07"},       {"i123", "$123"},  {"neg", "$-03"},
      {"i0", "$-"},      {"f", "$02.50"},     {"f07", "$00.70"}, {"tiny", "$-"},
      {"negTiny", "$-"}, {"negF", "$-01.25"}, {"empty", "$-"},   {"missing", "$-"},
      {"", "$-"},        {"score", "$250000"}};
  for (const auto& [key, shown] : table)
    EXPECT_EQ(labelFor(scene, key), shown) << key;
}

TEST(StatsDataLabel, FirstRecordsRules) {
  struct Case {
    std::int32_t superScore, score;
    std::int32_t superAfter, scoreAfter;
  };
  // A superScore of 0 or less becomes 1 and sets the score to 250000, even over an existing 500.
  // With a positive superScore only a score of 0 or less is changed, to 1, so 4 and 9 stay as they
  // are.
  const Case cases[] = {{0, 0, 1, 250000},  {3, 0, 3, 1},  {0, 500, 1, 250000},
                        {-2, 7, 1, 250000}, {4, -9, 4, 1}, {4, 9, 4, 9}};
  for (const auto& c : cases) {
    StoreScene scene;
    // A zero in the table leaves the key absent, as on a first start.
    if (c.superScore) scene.prefs().setInt("superScore", c.superScore);
    if (c.score) scene.prefs().setInt("score", c.score);
    // The label shows another key on purpose: the records are written whichever value is
    // displayed.
    labelFor(scene, "coins");
    EXPECT_EQ(scene.stored("superScore"), Value(c.superAfter)) << c.superScore << "/" << c.score;
    EXPECT_EQ(scene.stored("score"), Value(c.scoreAfter)) << c.superScore << "/" << c.score;
  }
}

TEST(StatsDataLabel, ActsAtEachEnableAndNotInBetween) {
  StoreScene scene;
  GameObject& o = scene.engine->createObject("label");
  o.setActive(false);
  auto& label = o.addComponent<TextLabel>();
  o.addComponent<StatsData>().variableName = "coins";
  StatsManager::setCoins(12);
  scene.frames(2, 0.02f);
  EXPECT_EQ(label.text, "");
  o.setActive(true);
  EXPECT_EQ(label.text, "$12");
  StatsManager::setCoins(13);
  // The new amount does not appear while the label stays enabled. Only switching it off and on
  // reads the store again.
  scene.frames(2, 0.02f);
  EXPECT_EQ(label.text, "$12");
  o.setActive(false);
  o.setActive(true);
  EXPECT_EQ(label.text, "$13");
}

}  // namespace
