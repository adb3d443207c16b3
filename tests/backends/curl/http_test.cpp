// HTTP downloads on libcurl against a loopback server: bodies, pictures and every failure a
// player may meet, with the request released however its waiter ends.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/runners/runtime.hpp"
#include "backends/curl/curl_http.hpp"
#include "backends/picture/downloaded_picture.hpp"
#include "platform/core/engine.hpp"
#include "platform/net/http_request.hpp"
#include "tests/support/loopback_server.hpp"

namespace {

struct HttpWorld {
  explicit HttpWorld(HttpLimits limits = shortLimits()) {
    engine = std::make_unique<Engine>(gameRegistry());
    installCurlHttp(*engine, limits, decodeDownloadedPicture);
  }
  static HttpLimits shortLimits() {
    HttpLimits limits;
    limits.connectTimeoutMs = 2000;
    limits.totalTimeoutMs = 1500;
    return limits;
  }
  std::shared_ptr<HttpRequest> fetch(const std::string& url, HttpBody body = HttpBody::Text) {
    auto request = HttpRequest::get(*engine, url, body);
    request->send();
    framesUntil([&] { return request->isDone(); });
    return request;
  }
  // Runs frames (a few milliseconds apart, like a window's) until `done`, for at most 20 s.
  template <class Done>
  bool framesUntil(Done done) {
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > give_up) return false;
      engine->runFrame(1.0f / 60.0f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }

  LoopbackServer server;
  std::unique_ptr<Engine> engine;
};

// The runtime's own transport reaches the network code with its first request.
TEST(Http, TheRuntimeTransportDownloadsFromTheFirstRequestOn) {
  HttpWorld w;
  w.engine = std::make_unique<Engine>(gameRegistry());
  RuntimeOptions runtime;
  runtime.memoryStore = true;
  installRuntime(*w.engine, runtime);
  w.server.catalogue = "Car,pic.png,9.99,page.html,Fast car\n";
  for (int round = 0; round < 2; ++round) {
    auto request = w.fetch(w.server.url("/catalogue.txt"));
    ASSERT_FALSE(request->isNetworkError()) << request->error();
    EXPECT_EQ(request->responseCode(), 200);
    EXPECT_EQ(request->text(), w.server.catalogue);
  }
}

TEST(Http, ReadsATextBodyWithItsStatus) {
  HttpWorld w;
  w.server.catalogue = "Car,pic.png,9.99,page.html,Fast car\n";
  for (const char* path : {"/catalogue.txt", "/redirect-ok"}) {
    auto request = w.fetch(w.server.url(path));
    ASSERT_TRUE(request->isDone()) << path;
    EXPECT_FALSE(request->isNetworkError()) << path << ": " << request->error();
    EXPECT_EQ(request->responseCode(), 200) << path;
    EXPECT_EQ(request->text(), w.server.catalogue) << path;
  }
}

TEST(Http, AnErrorStatusIsAnAnswerNotANetworkError) {
  HttpWorld w;
  w.server.catalogue = "a,b\n";
  auto request = w.fetch(w.server.url("/error500"));
  EXPECT_FALSE(request->isNetworkError()) << request->error();
  EXPECT_EQ(request->responseCode(), 500);
  EXPECT_EQ(request->text(), "a,b\n");
}

TEST(Http, DecodesPngAndRefusesWhatIsNoPicture) {
  HttpWorld w;
  auto red = w.fetch(w.server.url("/pictures/red.png"), HttpBody::Picture);
  ASSERT_FALSE(red->isNetworkError()) << red->error();
  EXPECT_EQ(red->picture().width, 16);
  EXPECT_EQ(red->picture().height, 8);
  EXPECT_EQ(std::vector<int>(red->picture().pixels.begin(), red->picture().pixels.begin() + 4),
            (std::vector<int>{255, 0, 0, 255}));

  auto text = w.fetch(w.server.url("/not-a-picture.png"), HttpBody::Picture);
  EXPECT_TRUE(text->isNetworkError());
  EXPECT_EQ(text->error(), "the answer is not a picture: neither a PNG nor a JPEG picture");
}

// A JPEG picture of one colour, written by SDL2_image.
std::string jpegOf(int w, int h, Uint8 r, Uint8 g, Uint8 b) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, r, g, b, 255));
  std::vector<char> buffer(1 << 20);
  SDL_RWops* out = SDL_RWFromMem(buffer.data(), static_cast<int>(buffer.size()));
  const bool saved = IMG_SaveJPG_RW(surface, out, 0, 95) == 0;
  const auto size = static_cast<std::size_t>(SDL_RWtell(out));
  SDL_RWclose(out);
  SDL_FreeSurface(surface);
  return saved ? std::string(buffer.data(), size) : std::string();
}

TEST(Http, DecodesJpeg) {
  HttpWorld w;
  w.server.jpeg = jpegOf(24, 12, 0, 0, 255);
  ASSERT_FALSE(w.server.jpeg.empty()) << IMG_GetError();
  auto photo = w.fetch(w.server.url("/photo.jpg"), HttpBody::Picture);
  ASSERT_FALSE(photo->isNetworkError()) << photo->error();
  EXPECT_EQ(photo->picture().width, 24);
  EXPECT_EQ(photo->picture().height, 12);
  const auto& px = photo->picture().pixels;
  EXPECT_LT(px[0], 16);  // blue, within the loss of the compression
  EXPECT_GT(px[2], 239);
  EXPECT_EQ(px[3], 255);
}

