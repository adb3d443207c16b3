/*
 * Runs HTTP requests on one curl multi handle that advances only when the engine calls frameStart.
 * A started transfer collects its body through curl's write callback; once curl reports it done,
 * the transfer fails its request, completes it with text, or hands the bytes to the picture decode
 * queue. Decoded pictures are picked up at the end of frameStart, so requests are completed there
 * and not on the decoder's thread. Transport and transfers share ownership of the multi handle and
 * queue, which lets a transfer outlive the transport.
 */
#include "backends/curl/curl_http.hpp"

#include "backends/curl/picture_decode_queue.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/engine_system.hpp"
#include "platform/util/text_file.hpp"

namespace {

class CurlTransfer;

// The multi handle and the picture decoder's thread, shared by the transport and every transfer
// so that whichever goes last frees them after the easy handles are gone.
struct CurlMulti {
  // Null when curl's global or multi setup failed; begin then fails each request and frameStart
  // does nothing.
  CURLM* handle = nullptr;
  PictureDecodeQueue pictures;
  // Transfers whose body is being decoded; the transport hands their results over each frame.
  std::vector<CurlTransfer*> decoding;
  CurlMulti(PictureDecoder decoder, std::size_t pictureBudget)
      : pictures(std::move(decoder), pictureBudget) {
    // A function-local static, so global setup runs once per process and later instances reuse its
    // result.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    if (initialised) handle = curl_multi_init();
  }
  ~CurlMulti() {
    if (handle) curl_multi_cleanup(handle);
  }
  CurlMulti(const CurlMulti&) = delete;
  CurlMulti& operator=(const CurlMulti&) = delete;
};

class CurlTransfer : public HttpTransfer {
 public:
  CurlTransfer(std::shared_ptr<CurlMulti> multi, HttpRequest& request, const HttpLimits& limits)
      : multi_(std::move(multi)), request_(request), cap_(limits.capFor(request.body())) {}

  // Detaching comes first so that curl holds no pointer to this object; stopDecoding then takes it
  // off the shared decoding list. The share in multi_ is released only after both.
  ~CurlTransfer() override {
    detach();
    stopDecoding();
  }
  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  void begin(const HttpLimits& limits) {
    if (!multi_->handle || !(easy_ = curl_easy_init())) {
      request_.fail("the network library could not start a transfer");
      return;
    }
    // Emptied because finished takes a non-empty buffer as curl's own detail, and otherwise falls
    // back on the general text for the code.
    error_[0] = '\0';
    curl_easy_setopt(easy_, CURLOPT_URL, request_.url().c_str());
    // Lets frameStart get from a finished easy handle back to its transfer, so the object must
    // stay at this address.
    curl_easy_setopt(easy_, CURLOPT_PRIVATE, this);
    curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_);
    curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy_, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS, limits.totalTimeoutMs);
    // Refuses a body whose announced size is over the cap; write catches those that only prove too
    // long as they arrive.
    curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(cap_));
    curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::write);
    curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    if (curl_multi_add_handle(multi_->handle, easy_) != CURLM_OK) {
      curl_easy_cleanup(easy_);
      easy_ = nullptr;
      request_.fail("the network library could not start a transfer");
    }
  }

  // Called by the transport when curl reports the transfer finished.
  void finished(CURLcode code) {
    // The status has to be read before detach frees the easy handle.
    long status = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
    const std::string detail = error_[0] ? std::string(error_) : curl_easy_strerror(code);
    detach();
    std::string body = std::move(body_);
    body_ = {};
    // Tested before the general error, since a body cut off by write comes back as a plain write
    // error that would hide the reason. An HTTP error status is no failure here: a text answer
    // with 404 completes with status 404.
    if (over_cap_ || code == CURLE_FILESIZE_EXCEEDED) {
      request_.fail("the answer is larger than the " + byteSizeText(cap_) + " allowed for a " +
                    (request_.body() == HttpBody::Text ? "text" : "picture"));
    } else if (code != CURLE_OK) {
      request_.fail(detail);
    } else if (request_.body() == HttpBody::Picture) {
      // Decoded on the queue's thread; the request completes in a later frame (see delivered).
      status_ = status;
      decode_ = multi_->pictures.submit(std::move(body));
      multi_->decoding.push_back(this);
    } else {
      request_.complete(status, std::move(body), {});
    }
  }

  // Completes the request once its picture is decoded; true when it did (or it has none).
  bool delivered() {
    if (!decode_) return true;
    if (!decode_->done.load()) return false;
    // Taken out of decode_ before the request is told, so if that destroys this transfer,
    // stopDecoding finds no job and leaves the list entry for frameStart to erase.
    const std::shared_ptr<PictureDecodeQueue::Job> job = std::move(decode_);
    if (job->decoded)
      request_.complete(status_, {}, std::move(job->picture));
    else
      request_.fail("the answer is not a picture: " + job->error);
    return true;
  }

 private:
  void stopDecoding() {
    if (!decode_) return;
    decode_->cancelled.store(true);
    decode_.reset();
    auto& list = multi_->decoding;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
  }

  // Curl may call this many times per body. With a cap of 100 and 90 bytes held, 10 more are
  // accepted, while 20 more make 110 and stop the transfer.
  static std::size_t write(char* data, std::size_t size, std::size_t count, void* self) {
    auto& t = *static_cast<CurlTransfer*>(self);
    const std::size_t bytes = size * count;
    if (t.body_.size() + bytes > t.cap_) {
      t.over_cap_ = true;
      return 0;  // curl stops the transfer with a write error
    }
    t.body_.append(data, bytes);
    return bytes;
  }

  // Leaves the multi handle before being freed, as curl requires. Clearing easy_ makes a second
  // call harmless, as when the destructor follows finished.
  void detach() {
    if (!easy_) return;
    curl_multi_remove_handle(multi_->handle, easy_);
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
  }

  std::shared_ptr<CurlMulti> multi_;
  // Not owned: the request must still exist whenever the transfer reports to it.
  HttpRequest& request_;
  std::size_t cap_;
  std::shared_ptr<PictureDecodeQueue::Job> decode_;
  long status_ = 0;
  CURL* easy_ = nullptr;
  std::string body_;
  bool over_cap_ = false;
  char error_[CURL_ERROR_SIZE];
};

