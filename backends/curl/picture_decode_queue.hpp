#pragma once
// Decodes downloaded pictures on a thread of its own, one at a time in the order they came, so
// that no frame waits for a large picture. The pixels of one screen's pictures share a budget:
// a picture that would take the screen past it is refused (and its pixels freed at once), so a
// page of large pictures can never fill the memory.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "backends/curl/curl_http.hpp"
#include "platform/image/picture.hpp"

class PictureDecodeQueue {
 public:
  struct Job {
    std::string bytes;  // freed once decoded
    bool decoded = false;
    RgbaPicture picture;
    std::string error;
    std::atomic<bool> done{false};  // the fields above are the worker's until this is set
    std::atomic<bool> cancelled{false};
  };

  PictureDecodeQueue(PictureDecoder decoder, std::size_t screenBudgetBytes);
  // Finishes the decode under way, drops the rest and stops the thread.
  ~PictureDecodeQueue();
  PictureDecodeQueue(const PictureDecodeQueue&) = delete;
  PictureDecodeQueue& operator=(const PictureDecodeQueue&) = delete;

  std::shared_ptr<Job> submit(std::string bytes);
  // A new screen: its pictures start from the whole budget again.
  void newScreen();
  // Waits until every submitted picture is decoded, for at most `ms` (headless runs, whose
  // frames come back to back, take a picture in the frame it arrived as a window would).
  void waitIdle(int ms);

 private:
  void run();

  PictureDecoder decoder_;
  const std::size_t budget_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::shared_ptr<Job>> jobs_;
  bool busy_ = false;     // a picture is being decoded
  std::size_t used_ = 0;  // pixel bytes given to this screen's pictures
  bool stopping_ = false;
  std::thread worker_;
};
