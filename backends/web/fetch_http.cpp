/*
 * Downloads over the browser's fetch and holds each outcome until a frame starts, so requests are
 * completed or failed there and not inside a browser callback. start creates a Handle, which
 * enters itself in live_, and begins the fetch. The callbacks record an outcome through finish,
 * and frameStart delivers it and takes the handle off the list. A transfer keeps references to its
 * request and its transport, so both must outlive it.
 */
#include "backends/web/fetch_http.hpp"

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>
#include <vector>

#include "platform/core/engine_system.hpp"
#include "platform/net/browser.hpp"
#include "platform/util/text_file.hpp"

namespace {

// The browser's callbacks reach this object through a raw pointer in userData, so it can't be
// copied, and its destructor closes the fetch.
class FetchTransfer : public HttpTransfer {
 public:
  FetchTransfer(HttpRequest& request, const HttpLimits& limits)
      : request_(request), cap_(limits.capFor(request.body())) {}
  ~FetchTransfer() override { close(); }
  FetchTransfer(const FetchTransfer&) = delete;
  FetchTransfer& operator=(const FetchTransfer&) = delete;

  void begin(const HttpLimits& limits) {
    // A refused address ends the transfer without a fetch; the failure still waits in error_ for
    // deliver, like any other.
    if (!isWebAddress(request_.url())) {
      finish(false, 0, "only http and https addresses are downloaded");
      return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned>(limits.totalTimeoutMs);
    attr.userData = this;
    attr.onsuccess = &FetchTransfer::succeeded;
    attr.onerror = &FetchTransfer::failed;
    attr.onprogress = &FetchTransfer::progressed;
    fetch_ = emscripten_fetch(&attr, request_.url().c_str());
  }

  // Delivers the outcome, once the browser gave one, on the engine's frame.
  bool deliver(const FetchPictureDecoder& decoder) {
    // False means there is no outcome yet, and the transfer stays listed for the next frame.
    if (!ended_) return false;
    if (!ok_) {
      request_.fail(error_);
    } else if (request_.body() == HttpBody::Picture) {
      RgbaPicture picture;
      std::string why;
      if (!decoder || !decoder(body_, picture, why))
        request_.fail("the answer is not a picture: " + (decoder ? why : "no decoder"));
      else
        request_.complete(status_, {}, std::move(picture));
    } else {
      request_.complete(status_, std::move(body_), {});
    }
    body_ = {};
    return true;
  }

 private:
  static FetchTransfer* of(emscripten_fetch_t* fetch) {
    return static_cast<FetchTransfer*>(fetch->userData);
  }

  static void succeeded(emscripten_fetch_t* fetch) {
    if (FetchTransfer* t = of(fetch)) t->ended(fetch, true);
  }
  static void failed(emscripten_fetch_t* fetch) {
    // An answer with an error status is an answer; no status at all is a network error.
    if (FetchTransfer* t = of(fetch)) t->ended(fetch, fetch->status >= 100);
  }
  // Stops a body early, on the announced size or on what has arrived: with a cap of 1000, an
  // offset of 900 plus 200 new bytes makes 1100 and ends it. A body of exactly the cap is allowed.
  static void progressed(emscripten_fetch_t* fetch) {
    FetchTransfer* t = of(fetch);
    if (!t) return;
    if (fetch->totalBytes > t->cap_ || fetch->dataOffset + fetch->numBytes > t->cap_) t->overCap();
  }

  void ended(emscripten_fetch_t* fetch, bool answered) {
    // Checked again on the final size, so the cap doesn't depend on a progress event having come
    // first.
    if (answered && fetch->numBytes > cap_) return overCap();
    if (answered) {
      // The bytes are copied here because close, below, releases the fetch and its buffer.
      body_.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
      finish(true, fetch->status, {});
    } else {
      finish(false, 0,
             fetch->statusText[0] ? std::string(fetch->statusText)
                                  : std::string("no answer from ") + request_.url());
    }
    close();
  }

  void overCap() {
    finish(false, 0,
           "the answer is larger than the " + byteSizeText(cap_) + " allowed for a " +
               (request_.body() == HttpBody::Text ? "text" : "picture"));
    close();
  }

  // The first outcome stands and later ones are ignored, so an answer over the cap can't turn into
  // another result afterwards.
  void finish(bool ok, long status, std::string error) {
    if (ended_) return;
    ended_ = true;
    ok_ = ok;
    status_ = status;
    error_ = std::move(error);
  }

  // fetch_ is cleared before the fetch is closed, so a repeated call, such as the destructor's
  // after a finished transfer, does nothing.
  void close() {
    if (!fetch_) return;
    emscripten_fetch_t* fetch = fetch_;
    fetch_ = nullptr;
    fetch->userData = nullptr;  // a late callback finds nobody
    emscripten_fetch_close(fetch);
  }

  HttpRequest& request_;
  // The largest body accepted, in bytes, chosen once from the kind of body the request wants.
  std::size_t cap_;
  emscripten_fetch_t* fetch_ = nullptr;
  bool ended_ = false;
  bool ok_ = false;
  long status_ = 0;
  std::string error_;
  std::string body_;
};

// Keeps the live transfers so the frame can hand over the finished ones.
class FetchHttpTransport : public HttpTransport, public EngineSystem {
 public:
  FetchHttpTransport(HttpLimits limits, FetchPictureDecoder decoder)
      : limits_(limits), decoder_(std::move(decoder)) {}

  std::unique_ptr<HttpTransfer> start(HttpRequest& request) override {
    auto transfer = std::make_unique<Handle>(*this, request, limits_);
    // The handle is already in live_ by now, so even an address refused at once is delivered at a
    // later frame start.
    transfer->begin(limits_);
    return transfer;
  }

  void frameStart() override {
    // Delivering may drop a request, and with it its transfer: walk a copy.
    const std::vector<Handle*> live = live_;
    // An earlier delivery in this loop may have destroyed a later handle, so each copied pointer
    // is looked up in live_ before it is used.
    for (Handle* t : live)
      if (contains(t) && t->deliver(decoder_)) forget(t);
  }

 private:
  struct Handle : FetchTransfer {
    Handle(FetchHttpTransport& owner, HttpRequest& request, const HttpLimits& limits)
        : FetchTransfer(request, limits), owner_(owner) {
      owner_.live_.push_back(this);
    }
    // Dropping a transfer early takes it off the list, so no frame visits it again; after a
    // delivery it may already be gone, and forget then finds nothing to erase.
    ~Handle() override { owner_.forget(this); }
    FetchHttpTransport& owner_;
  };

  bool contains(Handle* t) const {
    for (Handle* h : live_)
      if (h == t) return true;
    return false;
  }
  void forget(Handle* t) {
    for (auto it = live_.begin(); it != live_.end(); ++it)
      if (*it == t) {
        live_.erase(it);
        return;
      }
  }

  HttpLimits limits_;
  FetchPictureDecoder decoder_;
  std::vector<Handle*> live_;
};

}  // namespace

// Both members point to one object, which lives as long as either is held. Its frameStart has to
// run, or no request ever gets its outcome.
FetchHttp makeFetchHttp(const HttpLimits& limits, FetchPictureDecoder decoder) {
  auto transport = std::make_shared<FetchHttpTransport>(limits, std::move(decoder));
  return {transport, transport};
}
