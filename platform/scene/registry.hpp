#pragma once
// The component registry: kind names of the scene data mapped to factories, fields (for scene data
// and traces) and operations (for scene wiring and scripts). Each module registers its kinds
// next to its own code, from one register function per module.
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/kind_catalogue.hpp"
#include "platform/scene/enum_info.hpp"
#include "platform/scene/field_codec.hpp"

using Json = nlohmann::json;

// A constant argument of an operation call: none, bool, int, float, string (enums travel as int).
using OperationArg = std::variant<std::monostate, bool, int, float, std::string>;

enum class ArgKind { None, Bool, Int, Float, String, Enum };

// The documented bounds of a number (or of every number in a list), held to when a scene loads.
struct ValueRange {
  double low = -std::numeric_limits<double>::infinity();
  double high = std::numeric_limits<double>::infinity();
  bool lowExcluded = false;  // "greater than low" rather than "at least low"

  static ValueRange atLeast(double low) { return {low}; }
  static ValueRange above(double low) {
    return {low, std::numeric_limits<double>::infinity(), true};
  }
  static ValueRange between(double low, double high) { return {low, high}; }

  bool holds(const Json& value) const;
  // "greater than 0", "from 1 to 100000"...
  std::string describe() const;
};

struct FieldInfo {
  std::string name;
  bool isPrivate = false;  // readable by traces; scene data may not set it
  bool readOnly = false;   // a computed property
  bool isEvent = false;    // a SceneEvent: its value lists listeners
  std::string typeName;    // shown in messages: "a number", "an object path"...
  // For a reference the component looks up itself when the scene leaves it empty: what it looks
  // up, and the kind the reference points at (GameObject for an object reference).
  std::string lookup;
  std::type_index refersTo = typeid(void);
  // Checks a scene-data value without building anything; returns what was expected on failure.
  std::function<std::optional<std::string>(const Json&, const ValidationContext&)> validate;
  std::function<void(Component&, const Json&, BuildContext&)> apply;
  std::function<Json(const Component&)> read;
};

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  const EnumInfo* enumInfo = nullptr;
  // Bounds of a number argument, e.g. a count that sizes an allocation.
  std::optional<ValueRange> argRange;
  // The component's events that a call invokes before it returns, whatever the state (one of
  // them each call): a scene whose listeners lead from every one of them back to this call is
  // refused as an endless loop.
  std::vector<std::string> raises;
  std::function<void(Component&, const OperationArg&)> invoke;
};

// What a check of a whole component may ask about the scene file around it.
class SceneQuery {
 public:
  virtual ~SceneQuery() = default;
  // Whether the component's own object carries a component of the class (or one derived from it).
  virtual bool ownObjectHas(std::type_index type) const = 0;
  // Whether an object reference ("/a/b" or "#id") names the component's own object.
  virtual bool namesOwnObject(const std::string& ref) const = 0;
};

// A problem found by such a check: the field it is about ("" for the component as a whole) and
// the message.
struct FieldProblem {
  std::string field;
  std::string message;
};

// A kind's name, number and class are what the engine knows of it (KindIdentity).
struct ComponentKind : KindIdentity {
  std::vector<std::type_index> bases;  // registered classes this kind derives from
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  // Checks the kind's fields together once all are parsed (e.g. a curve with too few points).
  std::function<std::optional<std::string>(const Json& component)> validateWhole;
  // Checks the component against the rest of the scene (e.g. a joint naming its own object).
  std::function<std::optional<FieldProblem>(const Json& component, const SceneQuery& scene)>
      validateInScene;

  const FieldInfo* field(std::string_view fieldName) const;
  std::vector<const OperationInfo*> operationsNamed(std::string_view opName) const;
  bool isA(std::type_index t) const;
};

class ComponentRegistry;

template <class T>
class KindBuilder {
 public:
  KindBuilder(ComponentRegistry& registry, ComponentKind& kind)
      : registry_(registry), kind_(kind) {}

