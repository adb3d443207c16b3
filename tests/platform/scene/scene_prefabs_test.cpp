// Prefabs: a scene places objects from assets/prefabs/NAME.json with overrides of their
// transform, fields and children by path; nested prefabs, references into the scene and
// problems reported at the file and JSON pointer where they were written.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/util/log.hpp"
#include "tests/support/store_scene.hpp"

namespace {

// Exercises prefab loading end to end through real files. Before each test the fixture writes a
// wheel and a truck prefab into a temporary asset folder. A test then supplies a scene as a file
// or as text, builds an Engine on that folder and loads the scene. Successful loads are checked by
// walking the resulting objects, failed ones by searching the captured log for the file and
// pointer of the mistake. Gauge is the component the JSON fills in, with a number, a string, a
// reference and an event, so each kind of value passes through prefabs and overrides.
class Gauge : public Component {
 public:
  // The defaults of level and label are part of the expectations: a gauge whose JSON leaves them
  // out must read 1 and "plain".
  float level = 1.0f;
  std::string label = "plain";
  Ref<GameObject> watched;
  SceneEvent onFull;
  // Not registered as a field, so scene data cannot set it; it counts calls that arrive through
  // the registered "hit" operation.
  int hits = 0;
  void hit() { ++hits; }
};

// The strings are the names the JSON uses for the kind, its fields and its operation; renaming one
// here breaks the prefab texts, override paths and expected messages below.
ComponentRegistry makeRegistry() {
  ComponentRegistry r;
  r.kind<Gauge>("Gauge")
      .field("level", &Gauge::level)
      .field("label", &Gauge::label)
      .field("watched", &Gauge::watched)
      .field("onFull", &Gauge::onFull)
      .operation("hit", &Gauge::hit);
  return r;
}

// A two-level prefab: "truck" holds a "wheel" prefab twice and refers to a scene object.
const char* kWheel = R"({"//": "one wheel", "name": "wheel",
  "transform": {"position": [0, -1]},
  "components": [{"kind": "Gauge", "label": "tyre"}],
  "children": [{"name": "hub", "components": [{"kind": "Gauge", "level": 2}]}]})";
// Override paths inside the truck start at the nested wheel, so "hub:Gauge.level" raises the rear
// hub from the wheel's 2 to 5 and leaves the front hub alone. "/depot" is not part of the prefab:
// a scene that places a truck has to supply that object.
const char* kTruck = R"({"name": "truck", "tag": "Player",
  "transform": {"position": [1, 2], "rotation": 10},
  "components": [{"kind": "Gauge", "watched": "/depot",
                  "onFull": [{"target": "/depot", "kind": "Gauge", "call": "hit"}]}],
  "children": [{"prefab": "wheel", "name": "front", "transform": {"position": [2, -1]}},
               {"prefab": "wheel", "name": "rear", "overrides": {"hub:Gauge.level": 5}}]})";

struct Prefabs : ::testing::Test {
  ComponentRegistry registry = makeRegistry();
  TempFolder folder;

  // The folders must exist before the first write, because ofstream does not create directories
  // and a failed open would pass silently.
  void SetUp() override {
    std::filesystem::create_directories(folder.path() / "scenes");
    std::filesystem::create_directories(folder.path() / "prefabs");
    prefab("wheel", kWheel);
    prefab("truck", kTruck);
  }
  // Replaces a prefab of the same name. The temporary stream closes at the end of the statement,
  // so the text is on disk before an engine reads it.
  void prefab(const std::string& name, const std::string& text) {
    std::ofstream(folder.path() / "prefabs" / (name + ".json")) << text;
  }
  void scene(const std::string& name, const std::string& text) {
    std::ofstream(folder.path() / "scenes" / (name + ".json")) << text;
  }
  // Builds the path from the same folder that config() hands to the engine, so it can be compared
  // with the start of a reported message.
  std::string prefabFile(const std::string& name) const {
    return (folder.path() / "prefabs" / (name + ".json")).string();
  }
  std::string sceneFile(const std::string& name) const {
    return (folder.path() / "scenes" / (name + ".json")).string();
  }
  EngineConfig config() const {
    EngineConfig c;
    c.assetDir = folder.path();
    return c;
  }
};

