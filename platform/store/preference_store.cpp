/*
 * Keeps typed values by key behind a swappable backend, with an in-memory one as the default.
 * Setters all end in one private write, which either commits at once or, while a group is open,
 * queues the write until the outermost group closes. Reads lay that queue over what the backend
 * holds, so a caller sees its own pending writes. Conditional writes travel with their rule and
 * are decided at commit, not when the setter is called.
 */
#include "platform/store/preference_store.hpp"

#include <map>

namespace {
class MemoryBackend final : public PreferenceBackend {
 public:
  std::optional<PreferenceValue> read(std::string_view key) override {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
  }
  bool commit(std::span<const PreferenceWrite> writes) override {
    for (const PreferenceWrite& w : writes) {
      // The key is read again for each write, so a later write in the batch is judged against what
      // earlier ones left. A refused write leaves the old attachment in place too.
      if (!admits(w, read(w.key))) continue;
      values_.insert_or_assign(w.key, w.value);
      if (w.attachment)
        attachments_.insert_or_assign(w.key, *w.attachment);
      else
        attachments_.erase(w.key);
    }
    return true;
  }
  std::optional<std::string> readAttachment(std::string_view key) override {
    auto it = attachments_.find(key);
    if (it == attachments_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::string, PreferenceValue, std::less<>> values_;
  std::map<std::string, std::string, std::less<>> attachments_;
};

// A missing key and one of another type look alike to the caller: both give 0 or an empty string.
template <class T>
T readAs(const std::optional<PreferenceValue>& value) {
  if (!value) return T{};
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  return T{};  // stored under another type
}
}  // namespace

std::unique_ptr<PreferenceBackend> makeMemoryPreferenceBackend() {
  return std::make_unique<MemoryBackend>();
}

PreferenceStore::PreferenceStore() : backend_(makeMemoryPreferenceBackend()) {}
// A null backend is replaced here and in setBackend, so backend_ can be used elsewhere without a
// check.
PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceBackend> backend)
    : backend_(backend ? std::move(backend) : makeMemoryPreferenceBackend()) {}
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::setBackend(std::unique_ptr<PreferenceBackend> backend) {
  backend_ = backend ? std::move(backend) : makeMemoryPreferenceBackend();
  ++writes_;  // every value may differ in the new storage
}

std::optional<PreferenceValue> PreferenceStore::read(std::string_view key) const {
  return afterWrites(grouped_, key, backend_->read(key)).value;
}

std::int32_t PreferenceStore::getInt(std::string_view key) const {
  return readAs<std::int32_t>(read(key));
}
float PreferenceStore::getFloat(std::string_view key) const {
  return readAs<float>(read(key));
}
std::string PreferenceStore::getString(std::string_view key) const {
  return readAs<std::string>(read(key));
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
  write(key, value, StoreRule::Always);
}
void PreferenceStore::setFloat(std::string_view key, float value) {
  write(key, value, StoreRule::Always);
}
void PreferenceStore::setString(std::string_view key, std::string_view value) {
  write(key, std::string(value), StoreRule::Always);
}
void PreferenceStore::setIntIfHigher(std::string_view key, std::int32_t value) {
  write(key, value, StoreRule::IfHigher);
}
void PreferenceStore::setFloatIfHigher(std::string_view key, float value) {
  write(key, value, StoreRule::IfHigher);
}
void PreferenceStore::setFloatIfLowerOrNone(std::string_view key, float value) {
  write(key, value, StoreRule::IfLowerOrNone);
}

void PreferenceStore::write(std::string_view key, PreferenceValue value, StoreRule rule) {
  ++writes_;
  PreferenceWrite w{std::string(key), std::move(value), rule, std::nullopt};
  // The source runs now, even in a group, so the attachment shows the state at the time of the set
  // call.
  if (auto source = sources_.find(key); source != sources_.end()) w.attachment = source->second();
  if (groupDepth_ > 0) {
    grouped_.push_back(std::move(w));
    return;
  }
  backend_->commit(std::span<const PreferenceWrite>(&w, 1));
}

PreferenceStore::Group::Group(PreferenceStore& store) : store_(store) {
  ++store_.groupDepth_;
}

// With two nested groups the inner close only lowers the depth from 2 to 1; the outer one commits.
// This also happens when an exception unwinds the group, so writes queued before it are still
// stored.
PreferenceStore::Group::~Group() {
  if (--store_.groupDepth_ > 0 || store_.grouped_.empty()) return;
  std::vector<PreferenceWrite> writes = std::move(store_.grouped_);
  store_.grouped_.clear();
  store_.backend_->commit(writes);
}

void PreferenceStore::setAttachmentSource(std::string_view key, AttachmentSource source) {
  if (source)
    sources_.insert_or_assign(std::string(key), std::move(source));
  else if (auto it = sources_.find(key); it != sources_.end())
    sources_.erase(it);
}

std::optional<std::string> PreferenceStore::getAttachment(std::string_view key) const {
  // A grouped write that changes the key brings its own attachment (or none).
  if (grouped_.empty()) return backend_->readAttachment(key);
  // The stored value is needed because a queued conditional write may not take effect against it.
  auto after = afterWrites(grouped_, key, backend_->read(key));
  return after.attachment ? *after.attachment : backend_->readAttachment(key);
}