// Each failure ends the request as a network error whose text says what happened.
TEST(Http, EveryFailureIsANetworkErrorWithItsReason) {
  HttpWorld w;
  struct Case {
    std::string url;
    HttpBody body;
    std::string errorHas;
  };
  const std::vector<Case> cases = {
      {w.server.refusedUrl(), HttpBody::Text, "Failed to connect"},
      {w.server.silentUrl(), HttpBody::Text, "timed out"},
      {w.server.url("/truncated"), HttpBody::Text, "500 bytes remaining"},
      {w.server.url("/huge"), HttpBody::Text, "larger than the 1 MiB allowed for a text"},
      {w.server.url("/huge-announced"), HttpBody::Text, "larger than the 1 MiB allowed for a text"},
      {w.server.url("/huge"), HttpBody::Picture, "larger than the 8 MiB allowed for a picture"},
      {w.server.url("/giant.png"), HttpBody::Picture,
       "100000x100000 pixels, more than the 4096x4096 allowed"},
      {w.server.url("/giant.jpg"), HttpBody::Picture,
       "60000x60000 pixels, more than the 4096x4096 allowed"},
      {w.server.url("/wide.png"), HttpBody::Picture, "4097x1 pixels, more than the 4096x4096"},
      {w.server.url("/redirect-ftp"), HttpBody::Text, "ftp"},
      {w.server.url("/redirect-file"), HttpBody::Text, "file"},
      {w.server.url("/loop/0"), HttpBody::Text, "redirects"},
      {"ftp://127.0.0.1/catalogue.txt", HttpBody::Text, "ftp"},
      {"not an address", HttpBody::Text, ""},
  };
  for (const Case& c : cases) {
    auto request = w.fetch(c.url, c.body);
    ASSERT_TRUE(request->isDone()) << c.url;
    EXPECT_TRUE(request->isNetworkError()) << c.url;
    EXPECT_FALSE(request->error().empty()) << c.url;
    EXPECT_NE(request->error().find(c.errorHas), std::string::npos)
        << c.url << ": " << request->error();
    EXPECT_TRUE(request->text().empty()) << c.url;
  }
}

// The pictures of one screen share a budget of decoded pixels; the next screen has all of it.
TEST(Http, PicturesPastTheScreensPixelBudgetAreRefused) {
  HttpLimits limits = HttpWorld::shortLimits();
  limits.picturePixelBudget = 2 * 16 * 8 * 4;  // two of the 16x8 red pictures
  HttpWorld w(limits);
  for (int i = 0; i < 2; ++i) {
    auto fits = w.fetch(w.server.url("/pictures/red.png"), HttpBody::Picture);
    EXPECT_FALSE(fits->isNetworkError()) << fits->error();
  }
  auto over = w.fetch(w.server.url("/pictures/red.png"), HttpBody::Picture);
  EXPECT_TRUE(over->isNetworkError());
  EXPECT_THAT(over->error(),
              testing::HasSubstr("the pictures of this screen would take more than"
                                 " 1024 bytes once decoded (this one is 16x8 pixels)"));
  EXPECT_TRUE(over->picture().pixels.empty());
  w.engine->destroySceneObjects();  // the screen goes
  auto next = w.fetch(w.server.url("/pictures/red.png"), HttpBody::Picture);
  EXPECT_FALSE(next->isNetworkError()) << next->error();
}

TEST(Http, ARunWithoutATransportFailsEveryRequest) {
  Engine engine(gameRegistry());
  auto request = HttpRequest::get(engine, "http://127.0.0.1:1/", HttpBody::Text)->send();
  EXPECT_TRUE(request->isDone());
  EXPECT_TRUE(request->isNetworkError());
  EXPECT_EQ(request->error(), "no network in this run");
}

TEST(Http, ReleasingOrDroppingARequestMidDownloadStopsIt) {
  HttpWorld w;
  auto released = HttpRequest::get(*w.engine, w.server.silentUrl(), HttpBody::Text)->send();
  auto dropped = HttpRequest::get(*w.engine, w.server.url("/huge"), HttpBody::Picture)->send();
  for (int i = 0; i < 5; ++i)
    w.engine->runFrame(1.0f / 60.0f);
  released->release();
  EXPECT_TRUE(released->isNetworkError());
  dropped.reset();
  // Later frames poll nothing that is gone; the engine outliving or dying before a request is
  // fine either way (the sanitizer build checks nothing leaks).
  for (int i = 0; i < 5; ++i)
    w.engine->runFrame(1.0f / 60.0f);
  auto outlives = HttpRequest::get(*w.engine, w.server.url("/huge"), HttpBody::Text)->send();
  w.engine->runFrame(1.0f / 60.0f);
  w.engine.reset();
  EXPECT_FALSE(outlives->isDone());
  outlives.reset();
}

}  // namespace
