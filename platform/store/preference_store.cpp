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
  bool write(std::string_view key, const PreferenceValue& value) override {
    values_.insert_or_assign(std::string(key), value);
    attachments_.erase(std::string(key));
    return true;
  }
  bool writeWithAttachment(std::string_view key, const PreferenceValue& value,
                           std::string_view data) override {
    values_.insert_or_assign(std::string(key), value);
    attachments_.insert_or_assign(std::string(key), std::string(data));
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

template <class T>
T readAs(PreferenceBackend& backend, std::string_view key) {
  auto value = backend.read(key);
  if (!value) return T{};
  if (const T* typed = std::get_if<T>(&*value)) return *typed;
  return T{};  // stored under another type
}
}  // namespace

std::unique_ptr<PreferenceBackend> makeMemoryPreferenceBackend() {
  return std::make_unique<MemoryBackend>();
}

PreferenceStore::PreferenceStore() : backend_(makeMemoryPreferenceBackend()) {}
PreferenceStore::PreferenceStore(std::unique_ptr<PreferenceBackend> backend)
    : backend_(backend ? std::move(backend) : makeMemoryPreferenceBackend()) {}
PreferenceStore::~PreferenceStore() = default;

void PreferenceStore::setBackend(std::unique_ptr<PreferenceBackend> backend) {
  backend_ = backend ? std::move(backend) : makeMemoryPreferenceBackend();
  ++writes_;  // every value may differ in the new storage
}

std::int32_t PreferenceStore::getInt(std::string_view key) const {
  return readAs<std::int32_t>(*backend_, key);
}
float PreferenceStore::getFloat(std::string_view key) const {
  return readAs<float>(*backend_, key);
}
std::string PreferenceStore::getString(std::string_view key) const {
  return readAs<std::string>(*backend_, key);
}

void PreferenceStore::setInt(std::string_view key, std::int32_t value) {
  write(key, PreferenceValue{value});
}
void PreferenceStore::setFloat(std::string_view key, float value) {
  write(key, PreferenceValue{value});
}
void PreferenceStore::setString(std::string_view key, std::string_view value) {
  write(key, PreferenceValue{std::string(value)});
}

void PreferenceStore::write(std::string_view key, const PreferenceValue& value) {
  ++writes_;
  auto source = sources_.find(key);
  if (source == sources_.end())
    backend_->write(key, value);
  else
    backend_->writeWithAttachment(key, value, source->second());
}

void PreferenceStore::setAttachmentSource(std::string_view key, AttachmentSource source) {
  if (source)
    sources_.insert_or_assign(std::string(key), std::move(source));
  else if (auto it = sources_.find(key); it != sources_.end())
    sources_.erase(it);
}

std::optional<std::string> PreferenceStore::getAttachment(std::string_view key) const {
  return backend_->readAttachment(key);
}
