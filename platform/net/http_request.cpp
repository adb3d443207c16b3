/*
 * Carries a request from creation through send to a single outcome, which the transport reports by
 * complete or fail.
 */
#include "platform/net/http_request.hpp"

#include "platform/core/engine.hpp"

HttpRequest::HttpRequest(Engine& engine, std::string url, HttpBody body)
    : engine_(&engine), url_(std::move(url)), body_(body) {}

HttpRequest::~HttpRequest() = default;

std::shared_ptr<HttpRequest> HttpRequest::get(Engine& engine, std::string url, HttpBody body) {
  // The constructor is private, so make_shared cannot reach it; send needs shared ownership.
  return std::shared_ptr<HttpRequest>(new HttpRequest(engine, std::move(url), body));
}

std::shared_ptr<HttpRequest> HttpRequest::send() {
  if (!sent_) {
    sent_ = true;
    if (auto* transport = engine_->services().get<HttpTransport>())
      transfer_ = transport->start(*this);
    else
      fail("no network in this run");
  }
  return shared_from_this();
}

void HttpRequest::release() {
  // The transfer goes first, so it can no longer report into the request while its results are
  // cleared.
  transfer_.reset();
  if (!done_) fail("the request was released before it finished");
  text_.clear();
  text_.shrink_to_fit();
  picture_ = RgbaPicture{};
}

void HttpRequest::complete(long status, std::string text, RgbaPicture picture) {
  // The first outcome stands; later reports are ignored.
  if (done_) return;
  done_ = true;
  status_ = status;
  text_ = std::move(text);
  picture_ = std::move(picture);
}

void HttpRequest::fail(std::string error) {
  if (done_) return;
  done_ = true;
  network_error_ = true;
  error_ = std::move(error);
}
