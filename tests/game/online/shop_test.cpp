// The shop screen against a loopback server: the catalogue fills the entries' texts, links and
// pictures; every download failure a player may meet leaves only the logo and the message.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/runners/runtime.hpp"
#include "backends/curl/curl_http.hpp"
#include "backends/picture/downloaded_picture.hpp"
#include "backends/sqlite/sqlite_preference_backend.hpp"
#include "game/online/iproduct.hpp"
#include "game/online/link_button.hpp"
#include "game/online/shop_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/net/browser.hpp"
#include "platform/render/picture_sprite.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/input_field.hpp"
#include "platform/ui/text_label.hpp"
#include "platform/util/log.hpp"
#include "tests/support/headless_run.hpp"
#include "tests/support/loopback_server.hpp"

namespace {

const std::string kCatalogue =
    "Red car,PICTURES/red.png,9.99,https://shop.example/red,Fast car\n"
    "Green car,PICTURES/green.png,12.50,https://shop.example/green,\"Roomy, \"\"green\"\" and "
    "calm\"\n"
    "Blue car,PICTURES/blue.png,free,https://shop.example/blue,Small";

std::string withPictures(std::string text, const LoopbackServer& server) {
  const std::string marker = "PICTURES";
  for (auto at = text.find(marker); at != std::string::npos; at = text.find(marker))
    text.replace(at, marker.size(), server.url("/pictures"));
  return text;
}

struct ShopWorld {
  ShopWorld() {
    HttpLimits limits;
    limits.totalTimeoutMs = 1500;
    engine = std::make_unique<Engine>(gameRegistry());
    installCurlHttp(*engine, limits, decodeDownloadedPicture);
    server.catalogue = withPictures(kCatalogue, server);
  }
  // Opens the shop at `address` and runs frames until the catalogue and `pictures` picture
  // downloads have ended (arrived, or failed with their log line).
  void open(const std::string& address, int pictures = 0) {
    engine->prefs().setString("shop_url", address);
    ASSERT_TRUE(engine->scenes().loadScene("shop"));
    frames(3);
    framesWhile([&] { return object("message")->activeSelf() && !failed(); });
    framesWhile([&] { return picturesEnded() < pictures; });
  }
  int picturesEnded() {
    int ended = 0;
    for (int i = 0; i < 8; ++i)
      if (picture(i).picture) ++ended;
    for (const auto& line : log.infos())
      if (line.rfind("WWW Error: ", 0) == 0) ++ended;
    return ended;
  }
  template <class Busy>
  void framesWhile(Busy busy) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (busy() && std::chrono::steady_clock::now() < give_up)
      frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine->runFrame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  GameObject* object(const std::string& path) {
    return engine->find("shop") ? engine->find("shop")->findDescendant(path) : nullptr;
  }
  bool failed() { return !object("Product0")->activeSelf(); }
  std::string name(int i) {
    return object("Product" + std::to_string(i) + "/ProductName")->getComponent<TextLabel>()->text;
  }
  std::string field(int i, const std::string& child) {
    return object("Product" + std::to_string(i) + "/" + child)->getComponent<InputField>()->text;
  }
  std::string link(int i) {
    return object("Product" + std::to_string(i) + "/ButtonBuy")->getComponent<LinkButton>()->link;
  }
  const Sprite& picture(int i) {
    return object("Product" + std::to_string(i) + "/ProductImageContainer/Image")
        ->getComponent<Image>()
        ->sprite;
  }

  LoopbackServer server;
  LogCapture log;
  std::unique_ptr<Engine> engine;
};

TEST(Shop, FillsOneEntryPerCatalogueLine) {
  ShopWorld w;
  w.open(w.server.url("/catalogue.txt"), 3);
  ASSERT_FALSE(w.failed());
  EXPECT_FALSE(w.object("message")->activeSelf());
  EXPECT_EQ(w.name(0), "Red car");
  EXPECT_EQ(w.field(0, "InputFieldPrice"), "9.99");
  EXPECT_EQ(w.field(0, "InputFieldDescription"), "Fast car");
  EXPECT_EQ(w.link(0), "https://shop.example/red");
  EXPECT_EQ(w.field(1, "InputFieldDescription"), "Roomy, \"green\" and calm");
  EXPECT_EQ(w.field(2, "InputFieldPrice"), "free");
  // Each entry's picture arrives as a sprite of the downloaded size.
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(w.picture(i).picture) << i;
    EXPECT_EQ(w.picture(i).picture->pixels.width, i == 2 ? 8 : 16) << i;
  }
  EXPECT_EQ(w.picture(0).picture->pixels.pixels[0], 255);  // red
  EXPECT_EQ(w.picture(1).picture->pixels.pixels[1], 255);  // green
  // Entries no line reaches keep the scene's texts and picture.
  EXPECT_EQ(w.name(3), "…");
  EXPECT_FALSE(w.picture(3).picture);
  EXPECT_EQ(w.picture(3).name, "shop_placeholder");
  EXPECT_TRUE(w.log.errors().empty()) << w.log.errors().front();

