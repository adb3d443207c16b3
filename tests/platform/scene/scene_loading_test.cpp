// Scene data: a bad file is refused whole with file, JSON pointer and expectation; a good one is
// built with its references and wiring; background loads hold activation back until allowed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include <unistd.h>

#include "platform/core/engine.hpp"
#include "platform/scene/registry.hpp"
#include "platform/scene/scene_manager.hpp"
#include "platform/scene/scene_plan.hpp"
#include "platform/util/log.hpp"

namespace {

// Loads small scenes through the real scene manager, using a registry that knows just two test
// components, and then looks at the objects that came out or at the errors logged. One component
// records what event listeners do to it; the other holds a field of each kind and notes what it
// could see while it was being started. Scenes given as text are loaded outside a frame and
// checked straight away. The tests with files write them to a temporary folder first and run
// frames, since background loads and loads asked for during a frame take effect there.
enum class Mood { calm = 0, angry = 3 };

// Keeps the last value each operation was given, so a test can tell which listeners ran and with
// which argument.
class Target : public Component {
 public:
  int hits = 0;
  int lastInt = 0;
  std::string lastText;
  Mood lastMood = Mood::calm;
  float speed = 1.0f;
  void hit() { ++hits; }
  void setInt(int v) { lastInt = v; }
  void setText(std::string v) { lastText = std::move(v); }
  void setMood(Mood m) { lastMood = m; }
};

class Wired : public Component {
 public:
  float speed = 2.0f;
  bool flag = false;
  std::vector<float> curve;
  Ref<GameObject> other;
  Ref<Target> target;
  SceneEvent onFire;
  Mood mood = Mood::calm;
  float _secret = 0.0f;
  bool awokeWithTarget = false;
  bool enabledSawLaterRoot = false;
  // Noted at the moment of the call, because a look after loading could not tell whether the
  // reference was set before awake or after it.
  void awake() override { awokeWithTarget = static_cast<bool>(target); }
  // `inner` lies under the second root of the scene, and find passes over inactive objects. It is
  // found only if that later root is already built and active when the first root's component is
  // enabled.
  void onEnable() override { enabledSawLaterRoot = engine().find("inner") != nullptr; }
};

ComponentRegistry makeRegistry() {
  ComponentRegistry r;
  // The values have a gap: `angry` is second in the list but has the value 3, so a loader that
  // used the position instead would give the wrong Mood.
  r.enumeration<Mood>("Mood", {{"calm", Mood::calm}, {"angry", Mood::angry}});
  // Both `set` operations share a name, and the type of the listener's argument picks between
  // them: 7 goes to setInt and "hi" to setText. An argument of true fits neither and is refused.
  r.kind<Target>("Target")
      .field("speed", &Target::speed)
      .operation("hit", &Target::hit)
      .operation("set", &Target::setInt)
      .operation("set", &Target::setText)
      .operation("setMood", &Target::setMood);
  // `_secret` is registered as state and not as a field, so a file that sets it is told it is
  // internal state instead of getting the message for an unknown field.
  r.kind<Wired>("Wired")
      .field("speed", &Wired::speed)
      .field("flag", &Wired::flag)
      .field("curve", &Wired::curve)
      .field("other", &Wired::other)
      .field("target", &Wired::target)
      .field("onFire", &Wired::onFire)
      .field("mood", &Wired::mood)
      .state("_secret", &Wired::_secret)
      .validateWith([](const Json& c) -> std::optional<std::string> {
        // contains has to come first, as reading a missing key from a const JSON object is not
        // allowed. An absent or empty curve passes; only a single point is refused.
        if (c.contains("curve") && c["curve"].size() == 1) return "curve needs two points or none";
        return std::nullopt;
      });
  return r;
}

// The first object refers to ones that come later in the file, once by id (#bee) and else by path,
// so references can be resolved only after all objects are known. The order of the listeners
// matters too: the last two switch off the component and the object that the earlier ones act on.
const char* kGoodScene = R"({
  "objects": [
    {"name": "a", "tag": "Player", "transform": {"position": [1, 2], "rotation": 30, "scale": 2},
     "components": [{"kind": "Wired", "speed": 5, "flag": true, "curve": [1, 2.5],
                     "other": "#bee", "target": "/b/inner", "mood": "angry",
                     "onFire": [{"target": "/b/inner", "kind": "Target", "call": "hit"},
                                {"target": "/b/inner", "kind": "Target", "call": "set", "arg": 7},
                                {"target": "/b/inner", "kind": "Target", "call": "set", "arg": "hi"},
                                {"target": "/b/inner", "kind": "Target", "call": "setMood", "arg": "angry"},
                                {"target": "/b/inner", "kind": "Target", "set": "speed", "arg": 9.5},
                                {"target": "/b/inner", "kind": "Target", "set": "enabled", "arg": false},
                                {"target": "#bee", "kind": "GameObject", "call": "SetActive", "arg": false}]}]},
    {"name": "b", "id": "bee", "children": [
      {"name": "inner", "components": [{"kind": "Target"}]},
      {"name": "off", "active": false}]}
  ]
})";

struct SceneTest : ::testing::Test {
  ComponentRegistry registry = makeRegistry();
};

