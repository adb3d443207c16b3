#pragma once
// HTTP on libcurl's multi interface: every transfer of the engine advances without blocking in
// the engine's frame start, so a slow server never stalls a frame; pictures are decoded off the
// main thread and handed over at a later frame start.
#include <functional>
#include <memory>
#include <string>

#include "platform/net/http_request.hpp"

class Engine;
class EngineSystem;

// Turns a downloaded body into pixels; false with the reason when it is not a picture. Runs on a
// thread of its own (see picture_decode_queue.hpp).
using PictureDecoder =
    std::function<bool(const std::string& bytes, RgbaPicture& out, std::string& error)>;

// The transport and the frame system that advances its transfers: one object seen two ways.
struct CurlHttp {
  std::shared_ptr<HttpTransport> transport;
  std::shared_ptr<EngineSystem> system;
};

// With frameWaitMs above 0, a frame with transfers in flight waits up to that long for the
// network (headless runs: their frames come back to back, and a download should take about as
// many frames as in the window).
CurlHttp makeCurlHttp(const HttpLimits& limits, PictureDecoder decoder, int frameWaitMs = 0);

// Installs the transport on the engine (as its HttpTransport service and a frame system).
void installCurlHttp(Engine& engine, const HttpLimits& limits, PictureDecoder decoder,
                     int frameWaitMs = 0);
