#pragma once
// The persistent key-value store for settings and records. Each key holds one value of one type;
// reading a key under another type than it was last written with gives that type's default.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/store/preference_write.hpp"

// Where the values live.
class PreferenceBackend {
 public:
  virtual ~PreferenceBackend() = default;
  virtual std::optional<PreferenceValue> read(std::string_view key) = 0;
  // Stores the writes, in order, in one transaction: after a crash either all of them are
  // applied or none. A conditional write is compared with the value its key holds inside that
  // transaction. True when they are durable; false (after logging why) when they are not yet.
  virtual bool commit(std::span<const PreferenceWrite> writes) = 0;
  // The attachment written together with the key's current value; none when the key was
  // written since without one. A backend that cannot keep attachments drops them.
  virtual std::optional<std::string> readAttachment(std::string_view key) {
    (void)key;
    return std::nullopt;
  }

  // One unconditional write of its own, with or without an attachment.
  bool write(std::string_view key, const PreferenceValue& value) {
    const PreferenceWrite one{std::string(key), value, StoreRule::Always, std::nullopt};
    return commit(std::span<const PreferenceWrite>(&one, 1));
  }
  bool writeWithAttachment(std::string_view key, const PreferenceValue& value,
                           std::string_view data) {
    const PreferenceWrite one{std::string(key), value, StoreRule::Always, std::string(data)};
    return commit(std::span<const PreferenceWrite>(&one, 1));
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

  // "Store it if it is better", decided by the backend against the value stored at the moment
  // of writing (another game may have written the key since this one read it).
  void setIntIfHigher(std::string_view key, std::int32_t value);
  void setFloatIfHigher(std::string_view key, float value);
  // A stored 0 counts as no value yet: any value replaces it.
  void setFloatIfLowerOrNone(std::string_view key, float value);

  // While a group is open, writes are collected (reads see them) and stored together in one
  // transaction when the outermost group closes: the keys of one result land all or none.
  class Group {
   public:
    explicit Group(PreferenceStore& store);
    ~Group();
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

   private:
    PreferenceStore& store_;
  };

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
  void write(std::string_view key, PreferenceValue value, StoreRule rule);
  std::optional<PreferenceValue> read(std::string_view key) const;

  std::unique_ptr<PreferenceBackend> backend_;
  std::map<std::string, AttachmentSource, std::less<>> sources_;
  int groupDepth_ = 0;
  std::vector<PreferenceWrite> grouped_;
  std::uint64_t writes_ = 0;
};

std::unique_ptr<PreferenceBackend> makeMemoryPreferenceBackend();