TEST_F(SceneTest, BuildsObjectsFieldsReferencesAndWiring) {
  Engine engine(registry);
  ASSERT_TRUE(engine.scenes().loadSceneFromText("good", kGoodScene));
  GameObject* a = engine.find("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->tag(), "Player");
  EXPECT_FLOAT_EQ(a->transform().position().y, 2);
  EXPECT_FLOAT_EQ(a->transform().rotation(), 30);
  // A single number for the scale applies to the axes alike, so 2 gives x = 2.
  EXPECT_FLOAT_EQ(a->transform().localScale().x, 2);
  auto* w = a->getComponent<Wired>();
  ASSERT_NE(w, nullptr);
  EXPECT_FLOAT_EQ(w->speed, 5);
  EXPECT_TRUE(w->flag);
  EXPECT_EQ(w->curve, (std::vector<float>{1, 2.5f}));
  EXPECT_EQ(w->mood, Mood::angry);
  EXPECT_EQ(w->other.get(), engine.find("b"));
  EXPECT_TRUE(w->awokeWithTarget) << "references are set before awake";
  EXPECT_TRUE(w->enabledSawLaterRoot) << "the whole scene is active before the first onEnable";
  // An inactive object is built but is left out by find; its parent's findChild still returns it.
  EXPECT_EQ(engine.find("off"), nullptr);
  EXPECT_NE(engine.find("b")->findChild("off"), nullptr);

  w->onFire.Invoke();
  // By now the listeners have made the parent inactive, but inactive is not destroyed, so the
  // reference still leads to the component.
  Target* t = w->target.get();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->hits, 1);
  EXPECT_EQ(t->lastInt, 7);
  EXPECT_EQ(t->lastText, "hi");
  EXPECT_EQ(t->lastMood, Mood::angry);
  EXPECT_FLOAT_EQ(t->speed, 9.5f);
  EXPECT_FALSE(t->enabled()) << "a listener switches a component off";
  EXPECT_EQ(engine.find("b"), nullptr) << "SetActive(false) listener ran";
}

TEST_F(SceneTest, BadFilesAreRefusedWholeWithWhereAndWhat) {
  struct Case {
    const char* text;
    const char* expected;  // a fragment of the message
  };
  // A syntax error is placed by line and column, everything else by a JSON pointer. In the cases
  // with a separate `w` object, `a` itself is in order, which lets the loop check that even the
  // good part of a bad file is not built. The number 1 is not taken for true, and a path that fits
  // two objects is refused, not settled by taking the first.
  const Case cases[] = {
      {R"({"objects": [ {"name": "a",} ]})", "bad:1:"},
      {R"({"objects": [{"name": "a", "components": [{"kind": "Nope"}]}]})",
       "bad: /objects/0/components/0/kind: unknown component kind"},
      {R"({"objects": [{"name": "a", "components": [{"kind": "Wired", "sped": 1}]}]})",
       "bad: /objects/0/components/0/sped: unknown field"},
      {R"({"objects": [{"name": "a", "components": [{"kind": "Wired", "speed": "fast"}]}]})",
       "bad: /objects/0/components/0/speed: expected a number, got \"fast\""},
      {R"({"objects": [{"name": "a", "components": [{"kind": "Wired", "_secret": 1}]}]})",
       "internal state"},
      {R"({"objects": [{"name": "a", "components": [{"kind": "Wired", "other": "/nowhere"}]}]})",
       "/objects/0/components/0/other: expected the path of an object in this file"},
      {R"({"objects": [{"name": "a", "components": [{"kind": "Wired", "target": "/a"}]}]})",
       "expected an object with a Target component"},
      {R"({"objects": [{"name": "a", "id": "x"}, {"name": "b", "id": "x"}]})",
       "/objects/1/id: duplicate id"},
      {R"({"objects": [{"name": "a", "components": [{"kind": "Wired", "mood": "sad"}]}]})",
       "expected one of calm, angry"},
      {R"({"objects": [{"name": "a", "components": [{"kind": "Wired", "onFire": [{"target": "/a", "kind": "Wired", "call": "hit"}]}]}]})",
       "listener 0: an operation of Wired"},
      {R"({"objects": [{"name": "a"}, {"name": "t", "components": [{"kind": "Target"}]}, {"name": "w", "components": [{"kind": "Wired", "onFire": [{"target": "/t", "kind": "Target", "call": "set", "arg": true}]}]}]})",
       "an \"arg\" that Target.set takes"},
      {R"({"objects": [{"name": "a"}, {"name": "t", "components": [{"kind": "Target"}]}, {"name": "w", "components": [{"kind": "Wired", "onFire": [{"target": "/t", "kind": "Target", "set": "enabled", "arg": 1}]}]}]})",
       "arg: expected true or false"},
      {R"({"objects": [{"name": "a", "components": [{"kind": "Wired", "curve": [1]}]}]})",
       "curve needs two points"},
      {R"({"objects": [{"name": "a", "transform": {"position": [1]}}]})",
       "/objects/0/transform/position: expected [x, y]"},
      {R"({"objects": [{"name": "d"}, {"name": "d"}, {"name": "w", "components": [{"kind": "Wired", "other": "/d"}]}]})",
       "names 2"},
      {R"([1, 2])", "expected an object with \"objects\""},
  };
  for (const Case& c : cases) {
    // A fresh engine for each case, so that neither objects nor errors of one case can satisfy the
    // checks of the next.
    Engine engine(registry);
    engine.createObject("current");
    LogCapture log;
    EXPECT_FALSE(engine.scenes().loadSceneFromText("bad", c.text)) << c.text;
    EXPECT_TRUE(log.contains(c.expected))
        << c.text << "\n got: " << (log.errors().empty() ? "" : log.errors()[0]);
    EXPECT_NE(engine.find("current"), nullptr) << "the current scene stays";
    EXPECT_EQ(engine.find("a"), nullptr) << "nothing of a bad file is built";
  }
}