  // A public tunable: set by scene data, read by traces.
  template <class V>
  KindBuilder& field(std::string name, V T::*member) {
    return addField<V>(std::move(name), member, false);
  }
  // Private state: read by traces only.
  template <class V>
  KindBuilder& state(std::string name, V T::*member) {
    return addField<V>(std::move(name), member, true);
  }
  // A reference the component looks up itself (by name, on its own object, among its children)
  // when the scene leaves it empty; scene data may set it instead. `lookup` says what is looked
  // up, in the words of the scene-format document.
  template <class V>
  KindBuilder& reference(std::string name, Ref<V> T::*member, std::string lookup) {
    addField<Ref<V>>(std::move(name), member, false);
    kind_.fields.back().lookup = std::move(lookup);
    kind_.fields.back().refersTo = typeid(V);
    return *this;
  }
  // A computed value for traces.
  template <class Getter>
  KindBuilder& property(std::string name, Getter getter) {
    FieldInfo f;
    f.name = std::move(name);
    f.isPrivate = true;
    f.readOnly = true;
    f.typeName = "a read-only property";
    f.read = [getter](const Component& c) { return Json(getter(static_cast<const T&>(c))); };
    kind_.fields.push_back(std::move(f));
    return *this;
  }
  // An operation that scene wiring and scripts may call.
  KindBuilder& operation(std::string name, void (T::*method)()) {
    OperationInfo op;
    op.name = std::move(name);
    op.invoke = [method](Component& c, const OperationArg&) { (static_cast<T&>(c).*method)(); };
    kind_.operations.push_back(std::move(op));
    return *this;
  }
  template <class A>
  KindBuilder& operation(std::string name, void (T::*method)(A));
  template <class Fn>
  KindBuilder& operationFn(std::string name, ArgKind arg, Fn fn) {
    OperationInfo op;
    op.name = std::move(name);
    op.arg = arg;
    op.invoke = [fn](Component& c, const OperationArg& a) { fn(static_cast<T&>(c), a); };
    kind_.operations.push_back(std::move(op));
    return *this;
  }
  // Takes over the fields and operations of a registered base kind.
  template <class B>
  KindBuilder& inherits();
  KindBuilder& validateWith(std::function<std::optional<std::string>(const Json&)> check) {
    kind_.validateWhole = std::move(check);
    return *this;
  }
  // Holds a number field (or every number of a list field) to its documented bounds.
  KindBuilder& range(std::string_view fieldName, ValueRange bounds) {
    for (FieldInfo& f : kind_.fields) {
      if (f.name != fieldName) continue;
      f.validate = [check = std::move(f.validate), bounds](const Json& j,
                                                           const ValidationContext& ctx) {
        if (auto e = check(j, ctx)) return e;
        if (!bounds.holds(j)) return std::optional<std::string>(bounds.describe());
        return std::optional<std::string>();
      };
    }
    return *this;
  }
  // Bounds for the number argument of every overload named `opName`.
  KindBuilder& argRange(std::string_view opName, ValueRange bounds) {
    for (OperationInfo& op : kind_.operations)
      if (op.name == opName) op.argRange = bounds;
    return *this;
  }
  // Declares the events a call of `opName` always invokes (see OperationInfo::raises).
  KindBuilder& raises(std::string_view opName, std::vector<std::string> events) {
    for (OperationInfo& op : kind_.operations)
      if (op.name == opName) op.raises = events;
    return *this;
  }
  KindBuilder& validateInSceneWith(
      std::function<std::optional<FieldProblem>(const Json&, const SceneQuery&)> check) {
    kind_.validateInScene = std::move(check);
    return *this;
  }

 private:
  template <class V>
  KindBuilder& addField(std::string name, V T::*member, bool isPrivate) {
    FieldInfo f;
    f.name = std::move(name);
    f.isPrivate = isPrivate;
    f.isEvent = std::is_same_v<V, SceneEvent>;
    f.typeName = FieldCodec<V>::describe();
    f.validate = [](const Json& j, const ValidationContext& ctx) {
      return FieldCodec<V>::validate(j, ctx);
    };
    f.apply = [member](Component& c, const Json& j, BuildContext& ctx) {
      FieldCodec<V>::apply(static_cast<T&>(c).*member, j, ctx);
    };
    f.read = [member](const Component& c) {
      return FieldCodec<V>::toJson(static_cast<const T&>(c).*member);
    };
    kind_.fields.push_back(std::move(f));
    return *this;
  }

  ComponentRegistry& registry_;
  ComponentKind& kind_;
};

class ComponentRegistry : public KindCatalogue {
 public:
  template <class T>
  KindBuilder<T> kind(std::string name) {
    auto kind = std::make_unique<ComponentKind>();
    kind->name = name;
    kind->number = next_number_++;
    kind->type = typeid(T);
    kind->create = [] { return std::make_unique<T>(); };
    ComponentKind& ref = *kind;
    by_type_[ref.type] = &ref;
    kinds_[std::move(name)] = std::move(kind);
    return KindBuilder<T>(*this, ref);
  }
  // An abstract base (a collider) that references and wiring may name but scenes cannot create.
  template <class T>
  KindBuilder<T> abstractKind(std::string name) {
    auto builder = kindWithoutFactory<T>(std::move(name));
    return builder;
  }

