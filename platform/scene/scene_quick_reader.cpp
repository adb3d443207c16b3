// The scene loader's quick reader: rapidjson's SAX events straight into the checker's plan.
#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/scene/json_value_builder.hpp"
#include "platform/scene/scene_checker.hpp"

namespace scene_reading {

// The quick path's SAX handler. Scene objects and their transforms go straight into the checker's
// plan; a component's text is passed over and read whole once it has ended (once per text), and
// values to skip go through a JsonValueBuilder (which checks them as nlohmann would). Returning
// false stops the parse, and the quick path gives up.
class SceneChecker::QuickReader : public NumbersAsText {
 public:
  QuickReader(SceneChecker& checker, PrefabExpander& prefabs, std::string_view text)
      : checker_(checker), prefabs_(prefabs), text_(text) {}

  rapidjson::InsituStringStream* stream = nullptr;  // for the offsets of prefab instances
  bool finished() const { return finished_; }

  bool Null() { return recording_ || (toBuilder() && delivered(value_.null())); }
  bool Bool(bool b) {
    if (recording_) return true;
    if (toBuilder()) return delivered(value_.boolean(b));
    if (expect_ != Expect::Active) return false;
    expect_ = Expect::Nothing;
    object().active = b;
    return true;
  }
  bool RawNumber(const char* text, rapidjson::SizeType length, bool) {
    if (recording_) return true;
    if (toBuilder()) return delivered(value_.number({text, length}));
    float v = 0.0f;
    if (frames_.empty() || !transformNumber({text, length}, v)) return false;  // a root number
    const Expect was = expect_;
    expect_ = Expect::Nothing;
    if (was == Expect::Rotation) {
      object().rotation = v;
      return true;
    }
    if (was == Expect::Scale) {
      object().scale = {v, v, 1.0f};
      return true;
    }
    Frame& frame = frames_.back();
    if (was != Expect::Nothing || frame.kind != Frame::Vector || frame.count == 3) return false;
    frame.values[frame.count++] = v;
    return true;
  }

  bool String(const char* chars, rapidjson::SizeType length, bool) {
    if (recording_) return true;
    const std::string_view text(chars, length);
    if (toBuilder()) return delivered(value_.string(text));
    if (!nlohmannTakesString(text)) return false;
    const Expect was = expect_;
    expect_ = Expect::Nothing;
    if (was == Expect::SceneName) return true;
    if (was == Expect::Name) {
      object().name.assign(text);
      return validObjectName(object().name);
    }
    if (was == Expect::Tag) {
      object().tag.assign(text);
      return true;
    }
    if (was == Expect::Id) {
      object().id.assign(text);
      return !text.empty();
    }
    return false;
  }

  bool Key(const char* chars, rapidjson::SizeType length, bool) {
    if (recording_) return true;
    const std::string_view key(chars, length);
    if (value_.building()) return value_.key(key);
    if (!nlohmannTakesString(key)) return false;
    Frame& frame = frames_.back();
    if (frame.kind == Frame::Transform) return transformKey(frame, key);
    if (frame.kind == Frame::Root) {
      // "objects" is read, "name" only checked to be a string, comments skipped.
      if (key == kSceneKeys[0] && !saw_objects_) {
        saw_objects_ = true;
        expect_ = Expect::Objects;
        return true;
      }
      if (key == kSceneKeys[1]) {
        expect_ = Expect::SceneName;
        return true;
      }
      expect_ = Expect::Skip;
      return keyIndex(kSceneKeys, key) > 0 || isComment(key);
    }
    expect_ = Expect::Skip;
    if (frame.instance || isComment(key)) return true;
    const int which = keyIndex(kObjectKeys, key);
    if (which < 0) {
      // A prefab instance's keys (or a mistake): the object is read again whole at its end.
      frame.instance = true;
      return true;
    }
    const unsigned bit = 1u << which;
    if (frame.seen & bit) return false;  // written twice
    frame.seen |= bit;
    expect_ = kObjectKeyValues[static_cast<std::size_t>(which)];
    return true;
  }

