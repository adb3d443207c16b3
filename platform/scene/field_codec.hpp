/*
 * Maps JSON to typed fields and back through a codec picked by the field's type at compile time.
 * Validation returns nothing for a good value or a text naming what was expected; applying then
 * writes the value into the field. The order is binding: applying indexes, converts and
 * dereferences without checks of its own. Lists pass the work on to their element's codec, while
 * references and listeners go to the two abstract contexts, so the codecs need no knowledge of how
 * scenes are stored or built.
 */
#pragma once
// How each field type reads from scene data, is checked before anything is built, and is
// written back for traces. Add a specialisation to support a new field type.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/ref.hpp"
#include "platform/core/scene_event.hpp"
#include "platform/scene/asset_refs.hpp"
#include "platform/scene/enum_info.hpp"
#include "platform/scene/json_limits.hpp"
#include "platform/util/math.hpp"

class GameObject;
class Component;
class ComponentRegistry;

// What validation knows about the scene file being checked.
class ValidationContext {
 public:
  virtual ~ValidationContext() = default;
  // Empty when the reference names an object of the file; otherwise what is wrong with it.
  virtual std::optional<std::string> checkObjectRef(const std::string& ref) const = 0;
  // Also checks that the object carries a component of the given class (or one derived from it).
  virtual std::optional<std::string> checkComponentRef(const std::string& ref,
                                                       std::type_index type) const = 0;
  // Empty when the listener is good; otherwise the reason, which the event codec prefixes with the
  // listener's index.
  virtual std::optional<std::string> checkListener(const nlohmann::json& listener) const = 0;
};

// What building needs: references resolved to the objects just created.
class BuildContext {
 public:
  virtual ~BuildContext() = default;
  virtual GameObject* resolveObject(const std::string& ref) = 0;
  // Returns the base class; the reference codec casts the result down to the type it holds.
  virtual Component* resolveComponent(const std::string& ref, std::type_index type) = 0;
  virtual void bindListener(SceneEvent& event, const nlohmann::json& listener) = 0;
};

// True for a number that a float holds as a finite value (1e39 is a finite double only).
inline bool isFiniteFloat(const nlohmann::json& j) {
  if (!j.is_number()) return false;
  // The limit is compared as double, because converting a value beyond the float range first would
  // have no defined result.
  const double v = j.get<double>();
  return std::isfinite(v) && std::fabs(v) <= static_cast<double>(std::numeric_limits<float>::max());
}

// Declared but not defined, so a field type without a codec fails to compile. Enable lets whole
// families, such as enumerations, be matched by a condition.
template <class T, class Enable = void>
struct FieldCodec;

template <>
struct FieldCodec<bool> {
  static std::string describe() { return "true or false"; }
  static std::optional<std::string> validate(const nlohmann::json& j, const ValidationContext&) {
    if (j.is_boolean()) return std::nullopt;
    return describe();
  }
  static void apply(bool& v, const nlohmann::json& j, BuildContext&) { v = j.get<bool>(); }
  static nlohmann::json toJson(bool v) { return v; }
};

