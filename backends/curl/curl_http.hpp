#pragma once
// HTTP on libcurl's multi interface: every transfer of the engine advances without blocking in
// the engine's frame start, so a slow server never stalls a frame.
#include <functional>
#include <string>

#include "platform/net/http_request.hpp"

class Engine;

// Turns a downloaded body into pixels; false with the reason when it is not a picture.
using PictureDecoder =
    std::function<bool(const std::string& bytes, RgbaPicture& out, std::string& error)>;

// Installs the transport on the engine (as its HttpTransport service and a frame system).
void installCurlHttp(Engine& engine, const HttpLimits& limits, PictureDecoder decoder);
