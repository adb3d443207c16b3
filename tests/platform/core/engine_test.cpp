// Lifecycle order, frame clock, routines, lookups and destruction of the engine core.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/kind_catalogue.hpp"
#include "platform/util/log.hpp"

namespace {

// Drives the engine core frame by frame and compares the outcome with exact expectations. Probe
// components append each callback to this shared list under their own label, so a test that clears
// it, acts and compares the whole vector proves order as well as the absence of extra calls. The
// fixture empties the list and builds a fresh engine for each test. Clock arithmetic and service
// look-ups are tested on objects of their own, without running engine frames.
std::vector<std::string> g_calls;

class Probe : public Component {
 public:
  std::string label = "probe";
  void awake() override { g_calls.push_back(label + ".awake"); }
  void onEnable() override { g_calls.push_back(label + ".onEnable"); }
  void onDisable() override { g_calls.push_back(label + ".onDisable"); }
  void start() override { g_calls.push_back(label + ".start"); }
  void update() override { g_calls.push_back(label + ".update"); }
  void fixedUpdate() override { g_calls.push_back(label + ".fixedUpdate"); }
  void onDestroy() override { g_calls.push_back(label + ".onDestroy"); }
};

class Idle : public Component {};

// The engine of platform/core alone: no registered kinds, no systems from the layers above.
class NoKinds : public KindCatalogue {
 public:
  const KindIdentity* identityOf(const Component&) const override { return nullptr; }
  void equip(Engine&) const override {}
};

// The engine is built from registry, so registry is declared first: members are destroyed in
// reverse order and it outlives the engine.
struct EngineTest : ::testing::Test {
  NoKinds registry;
  std::unique_ptr<Engine> engine;
  void SetUp() override {
    g_calls.clear();
    engine = std::make_unique<Engine>(registry);
  }
  // The label has to be set before the component is handed over, because on an active object awake
  // and onEnable already run inside addComponent and would otherwise be recorded as "probe". The
  // object owns the component afterwards; the returned reference is valid only as long as it
  // lives.
  Probe& probe(GameObject& o, std::string label) {
    auto p = std::make_unique<Probe>();
    p->label = std::move(label);
    return static_cast<Probe&>(o.addComponent(std::move(p)));
  }
};

TEST_F(EngineTest, LifecycleRunsInDocumentedOrder) {
  GameObject& o = engine->createObject("o");
  probe(o, "a");
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.awake", "a.onEnable"}));
  g_calls.clear();
  engine->runFrame(0.02f);  // exactly one fixed step
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.start", "a.fixedUpdate", "a.update"}));
  g_calls.clear();
  // Outside a frame destroy takes effect at once, so both callbacks are recorded without running
  // another frame.
  engine->destroy(o);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a.onDisable", "a.onDestroy"}));
}

TEST_F(EngineTest, InactiveObjectsWakeWhenFirstActivated) {
  GameObject& parent = engine->createObject("parent");
  parent.setActive(false);
  GameObject& child = engine->createObject("child", &parent);
  probe(child, "c");
  EXPECT_TRUE(g_calls.empty());
  parent.setActive(true);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.awake", "c.onEnable"}));
  g_calls.clear();
  parent.setActive(false);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"c.onDisable"}));
  g_calls.clear();
  // 0.02 s is long enough for a fixed step, so the empty list covers fixedUpdate as well as start
  // and update.
  engine->runFrame(0.02f);
  EXPECT_TRUE(g_calls.empty()) << "inactive components get no callbacks";
}