struct SceneFiles : SceneTest {
  std::filesystem::path dir;
  void SetUp() override {
    // The process id and the test's name keep tests that run at the same time in separate
    // processes out of each other's folders.
    dir = std::filesystem::temp_directory_path() /
          ("scene-files-" + std::to_string(::getpid()) + "-" +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir / "scenes");
  }
  // Runs after the test body, whose engine is a local and therefore already gone when the files
  // are removed.
  void TearDown() override { std::filesystem::remove_all(dir); }
  void write(const std::string& name, const std::string& text) {
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before any load can read it. The folder must exist by then, as a failed open goes unnoticed
    // here.
    std::ofstream(dir / "scenes" / (name + ".json")) << text;
  }
  EngineConfig config() {
    EngineConfig c;
    // The asset folder is the one above `scenes`, so a scene is named without folder or extension.
    c.assetDir = dir;
    return c;
  }
};

TEST_F(SceneFiles, AsyncLoadHoldsActivationBackUntilAllowed) {
  write("next", kGoodScene);
  Engine engine(registry, config());
  engine.createObject("old");
  auto load = engine.scenes().loadSceneAsync("next");
  // Set before the first frame runs, as a fast read could otherwise let the scene in during the
  // loop below.
  load->allowSceneActivation = false;
  // A held load stops at 0.9, with the last tenth left for the activation itself, so waiting for 1
  // here would use up all the frames.
  for (int i = 0; i < 5000 && load->progress() < 0.9f; ++i) {
    engine.runFrame(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the file is read off-thread
  }
  EXPECT_GE(load->progress(), 0.9f);
  // Further frames after the load is ready show that it is held back and not merely late.
  for (int i = 0; i < 5; ++i)
    engine.runFrame(0.01f);
  EXPECT_FALSE(load->isDone());
  EXPECT_NE(engine.find("old"), nullptr);
  load->allowSceneActivation = true;
  // One frame is enough now, because the file has already been read.
  engine.runFrame(0.01f);
  EXPECT_TRUE(load->isDone());
  EXPECT_FLOAT_EQ(load->progress(), 1.0f);
  EXPECT_EQ(engine.find("old"), nullptr);
  EXPECT_NE(engine.find("a"), nullptr);
  EXPECT_EQ(engine.scenes().activeSceneName(), "next");
}

TEST_F(SceneFiles, UnknownOrBadScenesLeaveTheCurrentSceneRunning) {
  write("broken", R"({"objects": [{"name": 5}]})");
  Engine engine(registry, config());
  engine.createObject("old");
  LogCapture log;
  EXPECT_FALSE(engine.scenes().loadScene("missing"));
  EXPECT_TRUE(log.contains("no scene named \"missing\""));
  EXPECT_FALSE(engine.scenes().loadScene("../escape"));
  auto load = engine.scenes().loadSceneAsync("broken");
  // The failure arrives through a frame, after the background read, so it has to be waited for.
  for (int i = 0; i < 5000 && !load->failed(); ++i) {
    engine.runFrame(0.01f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_TRUE(load->failed());
  // A failed load never counts as done: code that waits on isDone alone would wait for ever and
  // must look at failed too.
  EXPECT_FALSE(load->isDone());
  EXPECT_TRUE(log.contains("/objects/0/name"));
  EXPECT_NE(engine.find("old"), nullptr);
}

TEST_F(SceneFiles, LoadInsideAFrameReplacesTheSceneAtTheEndOfTheFrame) {
  write("next", kGoodScene);
  // Added straight to an object from code, so it needs no entry in the registry.
  struct Loader : Component {
    bool sawOldAfterCall = false;
    void update() override {
      engine().scenes().loadScene("next");
      sawOldAfterCall = engine().find("old") != nullptr;
    }
  };
  Engine engine(registry, config());
  GameObject& old = engine.createObject("old");
  Loader& loader = old.addComponent<Loader>();
  // Taken before the frame because the plain reference dangles once the scene is replaced, while
  // this one then tests false.
  Ref<Loader> ref(&loader);
  engine.runFrame(0.01f);
  // The component that asked for the load is destroyed with its scene by the end of that same
  // frame, without a second frame or a wait.
  EXPECT_FALSE(ref);
  EXPECT_NE(engine.find("a"), nullptr);
}

}  // namespace
