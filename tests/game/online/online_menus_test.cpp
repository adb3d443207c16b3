// The online pieces where players meet them: the menu's shop and share buttons, the shop's way
// back, and the interstitial that the menu and the level selection start loading.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "tests/support/headless_run.hpp"

namespace {

// Plays the menu, shop and level selection through the game binary and checks what appears, what
// the browser was asked to open and whether an interstitial is loading. Each test holds a MenuRun,
// which owns a temporary directory for the preference store and the log of opened addresses. A
// script goes in through run, and the results come back as trace frames or, after the run, from
// opened. The directory is named by process, so one MenuRun must be gone before the next is made.
struct MenuRun {
  MenuRun() { std::filesystem::create_directories(dir); }
  ~MenuRun() { std::filesystem::remove_all(dir); }
  HeadlessTrace run(const std::string& scene, int frames, const std::string& trace,
                    const std::string& script) {
    return runHeadlessBinary(dir,
                             "--scene " + scene + " --frames " + std::to_string(frames) +
                                 " --store " + (dir / "store.db").string() + " --open-log " +
                                 (dir / "opened.txt").string() + " --trace " + trace,
                             script);
  }
  std::vector<std::string> opened() {
    std::vector<std::string> lines;
    std::ifstream in(dir / "opened.txt");
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
  // The first frame at which `item` is not null, or 0.
  static std::size_t firstFrameWith(const HeadlessTrace& t, const std::string& item) {
    // Counting from 1 leaves 0 free to mean that the item never appeared.
    for (std::size_t f = 1; f < t.frames.size(); ++f)
      if (!t.frames[f][item].is_null()) return f;
    return 0;
  }
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("online_menus_test_" + std::to_string(::getpid()));
};

TEST(OnlineMenus, TheShopButtonOpensTheShopAndBackReturnsToTheMenu) {
  MenuRun m;
  const HeadlessTrace t =
      m.run("menu", 700, "/Canvas/shop,/Canvas/menuButtons",
            "10 press /Canvas/menuButtons/shopButton\n350 press /Canvas/backButton\n");
  ASSERT_TRUE(t.exitedCleanly) << t.stderrText;
  const std::size_t shopAt = MenuRun::firstFrameWith(t, "/Canvas/shop");
  // Also fails when the shop never appeared, since the search then returns 0.
  ASSERT_GT(shopAt, 10u) << t.stderrText;
  ASSERT_LT(shopAt, 350u);
  // Frame 349 is the last before Back is pressed, so the menu must still be gone here.
  EXPECT_TRUE(t.frames[349]["/Canvas/menuButtons"].is_null());
  EXPECT_FALSE(t.frames.back()["/Canvas/menuButtons"].is_null()) << t.stderrText;
  EXPECT_TRUE(t.frames.back()["/Canvas/shop"].is_null());
}

TEST(OnlineMenus, TheMenusShareButtonsOpenBothServices) {
  MenuRun m;
  const HeadlessTrace t = m.run("menu", 30, "/Canvas/toggles",
                                "10 press /Canvas/toggles/shareTwitter\n"
                                "12 press /Canvas/toggles/shareFacebook\n");
  ASSERT_TRUE(t.exitedCleanly) << t.stderrText;
  const auto opened = m.opened();
  ASSERT_EQ(opened.size(), 2u) << t.stderrText;
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test. The level that ends the message is left unchecked.
  EXPECT_EQ(opened[0].rfind("https://status.example/home?status=%23quillmarsh%20%23parking%20I%20"
                            "have%20parked%20my%20way%20to%20level%20",
                            0),
            0u)
      << opened[0];
  EXPECT_EQ(opened[1].rfind("https://social.example/dialog/feed?app_id=quillmarsh-parking&", 0), 0u)
      << opened[1];
}

TEST(OnlineMenus, TheMenuAndTheLevelSelectionStartAnInterstitialLoading) {
  const std::string item = "/AdmobManager:AdmobManager._interstitial";
  for (const std::string scene : {"menu", "level_select"}) {
    MenuRun m;
    const HeadlessTrace t = m.run(scene, 2, item, "");
    ASSERT_TRUE(t.exitedCleanly) << scene << ": " << t.stderrText;
    EXPECT_EQ(t.frames[1][item], "loading") << scene;
  }
  // The loop's own MenuRun objects are already destroyed, so this one creates the directory
  // afresh.
  MenuRun m;
  const HeadlessTrace none = m.run("shop", 2, item, "");
  EXPECT_TRUE(none.frames[1][item].is_null());
}

}  // namespace