TEST_F(Prefabs, InstancesTakeTheirOverridesAndKeepThePrefabsWiring) {
  // The second truck uses every form of override: an empty path before the colon means the
  // instance's root, "PATH:KIND.FIELD" sets one field, and a bare path takes an object of keys to
  // merge.
  scene("lot", R"({"objects": [
    {"name": "depot", "components": [{"kind": "Gauge"}]},
    {"prefab": "truck"},
    {"prefab": "truck", "name": "truck2", "tag": "Untagged", "transform": {"position": [7, 8]},
     "overrides": {":Gauge.label": "second", "front:Gauge.level": 3,
                   "rear": {"active": false}, "front/hub": {"transform": {"rotation": 45}}},
     "components": [{"kind": "Gauge", "label": "extra"}],
     "children": [{"prefab": "wheel", "name": "spare"}]}
  ]})");
  Engine engine(registry, config());
  ASSERT_TRUE(engine.scenes().loadScene("lot"));

  // The scene gives this instance no name, so it is found under the prefab's own.
  GameObject* first = engine.find("truck");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->tag(), "Player");
  EXPECT_FLOAT_EQ(first->transform().position().x, 1);
  EXPECT_FLOAT_EQ(first->transform().rotation(), 10);
  auto* gauge = first->getComponent<Gauge>();
  ASSERT_NE(gauge, nullptr);
  EXPECT_EQ(gauge->label, "plain");
  EXPECT_EQ(gauge->watched.get(), engine.find("depot")) << "prefab references reach the scene";
  gauge->onFull.Invoke();
  EXPECT_EQ(engine.find("depot")->getComponent<Gauge>()->hits, 1);
  // The nested wheels: the instance's own transform replaces the wheel prefab's position.
  GameObject* front = first->findChild("front");
  ASSERT_NE(front, nullptr);
  // Local, because the truck itself stands at (1, 2) turned by 10 degrees; the wheel prefab alone
  // would give 0 here.
  EXPECT_FLOAT_EQ(front->transform().localPosition().x, 2);
  EXPECT_EQ(front->getComponent<Gauge>()->label, "tyre");
  EXPECT_FLOAT_EQ(first->findChild("rear")->findChild("hub")->getComponent<Gauge>()->level, 5);
  EXPECT_FLOAT_EQ(front->findChild("hub")->getComponent<Gauge>()->level, 2);

  GameObject* second = engine.find("truck2");
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->tag(), "Untagged");
  EXPECT_FLOAT_EQ(second->transform().position().x, 7);
  EXPECT_FLOAT_EQ(second->transform().rotation(), 10) << "transform keys merge one by one";
  // The prefab's gauge comes first, so this finds the overridden one and not the added "extra".
  EXPECT_EQ(second->getComponent<Gauge>()->label, "second");
  EXPECT_EQ(second->components().size(), 2u) << "the added component follows the prefab's";
  EXPECT_FLOAT_EQ(second->findChild("front")->getComponent<Gauge>()->level, 3);
  EXPECT_FALSE(second->findChild("rear")->activeSelf());
  // The local angle is the one written; in the world the truck's own 10 degrees would be added.
  EXPECT_FLOAT_EQ(second->findChild("front")->findChild("hub")->transform().localRotation(), 45);
  ASSERT_NE(second->findChild("spare"), nullptr);
  EXPECT_NE(second->findChild("spare")->findChild("hub"), nullptr);
  // The first instance is untouched by the second one's overrides.
  EXPECT_TRUE(first->findChild("rear")->activeSelf());
  EXPECT_FLOAT_EQ(first->findChild("front")->getComponent<Gauge>()->level, 1);
}

