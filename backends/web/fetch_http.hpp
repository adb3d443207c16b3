#pragma once
// HTTP in the browser through emscripten_fetch, with the limits the desktop's client keeps:
// http and https only, a total time-out, a cap on the body. The browser follows redirects by
// itself and answers only what the server's CORS headers allow the page to read.
#include <functional>
#include <memory>
#include <string>

#include "platform/net/http_request.hpp"

class EngineSystem;

using FetchPictureDecoder =
    std::function<bool(const std::string& bytes, RgbaPicture& out, std::string& error)>;

struct FetchHttp {
  std::shared_ptr<HttpTransport> transport;
  // Hands finished transfers to their requests at the start of a frame.
  std::shared_ptr<EngineSystem> system;
};

FetchHttp makeFetchHttp(const HttpLimits& limits, FetchPictureDecoder decoder);