template <>
struct FieldCodec<int> {
  static std::string describe() { return "a whole number"; }
  static std::optional<std::string> validate(const nlohmann::json& j, const ValidationContext&) {
    // The reader keeps 2^63 to 2^64 - 1 as unsigned: read as signed they would wrap negative.
    if (j.is_number_unsigned()) {
      // 2147483647 passes and 2147483648 doesn't. Both sides are unsigned 64-bit, so the
      // comparison can't wrap.
      if (j.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
        return std::nullopt;
      return "a whole number in the 32-bit range";
    }
    // The parser stores whole numbers from 0 up as unsigned, so what comes here from text is
    // negative.
    if (j.is_number_integer()) {
      const auto v = j.get<std::int64_t>();
      if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
        return std::nullopt;
      return "a whole number in the 32-bit range";
    }
    // Also reached by 2.0, which JSON reading stores as floating point although its value is
    // whole.
    return describe();
  }
  static void apply(int& v, const nlohmann::json& j, BuildContext&) { v = j.get<int>(); }
  static nlohmann::json toJson(int v) { return v; }
};

template <>
struct FieldCodec<float> {
  static std::string describe() { return "a number"; }
  static std::optional<std::string> validate(const nlohmann::json& j, const ValidationContext&) {
    if (isFiniteFloat(j)) return std::nullopt;
    // A number that is merely too large, such as 1e39, gets a message about range, not about type.
    if (j.is_number()) return "a number within the float range (about 3.4e38)";
    return describe();
  }
  static void apply(float& v, const nlohmann::json& j, BuildContext&) { v = j.get<float>(); }
  static nlohmann::json toJson(float v) {
    // JSON can't express infinity or NaN, so they are written as null.
    return std::isfinite(v) ? nlohmann::json(v) : nlohmann::json(nullptr);
  }
};

template <>
struct FieldCodec<std::string> {
  static std::string describe() { return "a string"; }
  static std::optional<std::string> validate(const nlohmann::json& j, const ValidationContext&) {
    if (j.is_string()) return std::nullopt;
    return describe();
  }
  static void apply(std::string& v, const nlohmann::json& j, BuildContext&) {
    v = j.get<std::string>();
  }
  static nlohmann::json toJson(const std::string& v) { return v; }
};

template <>
struct FieldCodec<Vec2> {
  static std::string describe() { return "[x, y]"; }
  static std::optional<std::string> validate(const nlohmann::json& j, const ValidationContext&);
  static void apply(Vec2& v, const nlohmann::json& j, BuildContext&) {
    v = {j[0].get<float>(), j[1].get<float>()};
  }
  static nlohmann::json toJson(Vec2 v) { return {v.x, v.y}; }
};

template <>
struct FieldCodec<Vec3> {
  static std::string describe() { return "[x, y] or [x, y, z]"; }
  static std::optional<std::string> validate(const nlohmann::json& j, const ValidationContext&);
  static void apply(Vec3& v, const nlohmann::json& j, BuildContext&) {
    // Without a third number z becomes 0: [3, 4] gives (3, 4, 0).
    v = {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
  }
  static nlohmann::json toJson(Vec3 v) { return {v.x, v.y, v.z}; }
};

template <>
struct FieldCodec<Color> {
  static std::string describe() { return "[r, g, b], [r, g, b, a] (0..1) or \"#rrggbb[aa]\""; }
  static std::optional<std::string> validate(const nlohmann::json& j, const ValidationContext&);
  static void apply(Color& v, const nlohmann::json& j, BuildContext&);
  // Writes four numbers even when the colour was read from a hex string or from three channels.
  static nlohmann::json toJson(Color v) { return {v.r, v.g, v.b, v.a}; }
};

// Assets are named by strings; null or "" means none.
template <class Asset>
struct NamedAssetCodec {
  static std::string describe() { return Asset::kDescription; }
  static std::optional<std::string> validate(const nlohmann::json& j, const ValidationContext&) {
    if (j.is_string() || j.is_null()) return std::nullopt;
    return describe();
  }
  static void apply(Asset& v, const nlohmann::json& j, BuildContext&) {
    // Starts from a fresh asset so that no other member keeps an earlier value.
    v = Asset{};
    v.name = j.is_null() ? "" : j.get<std::string>();
  }
  static nlohmann::json toJson(const Asset& v) { return v.name; }
};
template <>
struct FieldCodec<Sprite> : NamedAssetCodec<Sprite> {};
template <>
struct FieldCodec<AudioClip> : NamedAssetCodec<AudioClip> {};
template <>
struct FieldCodec<TextAsset> : NamedAssetCodec<TextAsset> {};

// Works by name only and needs the names of E registered before use: with an empty table validate
// refuses every value.
template <class E>
struct FieldCodec<E, std::enable_if_t<std::is_enum_v<E>>> {
  static std::string describe() {
    std::string names;
    for (const auto& [n, v] : EnumNames<E>::info().members)
      names += (names.empty() ? "" : ", ") + n;
    return "one of " + names;
  }
  static std::optional<std::string> validate(const nlohmann::json& j, const ValidationContext&) {
    if (j.is_string() && EnumNames<E>::info().value(j.get<std::string>())) return std::nullopt;
    return describe();
  }
  static void apply(E& v, const nlohmann::json& j, BuildContext&) {
    v = static_cast<E>(*EnumNames<E>::info().value(j.get<std::string>()));
  }
  // A value without a name comes out as its number in a string, for example "7".
  static nlohmann::json toJson(E v) { return enumName(v); }
};

template <>
struct FieldCodec<SceneEvent> {
  static std::string describe() { return "a list of listeners"; }
  static std::optional<std::string> validate(const nlohmann::json& j, const ValidationContext& ctx);
  // Binds on top of what the event already has; unlike the list codec, nothing is cleared here.
  static void apply(SceneEvent& v, const nlohmann::json& j, BuildContext& ctx) {
    for (const auto& listener : j)
      ctx.bindListener(v, listener);
  }
  // Only the count is written, so the listeners can't be restored from it.
  static nlohmann::json toJson(const SceneEvent& v) { return v.listenerCount(); }
};

template <>
struct FieldCodec<Ref<GameObject>> {
  static std::string describe() { return "an object path (\"/a/b\" or \"#id\") or null"; }
  static std::optional<std::string> validate(const nlohmann::json& j,
                                             const ValidationContext& ctx) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_string()) return describe();
    return ctx.checkObjectRef(j.get<std::string>());
  }
  static void apply(Ref<GameObject>& v, const nlohmann::json& j, BuildContext& ctx) {
    v = j.is_null() ? nullptr : ctx.resolveObject(j.get<std::string>());
  }
  static nlohmann::json toJson(const Ref<GameObject>& v);
};

