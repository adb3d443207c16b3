#include "backends/web/synced_store.hpp"

#include <emscripten.h>

namespace {

// parkingSyncStore is the page's (app/web/page.js): IDBFS syncs are asynchronous, the write
// itself is already committed to the in-memory file when it is called.
void requestSync() {
  EM_ASM({
    if (Module.parkingSyncStore) Module.parkingSyncStore();
  });
}

class SyncedBackend : public PreferenceBackend {
 public:
  explicit SyncedBackend(std::unique_ptr<PreferenceBackend> inner) : inner_(std::move(inner)) {}

  std::optional<PreferenceValue> read(std::string_view key) override { return inner_->read(key); }
  bool commit(std::span<const PreferenceWrite> writes) override {
    return synced(inner_->commit(writes));
  }
  std::optional<std::string> readAttachment(std::string_view key) override {
    return inner_->readAttachment(key);
  }

 private:
  static bool synced(bool written) {
    if (written) requestSync();
    return written;
  }
  std::unique_ptr<PreferenceBackend> inner_;
};

}  // namespace

std::unique_ptr<PreferenceBackend> syncedAfterWrites(std::unique_ptr<PreferenceBackend> inner) {
  return std::make_unique<SyncedBackend>(std::move(inner));
}
