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
    return true;
  }

 private:
  std::map<std::string, PreferenceValue, std::less<>> values_;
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
  backend_->write(key, PreferenceValue{value});
}
void PreferenceStore::setFloat(std::string_view key, float value) {
  backend_->write(key, PreferenceValue{value});
}
void PreferenceStore::setString(std::string_view key, std::string_view value) {
  backend_->write(key, PreferenceValue{std::string(value)});
}