// Chosen when C derives from Component, so C must be a complete type wherever this is used.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
  static std::string describe() {
    return "an object path to an object with the component, or null";
  }
  static std::optional<std::string> validate(const nlohmann::json& j,
                                             const ValidationContext& ctx) {
    if (j.is_null()) return std::nullopt;
    if (!j.is_string()) return describe();
    return ctx.checkComponentRef(j.get<std::string>(), typeid(C));
  }
  static void apply(Ref<C>& v, const nlohmann::json& j, BuildContext& ctx) {
    // If the resolved component isn't a C, the cast yields null and the reference ends up empty.
    v = j.is_null() ? nullptr
                    : dynamic_cast<C*>(ctx.resolveComponent(j.get<std::string>(), typeid(C)));
  }
  static nlohmann::json toJson(const Ref<C>& v);
};

template <class V>
struct FieldCodec<std::vector<V>> {
  static std::string describe() { return "a list of " + FieldCodec<V>::describe(); }
  static std::optional<std::string> validate(const nlohmann::json& j,
                                             const ValidationContext& ctx) {
    if (!j.is_array()) return describe();
    // Stops at the first bad item. Nested lists chain their prefixes, as in "item 2: item 0: a
    // number".
    for (std::size_t i = 0; i < j.size(); ++i)
      if (auto e = FieldCodec<V>::validate(j[i], ctx))
        return "item " + std::to_string(i) + ": " + *e;
    return std::nullopt;
  }
  static void apply(std::vector<V>& v, const nlohmann::json& j, BuildContext& ctx) {
    // Clearing first makes resize create fresh elements, so none keeps an old value; this matters
    // for element types whose apply only adds, such as SceneEvent.
    v.clear();
    v.resize(j.size());
    for (std::size_t i = 0; i < j.size(); ++i)
      FieldCodec<V>::apply(v[i], j[i], ctx);
  }
  static nlohmann::json toJson(const std::vector<V>& v) {
    // Made an array explicitly so that an empty list is written as [] and not as null.
    nlohmann::json out = nlohmann::json::array();
    for (const auto& item : v)
      out.push_back(FieldCodec<V>::toJson(item));
    return out;
  }
};

nlohmann::json objectRefJson(const GameObject* object);

// A member of a full specialisation isn't a template, so without inline each source file that
// includes this would define it again.
inline nlohmann::json FieldCodec<Ref<GameObject>>::toJson(const Ref<GameObject>& v) {
  return objectRefJson(v.get());
}

template <class C>
nlohmann::json FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>>::toJson(
    const Ref<C>& v) {
  // Writes the path of the owning object; which component was meant isn't part of the output.
  return objectRefJson(v ? &v->gameObject() : nullptr);
}