TEST_F(Prefabs, ProblemsAreReportedWhereTheyWereWritten) {
  prefab("loopA", R"({"name": "a", "children": [{"prefab": "loopB"}]})");
  prefab("loopB", R"({"name": "b", "children": [{"prefab": "loopA"}]})");
  prefab("broken", R"({"name": "x", "components": [{"kind": "Gauge", "level": "high"}]})");
  prefab("garbled", R"({"name": "x", )");
  // Nesting this deep would exhaust the stack of a reader that recurses once per bracket; the
  // expected outcome is an ordinary error at the field.
  prefab("deep", R"({"name": "x", "components": [{"kind": "Gauge", "level": )" +
                     std::string(100000, '[') + std::string(100000, ']') + "}]}");
  struct Case {
    // Pasted between the brackets of the scene's "objects" array, so it may hold several objects
    // separated by commas; the index in the expected pointer counts them from 0.
    const char* objects;
    std::string expected;  // a fragment of the message
  };
  const std::string lot = sceneFile("lot") + ": ";
  // Mistakes in an instance are expected at the scene file, mistakes in the prefab's text at the
  // prefab file. Pointers escape a slash inside a key as "~1", so the key "front/hub" appears as
  // "front~1hub". "../scenes/lot" names a file that does exist, yet must be unknown because it
  // lies outside the prefabs folder.
  const Case cases[] = {
      {R"({"prefab": "nothing"})", lot + "/objects/0/prefab: unknown prefab"},
      {R"({"prefab": "../scenes/lot"})", lot + "/objects/0/prefab: unknown prefab"},
      {R"({"prefab": 3})", lot + "/objects/0/prefab: expected the name of a prefab"},
      {R"({"prefab": "loopA"})", "prefab cycle: loopA -> loopB -> loopA"},
      {R"({"prefab": "truck", "overrides": {"spoiler:Gauge.level": 1}})",
       lot + "/objects/0/overrides/spoiler:Gauge.level: bad override path: no object \"spoiler\""},
      {R"({"prefab": "truck", "overrides": {"front:Nope.level": 1}})",
       "bad override path: \"front\" has no Nope component"},
      {R"({"prefab": "truck", "overrides": {"front:Gauge": 1}})",
       "bad override path: expected \"PATH:KIND.FIELD\""},
      {R"({"prefab": "truck", "overrides": {"front": {"colour": 1}}})",
       lot + "/objects/0/overrides/front/colour: unknown key"},
      {R"({"prefab": "truck", "overrides": {"front/hub:Gauge.level": "full"}})",
       lot + "/objects/0/overrides/front~1hub:Gauge.level: expected a number, got \"full\""},
      {R"({"prefab": "truck", "overrides": {":Gauge.levle": 1}})",
       lot + "/objects/0/overrides/:Gauge.levle: unknown field"},
      {R"({"prefab": "truck", "wheels": 4})", lot + "/objects/0/wheels: unknown key"},
      {R"({"prefab": "truck", "transform": {"position": "here"}})",
       lot + "/objects/0/transform/position: expected [x, y]"},
      {R"({"prefab": "broken"})",
       prefabFile("broken") + ": /components/0/level: expected a number, got \"high\""},
      {R"({"prefab": "garbled"})", prefabFile("garbled") + ":1:15: syntax error"},
      {R"({"prefab": "deep"})",
       prefabFile("deep") + ": /components/0/level/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0/0"},
      // A second instance is read from the prefab's text again: its problems are still found
      // where they were written.
      {R"({"name": "depot", "components": [{"kind": "Gauge"}]}, {"prefab": "truck"},
          {"prefab": "truck", "name": "t2", "overrides": {"rear/hub:Gauge.level": "full"}})",
       lot + "/objects/2/overrides/rear~1hub:Gauge.level: expected a number, got \"full\""},
      {R"({"name": "solo", "children": [{"prefab": "truck", "components": [{"kind": "Gauge", "level": []}]}]})",
       lot + "/objects/0/children/0/components/0/level: expected a number"},
  };
  for (const Case& c : cases) {
    scene("lot", std::string(R"({"objects": [)") + c.objects + "]}");
    Engine engine(registry, config());
    // Created before the load, so its survival shows that a failed load does not clear the running
    // scene.
    engine.createObject("current");
    LogCapture log;
    EXPECT_FALSE(engine.scenes().loadScene("lot")) << c.objects;
    EXPECT_TRUE(log.contains(c.expected))
        << c.objects << "\n wanted: " << c.expected
        << "\n got: " << (log.errors().empty() ? "" : log.errors()[0]);
    EXPECT_NE(engine.find("current"), nullptr) << "the current scene stays";
  }
}

TEST_F(Prefabs, NumbersBeyondSixtyFourBitsReadAsJsonReadsThem) {
  // An integer too large for 64 bits is a floating-point number in JSON, in a prefab as in a
  // scene: here in a prefab placed twice.
  prefab("huge", R"({"name": "huge", "components": [{"kind": "Gauge",
                     "level": 100000000000000000000}]})");
  // 1e20 is above the largest unsigned 64-bit value, about 1.8e19. Both placements are checked
  // because a repeated instance is read from the prefab's text again.
  scene("lot", R"({"objects": [{"prefab": "huge"}, {"prefab": "huge", "name": "again"}]})");
  Engine engine(registry, config());
  ASSERT_TRUE(engine.scenes().loadScene("lot"));
  for (const char* name : {"huge", "again"}) {
    ASSERT_NE(engine.find(name), nullptr) << name;
    EXPECT_FLOAT_EQ(engine.find(name)->getComponent<Gauge>()->level, 1e20f) << name;
  }
}

TEST_F(Prefabs, ScenesFromTextUseTheAssetFoldersPrefabsToo) {
  Engine engine(registry, config());
  // No scene file exists here: the given name "inline" takes the place of the path in messages,
  // while prefabs still come from the configured folder.
  ASSERT_TRUE(engine.scenes().loadSceneFromText(
      "inline", R"({"objects": [{"name": "depot", "components": [{"kind": "Gauge"}]},
                               {"prefab": "truck"}]})"));
  EXPECT_NE(engine.find("truck"), nullptr);
  LogCapture log;
  EXPECT_FALSE(engine.scenes().loadSceneFromText("inline", R"({"objects": [{"prefab": "van"}]})"));
  EXPECT_TRUE(log.contains("inline: /objects/0/prefab: unknown prefab"));
}

}  // namespace