TEST_F(EngineTest, DisabledComponentSkipsUpdatesAndResumes) {
  GameObject& o = engine->createObject("o");
  Probe& p = probe(o, "p");
  engine->runFrame(0.01f);
  p.setEnabled(false);
  g_calls.clear();
  engine->runFrame(0.01f);
  EXPECT_TRUE(g_calls.empty());
  p.setEnabled(true);
  // The three frames add up to 0.03 s. The single fixed step falls in the second one, while p is
  // disabled, so this frame has only an update. There is no second start either: enabling again
  // repeats onEnable alone.
  engine->runFrame(0.01f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.onEnable", "p.update"}));
}

TEST_F(EngineTest, TimeScaleZeroStopsTimeAndSteps) {
  GameObject& o = engine->createObject("o");
  probe(o, "p");
  engine->runFrame(0.02f);
  engine->clock().setTimeScale(0.0f);
  g_calls.clear();
  const float before = engine->clock().time();
  // Scale 0 stops time and fixed steps but not frames: update still runs once in each of the ten,
  // with a delta of 0.
  for (int i = 0; i < 10; ++i)
    engine->runFrame(0.05f);
  EXPECT_EQ(engine->clock().time(), before);
  EXPECT_EQ(engine->clock().deltaTime(), 0.0f);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.fixedUpdate"), 0);
  EXPECT_EQ(std::count(g_calls.begin(), g_calls.end(), "p.update"), 10);
}

TEST_F(EngineTest, FrameDeltaIsCappedAndStepsFollowScaledTime) {
  struct Case {
    float scale, delta;
    int steps;
  };
  // Steps are the capped delta times the scale, divided by 0.02 s: 0.1 s gives 5, and 0.04 s at
  // half speed gives 1. The 5 s frame is first cut to about a third of a second, hence 16 steps
  // rather than 250. The two huge scales run into the limit on steps per frame, the last of them
  // close to the largest float.
  for (const Case c : {Case{1, 0.02f, 1}, Case{1, 0.1f, 5}, Case{1, 5.0f, 16}, Case{0.5f, 0.04f, 1},
                       Case{1e20f, 0.02f, FrameClock::kMaxStepsPerFrame},
                       Case{3.4e38f, 1.0f, FrameClock::kMaxStepsPerFrame}}) {
    FrameClock clock;
    clock.setTimeScale(c.scale);
    EXPECT_EQ(clock.beginFrame(c.delta), c.steps) << c.scale << " " << c.delta;
    // The factor just above 1 leaves room for float rounding in the product.
    EXPECT_LE(clock.deltaTime(), FrameClock::kMaxFrameDelta * c.scale * 1.000001f);
    // What a frame had no room for is not owed to the next one.
    if (c.scale > 100) {
      clock.setTimeScale(1);
      EXPECT_EQ(clock.beginFrame(0.02f), 1);
    }
  }
}

TEST_F(EngineTest, ScalesThatAreNotFiniteAreRefusedAndTheScaleStays) {
  FrameClock clock;
  clock.setTimeScale(2.0f);
  LogCapture log;
  // Each refused value must log one error of its own, which is why three are expected, and must
  // leave the earlier scale of 2 in force.
  for (float bad : {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                    std::numeric_limits<float>::quiet_NaN()})
    clock.setTimeScale(bad);
  EXPECT_EQ(clock.timeScale(), 2.0f);
  EXPECT_EQ(log.errors().size(), 3u);
}

TEST_F(EngineTest, TimeKeepsAdvancingByEachFrameAfterDaysOfPlay) {
  FrameClock clock;
  clock.setTimeScale(30000.0f);              // 10,000 s a frame, in 64 steps' worth each
  // Takes about 40 frames. At this size neighbouring floats lie 1/32 s apart, so frame times of
  // 1/60 s can only be summed accurately in the double.
  while (clock.timeSinceStart() < 400000.0)  // past 2^18 s, where a float stops at 1/60 s
    clock.beginFrame(1.0f);
  clock.setTimeScale(1.0f);
  const double before = clock.timeSinceStart();
  const float beforeFloat = clock.time();
  for (int i = 0; i < 60; ++i)
    clock.beginFrame(1.0f / 60.0f);
  EXPECT_NEAR(clock.timeSinceStart() - before, 1.0, 1e-6);
  // The float reading is rounded to that 1/32 s spacing at both ends, so the tolerance is a little
  // over two spacings, against 1e-6 for the double.
  EXPECT_NEAR(clock.time() - beforeFloat, 1.0f, 0.07f);
}

TEST_F(EngineTest, FindSeesActiveObjectsOnlyThroughItsIndex) {
  GameObject& first = engine->createObject("wheel");
  GameObject& second = engine->createObject("wheel");
  EXPECT_EQ(engine->find("wheel"), &first);
  first.setActive(false);
  EXPECT_EQ(engine->find("wheel"), &second);
  second.setActive(false);
  EXPECT_EQ(engine->find("wheel"), nullptr);
  // Activating again must put the object back into the index, and renaming must move its entry.
  // The other "wheel" is still inactive, so the old name then finds nothing.
  second.setActive(true);
  second.setName("tyre");
  EXPECT_EQ(engine->find("tyre"), &second);
  EXPECT_EQ(engine->find("wheel"), nullptr);
  GameObject& parent = engine->createObject("parent");
  GameObject& hidden = engine->createObject("hidden", &parent);
  parent.setActive(false);
  EXPECT_EQ(engine->find("hidden"), nullptr) << "an inactive parent hides its children";
  EXPECT_EQ(parent.findChild("hidden"), &hidden) << "children are found by name even inactive";
}

TEST_F(EngineTest, DestroyInsideAFrameWaitsForTheEndOfTheFrame) {
  struct Destroyer : Component {
    void update() override {
      // Destroying in the middle of a frame hides the object from find at once, but frees it only
      // when the frame ends. The victim reference in the test must not be used after runFrame; the
      // Ref can still be asked.
      GameObject* victim = engine().find("victim");
      if (victim) engine().destroy(*victim);
      seen = engine().find("victim") != nullptr;
    }
    bool seen = false;
  };
  GameObject& victim = engine->createObject("victim");
  Ref<GameObject> ref(&victim);
  auto& d = engine->createObject("d").addComponent<Destroyer>();
  engine->runFrame(0.01f);
  EXPECT_FALSE(d.seen) << "a destroyed object is no longer found";
  EXPECT_FALSE(ref) << "references expire once the object is freed";
}

TEST_F(EngineTest, ReferencesExpireAndTransformsCompose) {
  GameObject& parent = engine->createObject("parent");
  GameObject& child = engine->createObject("child", &parent);
  parent.transform().setPosition({10, 0, 0});
  parent.transform().setRotation(90);
  // The parent's turn of 90 degrees takes the child's (1, 0) to (0, 1), and adding the parent's
  // position gives (10, 1).
  child.transform().setLocalPosition({1, 0, 0});
  const Vec3 p = child.transform().position();
  EXPECT_NEAR(p.x, 10, 1e-5);
  EXPECT_NEAR(p.y, 1, 1e-5);
  EXPECT_NEAR(child.transform().right().y, 1, 1e-5);
  // Setting a world position solves for the local one: the offset (-10, 0) turned back by 90
  // degrees is (0, 10).
  child.transform().setPosition({0, 0, 0});
  EXPECT_NEAR(child.transform().localPosition().y, 10, 1e-4);
  EXPECT_NEAR(child.transform().eulerAngles().z, 90, 1e-5);
  // 90 - 100 is -10, which eulerAngles reports wrapped as 350.
  child.transform().setLocalRotation(-100);
  EXPECT_NEAR(child.transform().eulerAngles().z, 350, 1e-4);
  Ref<GameObject> ref(&child);
  engine->destroy(parent);
  EXPECT_FALSE(ref);
}

// A world rotation is the sum of the local ones from the root down, in that order (float sums
// depend on it), however deep the chain: here deeper than the part the sum takes at a time.
TEST_F(EngineTest, WorldRotationSumsFromTheRootDownAtEveryDepth) {
  std::vector<GameObject*> chain{&engine->createObject("root")};
  for (int i = 1; i < 20; ++i)
    chain.push_back(&engine->createObject("link", chain.back()));
  // Mixing terms near 0, 10,000 and 20,000 makes the low bits of a float sum depend on the order
  // of adding, so the exact comparison below would expose a different order.
  for (std::size_t i = 0; i < chain.size(); ++i)
    chain[i]->transform().setLocalRotation(0.1f + 1e4f * static_cast<float>(i % 3) - 7.3f * i);
  float expected = 0.0f;
  for (std::size_t depth = 0; depth < chain.size(); ++depth) {
    const float local = chain[depth]->transform().localRotation();
    expected = depth == 0 ? local : expected + local;
    EXPECT_EQ(chain[depth]->transform().rotation(), expected) << depth;
  }
}

// The coroutine keeps the reference, not a copy, so the log must outlive the routine.
Routine countFrames(std::vector<std::string>& log) {
  log.push_back("begin");
  co_await WaitForFrame{};
  log.push_back("frame");
  co_await WaitForSeconds{0.5f};
  log.push_back("seconds");
  co_await WaitForEndOfFrame{};
  log.push_back("end");
}

TEST_F(EngineTest, RoutinesWaitForFramesSecondsAndTheEndOfTheFrame) {
  std::vector<std::string> log;
  auto& owner = engine->createObject("owner").addComponent<Idle>();
  owner.startRoutine(countFrames(log));
  EXPECT_EQ(log, (std::vector<std::string>{"begin"})) << "a routine runs at once to its first wait";
  engine->runFrame(0.1f);
  EXPECT_EQ(log.back(), "frame");
  engine->clock().setTimeScale(0.0f);
  for (int i = 0; i < 20; ++i)
    engine->runFrame(0.1f);
  EXPECT_EQ(log.back(), "frame") << "scaled seconds stand still at time scale 0";
  engine->clock().setTimeScale(1.0f);
  // The half second began in the first frame. Four frames of 0.1 s reach only 0.4 s; the fifth
  // completes the wait.
  for (int i = 0; i < 4; ++i)
    engine->runFrame(0.1f);
  EXPECT_EQ(log.back(), "frame");
  engine->runFrame(0.1f);
  EXPECT_EQ(log.back(), "end") << "seconds elapsed, then the end-of-frame wait in the same frame";
}

Routine forever(int& ticks) {
  for (;;) {
    ++ticks;
    co_await WaitForFrame{};
  }
}

TEST_F(EngineTest, RoutineEndsWithItsObject) {
  int ticks = 0;
  GameObject& o = engine->createObject("o");
  o.addComponent<Idle>().startRoutine(forever(ticks));
  engine->runFrame(0.01f);
  engine->runFrame(0.01f);
  // One tick from startRoutine, which runs to the first wait, and one from each of the two frames.
  EXPECT_EQ(ticks, 3);
  engine->destroy(o);
  engine->runFrame(0.01f);
  EXPECT_EQ(ticks, 3);
  EXPECT_EQ(engine->routines().size(), 0u);
}

TEST_F(EngineTest, PersistentObjectsSurviveSceneReplacement) {
  GameObject& keeper = engine->createObject("keeper");
  GameObject& child = engine->createObject("child", &keeper);
  child.dontDestroyOnLoad();  // keeps the whole tree
  engine->createObject("level");
  engine->destroySceneObjects();
  EXPECT_EQ(engine->find("level"), nullptr);
  EXPECT_EQ(engine->find("keeper"), &keeper);
  EXPECT_EQ(engine->find("child"), &child);
}

TEST_F(EngineTest, IdleComponentsLeaveTheFrameLists) {
  GameObject& o = engine->createObject("o");
  for (int i = 0; i < 3; ++i)
    o.addComponent<Idle>();
  engine->runFrame(0.02f);
  // Added to an object whose other components override nothing and have already been through a
  // frame; the newcomer must still get its callbacks, each once.
  probe(o, "p");
  g_calls.clear();
  engine->runFrame(0.02f);
  EXPECT_EQ(g_calls, (std::vector<std::string>{"p.start", "p.fixedUpdate", "p.update"}));
}

// Look-ups are remembered between calls: a service installed, replaced or cleared afterwards
// must be what the next look-up finds.
TEST(Services, LookUpsFollowInstallReplaceAndClear) {
  struct Clock {
    int id = 0;
  };
  struct Other {};
  ServiceSet services;
  // Asking before anything is installed matters: a remembered miss must not hide the service
  // installed next.
  EXPECT_EQ(services.get<Clock>(), nullptr);
  auto first = std::make_shared<Clock>(Clock{1});
  services.install(first);
  EXPECT_EQ(services.get<Clock>(), first.get());
  EXPECT_EQ(services.get<Other>(), nullptr);
  auto second = std::make_shared<Clock>(Clock{2});
  services.install(second);
  EXPECT_EQ(services.get<Clock>()->id, 2);
  services.clear();
  EXPECT_EQ(services.get<Clock>(), nullptr);
  // Another set answers for itself, whatever the first one remembered.
  ServiceSet other;
  services.install(first);
  EXPECT_EQ(services.get<Clock>(), first.get());
  EXPECT_EQ(other.get<Clock>(), nullptr);
}

}  // namespace
