// Share buttons and the browser opener: the addresses opened, character for character, as the
// game binary's --open-log records them, and what the opener refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/runners/runtime.hpp"
#include "backends/sqlite/sqlite_preference_backend.hpp"
#include "game/online/link_button.hpp"
#include "game/online/social_canvas_button.hpp"
#include "platform/core/engine.hpp"
#include "platform/net/browser.hpp"
#include "platform/util/log.hpp"
#include "tests/support/headless_run.hpp"

namespace {

// Compares the addresses opened by share buttons and link buttons with exact expected strings.
// BinaryRun prepares a preference store, presses the win panel's buttons in the game binary and
// reads back its log, so store has to come before press. ShareWorld instead builds buttons in an
// engine within the test and asks its Browser what was opened. The constants hold the wording
// already percent-encoded, and the tests append the score.
const std::string kStatusWithDefaults =
    "https://status.example/home?status=%23quillmarshSuper%20Score:%205";

// What the shipped share buttons say: the game's title and caption, and the highest level.
const std::string kShippedText = "I%20have%20parked%20my%20way%20to%20level%20";
// Stops right where the level belongs, so a test continues it with, for example, 5 and then the
// redirect address.
const std::string kShippedFeed =
    "&name=Parking&caption=A%20top-down%20car-parking%20game:%20drive%20it%20in,%20hold%20it%20"
    "there,%20beat%20your%20time&description=I%20have%20parked%20my%20way%20to%20level%20";
// Ends in an encoded space that belongs to the tags. A stored override replaces it too, which is
// why the text follows "lot" directly in the override test.
const std::string kShippedTags = "%23quillmarsh%20%23parking%20";

struct BinaryRun {
  BinaryRun() { std::filesystem::create_directories(dir); }
  ~BinaryRun() { std::filesystem::remove_all(dir); }
  // The level is written even when no strings are given. The store is local, so it is closed on
  // return, before the binary opens the same file.
  void store(const std::vector<std::pair<std::string, std::string>>& strings, int level) {
    PreferenceStore s(openSqlitePreferenceBackend(dir / "store.db"));
    for (const auto& [k, v] : strings)
      s.setString(k, v);
    s.setInt("level", level);
  }
  // Presses the win panel's share buttons of level_1 in the given order.
  std::vector<std::string> press(const std::vector<std::string>& buttons) {
    // The panel is activated on frame 1, and the buttons follow from frame 3, one per frame, so
    // the log keeps their order.
    std::string script = "1 call /Canvas/winPanel:GameObject.SetActive true\n";
    int frame = 3;
    for (const auto& b : buttons)
      script +=
          std::to_string(frame++) + " call /Canvas/winPanel/" + b + ":SocialCanvasButton.action\n";
    const auto log = dir / "opened.txt";
    // The counter has already moved past the last call, and one more frame is added: three buttons
    // are called on frames 3, 4 and 5, and the run lasts 7.
    const HeadlessTrace run =
        runHeadlessBinary(dir,
                          "--scene level_1 --frames " + std::to_string(frame + 1) + " --store " +
                              (dir / "store.db").string() + " --open-log " + log.string(),
                          script);
    // An ASSERT cannot stand here, as it returns without a value and this function returns the
    // lines.
    EXPECT_TRUE(run.exitedCleanly) << run.stderrText;
    std::vector<std::string> lines;
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);)
      lines.push_back(line);
    return lines;
  }
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("share_test_" + std::to_string(::getpid()));
};

TEST(ShareButtons, OpenTheStatusPageAndTheFeedDialogWithTheStoredScore) {
  BinaryRun run;
  run.store({}, 5);
  const std::string status =
      "https://status.example/home?status=" + kShippedTags + kShippedText + "5";
  const std::string feed =
      "https://social.example/dialog/feed?app_id=quillmarsh-parking&link=https://"
      "quillmarsh.example&picture=https://quillmarsh.example/assets/img/p07.png" +
      kShippedFeed + "5&redirect_uri=https://quillmarsh.example";
  // The repeated button must appear twice: the same address opened again is logged again.
  EXPECT_EQ(run.press({"shareTwitter", "shareTwitter", "shareFacebook"}),
            (std::vector<std::string>{status, status, feed}));
}