  // The buy button opens the entry's link.
  w.object("Product1/ButtonBuy")->getComponent<LinkButton>()->action();
  EXPECT_EQ(Browser::of(*w.engine).opened(),
            std::vector<std::string>{"https://shop.example/green"});
}

TEST(Shop, AFinalLineFeedFillsOneMoreEntryWithEmptyTexts) {
  ShopWorld w;
  w.server.catalogue += "\n";
  w.open(w.server.url("/catalogue.txt"));
  EXPECT_EQ(w.name(2), "Blue car");
  EXPECT_EQ(w.name(3), "");
  EXPECT_EQ(w.field(3, "InputFieldPrice"), "");
  EXPECT_EQ(w.name(4), "…");
}

// What the failed shop says, and its way to try again, as the shipped scene gives them.
constexpr const char* kCouldNotLoad =
    "Could not load the shop. Check the connection and try again.";

// No connection, no answer, a broken answer or an error page (an answer with an error status is
// no catalogue): only the logo, the message and Retry stay.
TEST(Shop, ADownloadFailureLeavesTheLogoTheMessageAndRetry) {
  const std::vector<std::string> paths = {"refused", "silent",        "/truncated",
                                          "/huge",   "/redirect-ftp", "/error500"};
  for (const std::string& path : paths) {
    ShopWorld w;
    const std::string address = path == "refused"  ? w.server.refusedUrl()
                                : path == "silent" ? w.server.silentUrl()
                                                   : w.server.url(path);
    w.open(address);
    ASSERT_TRUE(w.failed()) << path;
    EXPECT_TRUE(w.object("logo")->activeSelf()) << path;
    EXPECT_TRUE(w.object("message")->activeSelf()) << path;
    EXPECT_TRUE(w.object("retryButton")->activeSelf()) << path;
    for (int i = 0; i < 8; ++i)
      EXPECT_FALSE(w.object("Product" + std::to_string(i))->activeSelf()) << path << " " << i;
    EXPECT_EQ(w.object("message")->getComponent<TextLabel>()->text, kCouldNotLoad) << path;
    EXPECT_TRUE(w.engine->find("backButton")) << path;  // the way out stays
    std::vector<std::string> errors;
    for (const auto& line : w.log.infos())
      if (line.rfind("WWW Error: ", 0) == 0) errors.push_back(line);
    ASSERT_EQ(errors.size(), 1u) << path;
    EXPECT_GT(errors[0].size(), std::string("WWW Error: ").size()) << path;
  }
}

// A few kilobytes of commas and line feeds would ask for a grid of millions of cells: the
// catalogue is refused as a failed download is, never left on its loading message.
TEST(Shop, ACatalogueWhoseGridIsTooLargeIsRefusedAsAFailure) {
  ShopWorld w;
  w.server.catalogue = std::string(1000, ',') + std::string(1000, '\n');
  w.open(w.server.url("/catalogue.txt"));
  ASSERT_TRUE(w.failed());
  EXPECT_TRUE(w.object("message")->activeSelf());
  EXPECT_EQ(w.object("message")->getComponent<TextLabel>()->text,
            "Could not load the shop. Check the connection and try again.");
  EXPECT_TRUE(w.object("retryButton")->activeSelf());
  EXPECT_TRUE(
      w.log.contains("its grid would be 1001 columns by 1002 lines (1003002 cells), more"
                     " than 1000000"));
}

// Retry downloads again: while it loads the message says so and Retry is gone; once the
// catalogue arrives (the connection is back) the entries show it.
TEST(Shop, RetryAfterAFailureLoadsTheCatalogue) {
  ShopWorld w;
  w.open(w.server.refusedUrl());
  ASSERT_TRUE(w.failed());
  auto* shop = w.engine->find("shop")->getComponent<ShopController>();
  shop->url = w.server.url("/catalogue.txt");
  shop->retry();
  EXPECT_TRUE(shop->loading());
  EXPECT_FALSE(w.object("retryButton")->activeSelf());
  EXPECT_EQ(w.object("message")->getComponent<TextLabel>()->text, "Loading the shop\u2026");
  shop->retry();  // a second press while loading starts nothing more
  w.framesWhile([&] { return shop->loading(); });
  EXPECT_FALSE(w.failed());
  EXPECT_EQ(w.name(0), "Red car");
  EXPECT_FALSE(w.object("message")->activeSelf());
  EXPECT_FALSE(w.object("retryButton")->activeSelf());
}

