#pragma once
// HTTP GET of a text or a picture body. A request is created for an address, sent, and then
// polled once per frame by the transport installed on the engine (a routine can co_await it).
// Whatever holds the last reference releases it: dropping a request mid-download cancels the
// transfer. Without a transport (a run with no network) every request ends in a network error.
//
//   auto request = HttpRequest::get(engine, address, HttpBody::Text);
//   co_await request->send();
//   if (request->isNetworkError()) ... else use(request->text());
#include <cstddef>
#include <memory>
#include <string>

#include "platform/image/picture.hpp"

class Engine;
class HttpRequest;

enum class HttpBody { Text, Picture };

// The bounds every transfer keeps. A body above its cap is a network error: nothing the game
// downloads needs more, and an endless body must not fill the player's memory.
struct HttpLimits {
  long connectTimeoutMs = 10'000;
  long totalTimeoutMs = 30'000;
  long maxRedirects = 5;
  std::size_t textBodyCap = std::size_t{1} << 20;     // 1 MiB
  std::size_t pictureBodyCap = std::size_t{8} << 20;  // 8 MiB
  // The decoded pixels of one screen's pictures together; each picture is at most 4096x4096
  // (64 MiB) on its own.
  std::size_t picturePixelBudget = std::size_t{64} << 20;

  std::size_t capFor(HttpBody body) const {
    return body == HttpBody::Text ? textBodyCap : pictureBodyCap;
  }
};

// A transfer in flight; destroying it stops the transfer and frees what it holds.
class HttpTransfer {
 public:
  virtual ~HttpTransfer() = default;
};

// Moves requests over the network. Installed on the engine's services by a backend.
class HttpTransport {
 public:
  virtual ~HttpTransport() = default;
  // Starts the transfer; it reports into `request` (through HttpRequest::complete/fail) for as
  // long as the returned transfer lives.
  virtual std::unique_ptr<HttpTransfer> start(HttpRequest& request) = 0;
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  static std::shared_ptr<HttpRequest> get(Engine& engine, std::string url, HttpBody body);
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Starts the download (once; later calls change nothing) and returns this request to wait on.
  std::shared_ptr<HttpRequest> send();
  // Stops a running download and frees its buffers; the request then reads as a network error.
  void release();

  const std::string& url() const { return url_; }
  HttpBody body() const { return body_; }
  bool isDone() const { return done_; }
  // No answer at all: no connection, a timeout, a refused redirect, a body over its cap, a
  // picture that does not decode. An answer with an error status is not a network error.
  bool isNetworkError() const { return network_error_; }
  const std::string& error() const { return error_; }
  long responseCode() const { return status_; }
  const std::string& text() const { return text_; }
  const RgbaPicture& picture() const { return picture_; }
  // Hands the picture over (it is left empty), so that a large one is never copied.
  RgbaPicture takePicture() {
    RgbaPicture out = std::move(picture_);
    picture_ = {};
    return out;
  }

  // -- transport side ------------------------------------------------------------------------
  void complete(long status, std::string text, RgbaPicture picture);
  void fail(std::string error);

 private:
  HttpRequest(Engine& engine, std::string url, HttpBody body);

  Engine* engine_;
  std::string url_;
  HttpBody body_;
  bool sent_ = false;
  bool done_ = false;
  bool network_error_ = false;
  std::string error_;
  long status_ = 0;
  std::string text_;
  RgbaPicture picture_;
  std::unique_ptr<HttpTransfer> transfer_;
};

// Releases a request when it goes out of scope, so a routine that ends, or is stopped while it
// waits, never keeps a transfer running.
class ReleaseOnExit {
 public:
  explicit ReleaseOnExit(std::shared_ptr<HttpRequest> request) : request_(std::move(request)) {}
  ~ReleaseOnExit() {
    if (request_) request_->release();
  }
  ReleaseOnExit(const ReleaseOnExit&) = delete;
  ReleaseOnExit& operator=(const ReleaseOnExit&) = delete;

 private:
  std::shared_ptr<HttpRequest> request_;
};