  bool StartObject() {
    if (++depth_ > kMaxJsonDepth) return false;
    if (recording_) return ++recording_;
    if (toBuilder()) return delivered(value_.startObject());
    if (frames_.empty()) {
      if (finished_) return false;
      frames_.push_back({Frame::Root});
      return true;
    }
    if (expect_ == Expect::Nothing && frames_.back().kind == Frame::Components) {
      recording_ = 1;
      component_start_ = stream->Tell() - 1;
      return true;
    }
    if (expect_ == Expect::Transform) {
      expect_ = Expect::Nothing;
      frames_.push_back({Frame::Transform, frames_.back().index});
      return true;
    }
    if (expect_ != Expect::Nothing || frames_.back().kind != Frame::Objects) return false;
    const Frame& list = frames_.back();
    if (list.depth > kMaxObjectDepth) return false;
    Frame object{Frame::Object};
    object.index = checker_.plan_->objects.size();
    object.parent = list.parent;
    object.depth = list.depth;
    object.start = stream->Tell() - 1;  // the brace just read
    checker_.plan_->objects.emplace_back().parent = object.parent;
    frames_.push_back(object);
    return true;
  }

  bool EndObject(rapidjson::SizeType) {
    --depth_;
    if (recording_) return --recording_ > 0 || finishComponent();
    if (value_.building()) return delivered(value_.end());
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (frame.kind == Frame::Root) return finished_ = saw_objects_;
    if (frame.kind == Frame::Transform) return true;
    return frame.kind == Frame::Object && finishObject(frame);
  }

  bool StartArray() {
    if (++depth_ > kMaxJsonDepth) return false;
    if (recording_) return ++recording_;
    if (toBuilder()) return delivered(value_.startArray());
    const Expect was = expect_;
    expect_ = Expect::Nothing;
    if (was == Expect::Objects) {
      frames_.push_back({Frame::Objects, 0, -1, 1});
    } else if (was == Expect::Children) {
      const Frame& object = frames_.back();
      frames_.push_back({Frame::Objects, 0, static_cast<int>(object.index), object.depth + 1});
    } else if (was == Expect::Components) {
      frames_.push_back({Frame::Components, frames_.back().index});
    } else if (was == Expect::Position || was == Expect::Scale) {
      Frame vector{Frame::Vector, frames_.back().index};
      vector.scale = was == Expect::Scale;
      frames_.push_back(vector);
    } else {
      return false;
    }
    return true;
  }

  bool EndArray(rapidjson::SizeType) {
    --depth_;
    if (recording_) return --recording_ > 0 || finishComponent();
    if (value_.building()) return delivered(value_.end());
    const Frame frame = frames_.back();
    frames_.pop_back();
    if (frame.kind != Frame::Vector) return true;
    // As readTransform reads them: [x, y] or [x, y, z], a missing z being 0 (position) or 1.
    if (frame.count < 2) return false;
    const Vec3 v{frame.values[0], frame.values[1],
                 frame.count > 2 ? frame.values[2] : (frame.scale ? 1.0f : 0.0f)};
    (frame.scale ? object().scale : object().position) = v;
    return true;
  }

 private:
  // What the next value is for.
  enum class Expect {
    Nothing,
    Objects,
    SceneName,  // the scene's own name: any other value than a string is left to the checks
    Name,
    Tag,
    Active,
    Id,
    Transform,
    Components,
    Children,
    Skip,
    Position,
    Rotation,
    Scale
  };
  // What each of kObjectKeys and kTransformKeys is read as, in their order.
  static constexpr std::array<Expect, kObjectKeys.size()> kObjectKeyValues = {
      Expect::Name,      Expect::Tag,        Expect::Active,  Expect::Id,
      Expect::Transform, Expect::Components, Expect::Children};
  static constexpr std::array<Expect, kTransformKeys.size()> kTransformKeyValues = {
      Expect::Position, Expect::Rotation, Expect::Scale};

