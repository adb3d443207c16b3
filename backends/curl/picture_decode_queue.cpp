/*
 * Decodes submitted byte strings one after another on a single worker thread, which the first
 * submit starts. The job list, the flags and the count of pixel bytes used are shared under one
 * mutex, released while the decoder itself runs. The submitter keeps the returned job and reads
 * its result once done is set.
 */
#include "backends/curl/picture_decode_queue.hpp"

#include <chrono>

#include "platform/util/text_file.hpp"

PictureDecodeQueue::PictureDecodeQueue(PictureDecoder decoder, std::size_t screenBudgetBytes)
    : decoder_(std::move(decoder)), budget_(screenBudgetBytes) {}

PictureDecodeQueue::~PictureDecodeQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Set under the mutex, so the change cannot fall between the worker's test and its sleep and
    // be missed.
    stopping_ = true;
  }
  wake_.notify_one();
  if (worker_.joinable()) worker_.join();
}

std::shared_ptr<PictureDecodeQueue::Job> PictureDecodeQueue::submit(std::string bytes) {
  auto job = std::make_shared<Job>();
  job->bytes = std::move(bytes);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(job);
    if (!worker_.joinable()) worker_ = std::thread([this] { run(); });
  }
  wake_.notify_one();
  return job;
}

void PictureDecodeQueue::newScreen() {
  std::lock_guard<std::mutex> lock(mutex_);
  used_ = 0;
}

void PictureDecodeQueue::waitIdle(int ms) {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return jobs_.empty() && !busy_; });
}

void PictureDecodeQueue::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (stopping_) return;
    std::shared_ptr<Job> job = std::move(jobs_.front());
    jobs_.pop_front();
    // A cancel counts only until the decode starts; a job dropped here never gets done set.
    if (job->cancelled.load()) {
      if (jobs_.empty()) idle_.notify_all();
      continue;
    }
    busy_ = true;
    lock.unlock();
    RgbaPicture picture;
    std::string error;
    const bool decoded = decoder_ && decoder_(job->bytes, picture, error);
    job->bytes = {};
    const std::size_t bytes = picture.pixels.size();
    lock.lock();
    // With a budget of 100 and 80 used, a picture of 30 bytes is refused, while one of 20 still
    // fits.
    if (decoded && used_ + bytes > budget_) {
      job->error = "the pictures of this screen would take more than " + byteSizeText(budget_) +
                   " once decoded (this one is " + std::to_string(picture.width) + "x" +
                   std::to_string(picture.height) + " pixels)";
      picture = {};
    } else if (decoded) {
      used_ += bytes;
      job->decoded = true;
      job->picture = std::move(picture);
    } else {
      job->error = decoder_ ? error : "no decoder";
    }
    job->done.store(true);
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}
