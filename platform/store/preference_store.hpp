#pragma once
// The persistent key-value store for settings and records. Each key holds one value of one type;
// reading a key under another type than it was last written with gives that type's default.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// One stored value: a 32-bit int, a 32-bit float or a string.
using PreferenceValue = std::variant<std::int32_t, float, std::string>;

// Where the values live. A backend's write is durable when it returns true.
class PreferenceBackend {
 public:
  virtual ~PreferenceBackend() = default;
  virtual std::optional<PreferenceValue> read(std::string_view key) = 0;
  // Returns false (after logging why) when the value could not be stored.
  virtual bool write(std::string_view key, const PreferenceValue& value) = 0;

  // An attachment is data of the game's own kept with a key's value (the track of a best run
  // with its time). Writes the value and the attachment in one transaction, so that after a
  // crash either both are stored or neither. A backend that cannot keep attachments stores the
  // value alone.
  virtual bool writeWithAttachment(std::string_view key, const PreferenceValue& value,
                                   std::string_view data) {
    (void)data;
    return write(key, value);
  }
  // The attachment written together with the key's current value; none when the key was
  // written since without one.
  virtual std::optional<std::string> readAttachment(std::string_view key) {
    (void)key;
    return std::nullopt;
  }
  // A number that moves when another connection (another game on the same file, a background
  // retry) has committed since it was last asked; a store nobody else writes keeps it at 0.
  virtual std::uint64_t outsideChanges() { return 0; }
};

class PreferenceStore {
 public:
  // A store without a backend keeps its values in memory.
  PreferenceStore();
  explicit PreferenceStore(std::unique_ptr<PreferenceBackend> backend);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  std::int32_t getInt(std::string_view key) const;
  float getFloat(std::string_view key) const;
  std::string getString(std::string_view key) const;

  void setInt(std::string_view key, std::int32_t value);
  void setFloat(std::string_view key, float value);
  void setString(std::string_view key, std::string_view value);

  // While a source is set for `key`, every write of the key stores what the source gives as the
  // key's attachment in the same transaction. An empty source stops that.
  using AttachmentSource = std::function<std::string()>;
  void setAttachmentSource(std::string_view key, AttachmentSource source);
  std::optional<std::string> getAttachment(std::string_view key) const;

  // Moves whenever a stored value may have changed: a write through this store or a commit by
  // another connection. A reader that keeps a value can ask this instead of reading it again.
  std::uint64_t changeStamp() const { return writes_ + backend_->outsideChanges(); }

  // Swaps the storage, e.g. when the command line names a store file.
  void setBackend(std::unique_ptr<PreferenceBackend> backend);

 private:
  void write(std::string_view key, const PreferenceValue& value);

  std::unique_ptr<PreferenceBackend> backend_;
  std::map<std::string, AttachmentSource, std::less<>> sources_;
  std::uint64_t writes_ = 0;
};

std::unique_ptr<PreferenceBackend> makeMemoryPreferenceBackend();