  struct Frame {
    enum Kind { Root, Objects, Object, Components, Transform, Vector } kind;
    std::size_t index = 0;  // Object, Components: the object's place in the plan
    int parent = -1;        // Objects, Object: the parent object's place
    int depth = 0;          // Objects, Object: how deep the objects nest
    std::size_t start = 0;  // Object: the offset of its opening brace
    unsigned seen = 0;      // Object: the keys met
    bool instance = false;  // Object: it has keys of a prefab instance
    bool scale = false;     // Vector: a scale (else a position)
    int count = 0;          // Vector: the numbers read
    float values[3] = {};
  };

  ObjectPlan& object() { return checker_.plan_->objects[frames_.back().index]; }

  // Whether the event goes to a value being skipped (starting one if it opens such a value).
  bool toBuilder() {
    if (value_.building()) return true;
    if (expect_ != Expect::Skip) return false;
    expect_ = Expect::Nothing;
    value_.begin();
    return true;
  }

  // A transform's keys, read as readTransform reads them; it gives up on a key written twice.
  bool transformKey(Frame& frame, std::string_view key) {
    expect_ = Expect::Skip;
    if (isComment(key)) return true;
    const int which = keyIndex(kTransformKeys, key);
    if (which < 0 || (frame.seen & 1u << which)) return false;
    frame.seen |= 1u << which;
    expect_ = kTransformKeyValues[static_cast<std::size_t>(which)];
    return true;
  }

  // A number of a transform: one within the float range, as readTransform takes it.
  static bool transformNumber(std::string_view text, float& out) {
    Json n;
    if (!jsonNumberFromText(text, n) || !isFiniteFloat(n)) return false;
    out = n.get<float>();
    return true;
  }

  // A component's text has been passed over; the first one written so is read into a value and
  // checked, and later ones written alike share what it gave.
  bool finishComponent() {
    const std::string_view text = text_.substr(component_start_, stream->Tell() - component_start_);
    ObjectPlan& o = object();
    if (auto same = components_.find(text); same != components_.end()) {
      o.components.push_back(same->second);
      return true;
    }
    auto fields = std::make_shared<Json>();
    if (!jsonFromText(text, *fields) || !checker_.addComponent(std::move(fields), "", o))
      return false;
    components_.emplace(text, o.components.back());
    return true;
  }

  bool delivered(bool ok) {
    if (!ok) return false;
    if (!value_.complete()) return true;
    value_.take();  // a value skipped
    return true;
  }

  // Objects are pushed as they open; a prefab instance (or an object with a mistake) is read
  // again whole, expanded and collected as run() collects it, in the place it took.
  bool finishObject(const Frame& frame) {
    if (!frame.instance) return (frame.seen & 1u << keyIndex(kObjectKeys, "name")) != 0;
    const std::size_t end = stream->Tell();
    Json instance;
    if (!jsonFromText(text_.substr(frame.start, end - frame.start), instance)) return false;
    checker_.plan_->objects.resize(frame.index);
    prefabs_.expand(instance, "");
    if (!checker_.errors_.empty()) return false;
    checker_.collectObject(instance, "", frame.parent, "", frame.depth);
    return checker_.errors_.empty();
  }

  SceneChecker& checker_;
  PrefabExpander& prefabs_;
  std::string_view text_;
  JsonValueBuilder value_;
  std::vector<Frame> frames_;
  Expect expect_ = Expect::Nothing;
  int recording_ = 0;  // how deep inside a component's text the parse is (it builds nothing there)
  std::size_t component_start_ = 0;
  std::unordered_map<std::string_view, ComponentPlan> components_;  // by their text
  int depth_ = 0;
  bool saw_objects_ = false;
  bool finished_ = false;
};

std::optional<ParsedScene> SceneChecker::runQuick(std::string_view text) {
  quick_ = true;
  PrefabExpander prefabs(label_, prefabs_, nullptr, &errors_);  // run() says where problems are
  QuickReader handler(*this, prefabs, text);
  if (!readJsonText(text, handler) || !handler.finished() || !errors_.empty() || !indexObjects())
    return std::nullopt;
  for (std::size_t i = 0; i < pending_fields_.size(); ++i)
    checkFields(pending_fields_[i]);
  if (errors_.empty()) findCycles();
  if (!errors_.empty()) return std::nullopt;
  return finish();
}

}  // namespace scene_reading