  template <class E>
  void enumeration(std::string name, std::vector<std::pair<std::string, E>> members) {
    EnumInfo& info = EnumNames<E>::info();
    info.name = name;
    info.members.clear();
    for (auto& [n, v] : members)
      info.members.emplace_back(n, static_cast<int>(v));
    enums_[std::move(name)] = &info;
  }

  const ComponentKind* find(std::string_view name) const;
  const ComponentKind* byType(std::type_index type) const;
  const ComponentKind* kindOf(const Component& component) const;
  std::vector<std::string> kindNames() const;

  // A system the registered kinds need, installed into every engine made with this registry, after
  // the scene manager and the ones registered before it (KindCatalogue::equip).
  void equipEnginesWith(std::function<void(Engine&)> install);
  const ComponentKind* identityOf(const Component& component) const override {
    return kindOf(component);
  }
  void equip(Engine& engine) const override;

 private:
  template <class T>
  KindBuilder<T> kindWithoutFactory(std::string name) {
    auto kind = std::make_unique<ComponentKind>();
    kind->name = name;
    kind->number = next_number_++;
    kind->type = typeid(T);
    ComponentKind& ref = *kind;
    by_type_[ref.type] = &ref;
    kinds_[std::move(name)] = std::move(kind);
    return KindBuilder<T>(*this, ref);
  }

  std::map<std::string, std::unique_ptr<ComponentKind>, std::less<>> kinds_;
  std::map<std::type_index, const ComponentKind*> by_type_;
  std::map<std::string, const EnumInfo*, std::less<>> enums_;
  std::vector<std::function<void(Engine&)>> engine_systems_;
  int next_number_ = 0;
};

// -- template definitions ------------------------------------------------------------------------

template <class A>
struct OperationArgTraits;
template <>
struct OperationArgTraits<bool> {
  static constexpr ArgKind kind = ArgKind::Bool;
  static bool get(const OperationArg& a) { return std::get<bool>(a); }
};
template <>
struct OperationArgTraits<int> {
  static constexpr ArgKind kind = ArgKind::Int;
  static int get(const OperationArg& a) { return std::get<int>(a); }
};
template <>
struct OperationArgTraits<float> {
  static constexpr ArgKind kind = ArgKind::Float;
  static float get(const OperationArg& a) { return std::get<float>(a); }
};
template <>
struct OperationArgTraits<std::string> {
  static constexpr ArgKind kind = ArgKind::String;
  static std::string get(const OperationArg& a) { return std::get<std::string>(a); }
};
template <>
struct OperationArgTraits<const std::string&> : OperationArgTraits<std::string> {};
template <>
struct OperationArgTraits<std::string_view> : OperationArgTraits<std::string> {};

template <class T>
template <class A>
KindBuilder<T>& KindBuilder<T>::operation(std::string name, void (T::*method)(A)) {
  OperationInfo op;
  op.name = std::move(name);
  using Plain = std::remove_cvref_t<A>;
  if constexpr (std::is_enum_v<Plain>) {
    op.arg = ArgKind::Enum;
    op.enumInfo = &EnumNames<Plain>::info();
    op.invoke = [method](Component& c, const OperationArg& a) {
      (static_cast<T&>(c).*method)(static_cast<Plain>(std::get<int>(a)));
    };
  } else {
    op.arg = OperationArgTraits<A>::kind;
    op.invoke = [method](Component& c, const OperationArg& a) {
      (static_cast<T&>(c).*method)(OperationArgTraits<A>::get(a));
    };
  }
  kind_.operations.push_back(std::move(op));
  return *this;
}

template <class T>
template <class B>
KindBuilder<T>& KindBuilder<T>::inherits() {
  static_assert(std::is_base_of_v<B, T>);
  if (const ComponentKind* base = registry_.byType(typeid(B))) {
    kind_.bases.push_back(base->type);
    for (auto t : base->bases)
      kind_.bases.push_back(t);
    // The base's accessors cast to B, which is valid for a T.
    kind_.fields.insert(kind_.fields.begin(), base->fields.begin(), base->fields.end());
    kind_.operations.insert(kind_.operations.begin(), base->operations.begin(),
                            base->operations.end());
  }
  return *this;
}

// Operation calls with a constant JSON argument, as scene wiring and scripts give them.
bool operationAccepts(const OperationInfo& op, const Json& arg);
OperationArg operationArgFrom(const OperationInfo& op, const Json& arg);
// The overload of `name` that takes `arg`, or null.
const OperationInfo* pickOperation(const ComponentKind& kind, std::string_view name,
                                   const Json& arg);
