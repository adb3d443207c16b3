// Building a checked scene: objects first, then components and their fields, then the event
// wiring. The engine holds every callback back until the whole scene stands, so that awake and
// onEnable see every object (active ones are found by name) and every field in place.
#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/scene_plan.hpp"
#include "platform/util/log.hpp"

namespace {

// Turns references in scene data into the objects already created, and listener entries into
// callbacks. Plan indexes serve as positions in `objects`, so both lists must keep the same order.
class SceneBinder final : public BuildContext {
 public:
  SceneBinder(const ScenePlan& plan, std::vector<GameObject*>& objects)
      : plan_(plan), objects_(objects) {}

  GameObject* resolveObject(const std::string& ref) override {
    if (ref.empty()) return nullptr;
    // "#door" is looked up as the id "door"; any other text is looked up whole as a path.
    if (ref[0] == '#') {
      auto it = plan_.byId.find(std::string_view(ref).substr(1));
      return it == plan_.byId.end() ? nullptr : objects_[static_cast<std::size_t>(it->second)];
    }
    auto it = plan_.byPath.find(ref);
    return it == plan_.byPath.end() ? nullptr
                                    : objects_[static_cast<std::size_t>(it->second.front())];
  }

  // Takes the first component, in the object's own order, whose kind is or derives from `type`;
  // components without a kind are passed over.
  Component* resolveComponent(const std::string& ref, std::type_index type) override {
    GameObject* o = resolveObject(ref);
    if (!o) return nullptr;
    for (const auto& c : o->components())
      if (c->kind() && c->kind()->isA(type)) return c.get();
    return nullptr;
  }

  void bindListener(SceneEvent& event, const nlohmann::json& l) override {
    GameObject* target = resolveObject(l["target"].get<std::string>());
    if (!target) return;
    const std::string kindName = l["kind"].get<std::string>();
    const nlohmann::json arg = l.value("arg", nlohmann::json());
    // GameObject is handled before the registry lookup: its listener always sets the active state,
    // so `arg` must be a boolean, or get<bool> throws.
    if (kindName == "GameObject") {
      Ref<GameObject> ref(target);
      const bool active = arg.get<bool>();
      event.addListener([ref, active] {
        if (GameObject* o = ref.get()) o->setActive(active);
      });
      return;
    }
    const ComponentKind* kind = target->engine().scenes().registry().find(kindName);
    Component* component =
        kind ? resolveComponent(l["target"].get<std::string>(), kind->type) : nullptr;
    if (!component) return;
    Ref<Component> ref(component);
    if (l.contains("set") && l["set"] == "enabled") {
      const bool enabled = arg.get<bool>();
      event.addListener([ref, enabled] {
        if (Component* c = ref.get()) c->setEnabled(enabled);
      });
      return;
    }
    if (l.contains("set")) {
      // The callback keeps a pointer into the kind's field list, so the registry must outlive the
      // listener and that list must not change. The field comes from the named kind even when the
      // component found is of a derived one; its accessor's cast holds for both.
      const FieldInfo* field = kind->field(l["set"].get<std::string>());
      event.addListener([ref, field, arg] {
        if (Component* c = ref.get()) {
          NullBuildContext none;
          field->apply(*c, arg, none);
        }
      });
      return;
    }
    const OperationInfo* op = pickOperation(*kind, l["call"].get<std::string>(), arg);
    if (!op) return;
    // The argument is converted once here, so each event call passes the stored value without
    // reading JSON again.
    const OperationArg value = operationArgFrom(*op, arg);
    event.addListener([ref, op, value] {
      if (Component* c = ref.get()) op->invoke(*c, value);
    });
  }

 private:
  // Setting a field from a listener happens after the build: references are not taken there.
  struct NullBuildContext final : BuildContext {
    GameObject* resolveObject(const std::string&) override { return nullptr; }
    Component* resolveComponent(const std::string&, std::type_index) override { return nullptr; }
    void bindListener(SceneEvent&, const nlohmann::json&) override {}
  };

  const ScenePlan& plan_;
  std::vector<GameObject*>& objects_;
};

}  // namespace

void buildScene(const ScenePlan& plan, Engine& engine) {
  engine.holdCallbacks();
  engine.reserveObjects(plan.objects.size());
  std::vector<GameObject*> objects;
  objects.reserve(plan.objects.size());
  for (const ObjectPlan& o : plan.objects) {
    // Works because the plan lists a parent before its children: index 0 is already in `objects`
    // when a child with parent 0 is reached. A negative parent marks a root.
    GameObject* parent = o.parent >= 0 ? objects[static_cast<std::size_t>(o.parent)] : nullptr;
    GameObject& object = engine.createObject(o.name, parent);
    object.setActive(o.active);
    object.setTag(o.tag);
    Transform& t = object.transform();
    t.setLocalPosition(o.position);
    t.setLocalRotation(o.rotation);
    t.setLocalScale(o.scale);
    objects.push_back(&object);
  }
  // Fields wait until every component exists, because a reference may name a component of an
  // object later in the file. The plan pointers stay valid as the plan is const here.
  std::vector<std::pair<Component*, const ComponentPlan*>> built;
  for (std::size_t i = 0; i < plan.objects.size(); ++i) {
    for (const ComponentPlan& cp : plan.objects[i].components) {
      Component& c = objects[i]->addComponent(cp.kind->create(), cp.kind);
      c.setEnabled(cp.enabled);
      built.emplace_back(&c, &cp);
    }
  }
  SceneBinder binder(plan, objects);
  for (auto& [component, cp] : built) {
    for (auto& [key, value] : cp->fields->items()) {
      // "kind" and "enabled" were used when the component was added, and keys starting with "//"
      // are comments, so none of them is looked up as a field.
      if (key == "kind" || key == "enabled" || key.rfind("//", 0) == 0) continue;
      if (const FieldInfo* f = cp->kind->field(key)) f->apply(*component, value, binder);
    }
  }
  engine.releaseCallbacks();  // awake, then onEnable, object by object in file order
}