class CurlHttpTransport : public HttpTransport, public EngineSystem {
 public:
  CurlHttpTransport(HttpLimits limits, PictureDecoder decoder, int frameWaitMs)
      : multi_(std::make_shared<CurlMulti>(std::move(decoder), limits.picturePixelBudget)),
        limits_(limits),
        frame_wait_ms_(frameWaitMs) {}

  std::unique_ptr<HttpTransfer> start(HttpRequest& request) override {
    auto transfer = std::make_unique<CurlTransfer>(multi_, request, limits_);
    transfer->begin(limits_);
    return transfer;
  }

  void frameStart() override {
    if (!multi_->handle) return;
    int running = 0;
    curl_multi_perform(multi_->handle, &running);
    // With a wait of 0 the frame never blocks here. Otherwise it pauses for network activity up to
    // that many milliseconds, then performs again to use what arrived.
    if (running > 0 && frame_wait_ms_ > 0) {
      curl_multi_wait(multi_->handle, nullptr, 0, frame_wait_ms_, nullptr);
      curl_multi_perform(multi_->handle, &running);
    }
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(multi_->handle, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      CurlTransfer* transfer = nullptr;
      curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
      // Read the result before finishing: finishing frees the easy handle the message names.
      const CURLcode code = message->data.result;
      if (transfer) transfer->finished(code);
    }
    if (frame_wait_ms_ > 0 && !multi_->decoding.empty()) multi_->pictures.waitIdle(frame_wait_ms_);
    // A completed request may release others (its routine ends): take the list as it stands.
    std::vector<CurlTransfer*> waiting = multi_->decoding;
    for (CurlTransfer* transfer : waiting) {
      auto& list = multi_->decoding;
      // Looked up in the live list before the pointer is followed, because an earlier completion
      // may have destroyed this transfer. The second search is needed because delivered can change
      // the list and invalidate the iterator; it compares only the pointer's value.
      auto it = std::find(list.begin(), list.end(), transfer);
      if (it == list.end() || !transfer->delivered()) continue;
      list.erase(std::find(list.begin(), list.end(), transfer));
    }
  }

  // The scene is replaced: the next screen's pictures have the whole budget.
  void tearDownBegins() override { multi_->pictures.newScreen(); }

 private:
  std::shared_ptr<CurlMulti> multi_;
  HttpLimits limits_;
  int frame_wait_ms_;
};

}  // namespace

CurlHttp makeCurlHttp(const HttpLimits& limits, PictureDecoder decoder, int frameWaitMs) {
  // One object returned in both roles, with shared ownership; its transfers advance only if the
  // system role is registered too.
  auto transport = std::make_shared<CurlHttpTransport>(limits, std::move(decoder), frameWaitMs);
  return {transport, transport};
}

void installCurlHttp(Engine& engine, const HttpLimits& limits, PictureDecoder decoder,
                     int frameWaitMs) {
  CurlHttp http = makeCurlHttp(limits, std::move(decoder), frameWaitMs);
  engine.services().install<HttpTransport>(http.transport);
  engine.addSystem(http.system);
}