TEST(ShareButtons, StoredOverridesChangeTheRedirectHashtagsAndAppButNotTheLink) {
  BinaryRun run;
  // The website override reaches only redirect_uri, while link and picture keep the maker's
  // address. The negative level passes into the text unchanged.
  run.store({{"website", "https://mirror.example"}, {"twitter", "#parking lot"}, {"fbk", "42"}},
            -17);
  EXPECT_EQ(run.press({"shareFacebook", "shareTwitter"}),
            (std::vector<std::string>{
                "https://social.example/dialog/feed?app_id=42&link=https://quillmarsh.example"
                "&picture=https://quillmarsh.example/assets/img/p07.png" +
                    kShippedFeed + "-17&redirect_uri=https://mirror.example",
                "https://status.example/home?status=%23parking%20lot" + kShippedText + "-17"}));
}

TEST(ShareButtons, SettingsMoveTheServicesAndTheMaker) {
  BinaryRun run;
  run.store({{"social_url", "http://127.0.0.1:9"},
             {"status_url", "https://short.example"},
             {"maker_url", "https://maker.example/"},
             {"social_app_id", "app-7"}},
            5);
  EXPECT_EQ(run.press({"shareFacebook", "shareTwitter"}),
            (std::vector<std::string>{
                "http://127.0.0.1:9/dialog/feed?app_id=app-7&link=https://maker.example"
                "&picture=https://maker.example/assets/img/p07.png" +
                    kShippedFeed + "5&redirect_uri=https://maker.example",
                "https://short.example/home?status=" + kShippedTags + kShippedText + "5"}));
}

struct ShareWorld {
  ShareWorld() : engine(gameRegistry()) {}
  game_core::SocialCanvasButton& button(const std::string& tag) {
    GameObject& o = engine.createObject("share");
    // Tagged before the component is added, so the button does not exist without its tag at any
    // point.
    o.setTag(tag);
    return o.addComponent<game_core::SocialCanvasButton>();
  }
  const std::vector<std::string>& opened() { return Browser::of(engine).opened(); }
  Engine engine;
};

TEST(ShareButtons, AnyTagButFacebookSharesAsAShortMessage) {
  ShareWorld w;
  w.engine.prefs().setInt("superScore", 5);
  // Facebook with a capital F is among the tags that give a status message, as are the empty tag
  // and an unknown service.
  for (const char* tag : {"twitter", "Untagged", "", "Facebook", "instagram"})
    w.button(tag).action();
  EXPECT_EQ(w.opened(), std::vector<std::string>(5, kStatusWithDefaults));
}

TEST(ShareButtons, AScoreNeverStoredSharesZero) {
  ShareWorld w;
  auto& b = w.button("twitter");
  b.variableName = "level_9_time";
  b.description = "Best: ";
  b.action();
  // The missing number reads as 0, and the default hashtag runs straight into the description
  // because no space is added between them.
  EXPECT_EQ(w.opened(),
            std::vector<std::string>{"https://status.example/home?status=%23quillmarshBest:%200"});
}

TEST(Browser, OpensOnlyWebAddresses) {
  struct Case {
    std::string address;
    bool opens;
  };
  const std::vector<Case> cases = {
      {"https://shop.example/red", true},
      {"HTTP://shop.example", true},
      {"http://127.0.0.1:8080/a?b=c#d", true},
      {"", false},
      {"shop.example", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://shop.example/file", false},
      {"https://", false},
      {"https:///path", false},
      {"https://shop.example/a b", false},
      {"https://shop.example/\n--help", false},
      {"-https://shop.example", false},
  };
  Engine engine(gameRegistry());
  LogCapture log;
  std::vector<std::string> expected;
  for (const Case& c : cases) {
    GameObject& o = engine.createObject("buy");
    auto& button = o.addComponent<LinkButton>();
    button.link = c.address;
    button.action();
    if (c.opens) expected.push_back(c.address);
  }
  EXPECT_EQ(Browser::of(engine).opened(), expected);
  // Each refusal logs exactly one error: 13 addresses, of which 3 open, leave 10.
  EXPECT_EQ(log.errors().size(), cases.size() - expected.size());
  for (const auto& line : log.errors())
    EXPECT_NE(line.find("only http and https addresses open"), std::string::npos) << line;
  // Headless runs never start a browser; they say what they would open.
  EXPECT_TRUE(
      log.contains("Browser: would open https://shop.example/red (no browser in this run)"));
}

}  // namespace