TEST(Shop, APictureThatIsNoPictureKeepsTheEntrysOwn) {
  ShopWorld w;
  w.server.catalogue = "Odd car," + w.server.url("/not-a-picture.png") + ",1,https://x.example,y";
  w.open(w.server.url("/catalogue.txt"), 1);
  EXPECT_EQ(w.name(0), "Odd car");
  EXPECT_FALSE(w.picture(0).picture);
  EXPECT_EQ(w.picture(0).name, "shop_placeholder");
  EXPECT_TRUE(
      w.log.contains("WWW Error: the answer is not a picture: neither a PNG nor a JPEG picture"));
}

TEST(Shop, LeavingTheShopMidDownloadStopsItsRequests) {
  ShopWorld w;
  w.engine->prefs().setString("shop_url", w.server.silentUrl());
  ASSERT_TRUE(w.engine->scenes().loadScene("shop"));
  w.frames(5);
  ASSERT_TRUE(w.engine->scenes().loadScene("flow_demo"));
  w.frames(5);
  EXPECT_FALSE(w.engine->find("shop"));
  EXPECT_FALSE(w.log.contains("WWW Error"));  // the routine ended with its object, silently
}

// Writes in the order the catalogue's columns are read: name, link, price, description, picture.
class RecordingProduct : public Component, public IProduct {
 public:
  std::vector<std::string> writes;
  std::string stored;
  const std::string& ImageSource() const override { return stored; }
  void setImageSource(const std::string& v) override { writes.push_back("picture=" + v); }
  const std::string& ProductName() const override { return stored; }
  void setProductName(const std::string& v) override { writes.push_back("name=" + v); }
  const std::string& ProductLink() const override { return stored; }
  void setProductLink(const std::string& v) override { writes.push_back("link=" + v); }
  const std::string& ProductPrice() const override { return stored; }
  void setProductPrice(const std::string& v) override { writes.push_back("price=" + v); }
  const std::string& ProductDescription() const override { return stored; }
  void setProductDescription(const std::string& v) override {
    writes.push_back("description=" + v);
  }
};

TEST(Shop, WritesAnEntrysPropertiesInColumnReadingOrder) {
  Engine engine(gameRegistry());
  GameObject& shop = engine.createObject("shop");
  auto& controller = shop.addComponent<ShopController>();
  auto& product = engine.createObject("Product0", &shop).addComponent<RecordingProduct>();
  auto& lastLine = engine.createObject("Product1", &shop).addComponent<RecordingProduct>();
  controller.ShowProducts("Car,pic.png,9.99,page.html,Fast car\nNo more");
  EXPECT_EQ(product.writes, (std::vector<std::string>{"name=Car", "link=page.html", "price=9.99",
                                                      "description=Fast car", "picture=pic.png"}));
  EXPECT_EQ(lastLine.writes, (std::vector<std::string>{
                                 "name=No more", "link=", "price=", "description=", "picture="}));
}

// The shop run by the game binary with no window: the entries' pictures are on screen.
TEST(Shop, HeadlessRunShowsTheDownloadedPictures) {
  LoopbackServer server;
  server.catalogue = withPictures(kCatalogue, server);
  const auto dir =
      std::filesystem::temp_directory_path() / ("shop_test_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  {
    PreferenceStore store(openSqlitePreferenceBackend(dir / "store.db"));
    store.setString("shop_url", server.url("/catalogue.txt"));
  }
  const auto shot = dir / "shop.png";
  const HeadlessTrace run = runHeadlessBinary(
      dir,
      "--scene shop --frames 40 --store " + (dir / "store.db").string() + " --screenshot " +
          shot.string() + " --trace /Canvas/shop/message:GameObject.activeSelf",
      "");
  ASSERT_TRUE(run.exitedCleanly) << run.stderrText;
  EXPECT_EQ(run.frames.back()["/Canvas/shop/message:GameObject.activeSelf"], false);
  RgbaPicture picture;
  std::string error;
  ASSERT_TRUE(readPictureFile(shot, picture, error)) << error;
  // Entry n's picture sits 66 units above its centre; the canvas is 1280 x 720 at scale 1.
  auto pixel = [&](int x, int yUp) {
    const std::size_t at = (static_cast<std::size_t>(picture.height - yUp) * picture.width + x) * 4;
    return std::vector<int>{picture.pixels[at], picture.pixels[at + 1], picture.pixels[at + 2]};
  };
  EXPECT_EQ(pixel(640 - 465, 360 + 110 + 66), (std::vector<int>{255, 0, 0}));
  EXPECT_EQ(pixel(640 - 155, 360 + 110 + 66), (std::vector<int>{0, 255, 0}));
  EXPECT_EQ(pixel(640 + 155, 360 + 110 + 66), (std::vector<int>{0, 0, 255}));
  EXPECT_NE(pixel(640 + 465, 360 + 110 + 66), (std::vector<int>{0, 0, 255}));  // placeholder
  std::filesystem::remove_all(dir);
}

}  // namespace
