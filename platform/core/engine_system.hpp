#pragma once
// A part of the platform that takes part in the frame (the canvas layout, pointer routing, the
// scene manager, audio, physics, downloads, ads). The engine calls these hooks at fixed points of
// Engine::runFrame, each system in the order it was added; all on the main thread.

class GameObject;

class EngineSystem {
 public:
  // The hooks below, as bits of hooks().
  enum Hook : unsigned {
    kFrameStart = 1u << 0,
    kFixedStep = 1u << 1,
    kAfterFixedStep = 1u << 2,
    kApplySceneChanges = 1u << 3,
    kFrameEnd = 1u << 4,
    kBeforeRender = 1u << 5,
    kObjectDestroyed = 1u << 6,
    kTearDown = 1u << 7,  // tearDownBegins and tearDownEnds
    kSceneBuilt = 1u << 8,
  };
  static constexpr int kHookCount = 9;
  static constexpr unsigned kAllHooks = (1u << kHookCount) - 1;

  virtual ~EngineSystem() = default;
  // The hooks the system takes part in, asked once when it is added: the engine calls only
  // those, so a system of one hook costs nothing at the others.
  virtual unsigned hooks() const { return kAllHooks; }
  // takeInput, after the input axes: lay out and route input (canvas layout, pointer events),
  // poll outside work (downloads, ad loads) and hand over results.
  virtual void frameStart() {}
  // runFixedSteps, once per fixed step after the components' fixedUpdate: advance the simulation.
  virtual void fixedStep(float /*stepSeconds*/) {}
  // runFixedSteps, right after fixedStep: deliver what the step found (contacts) to components.
  virtual void afterFixedStep() {}
  // applySceneChanges, before destroyed objects go: a requested scene replacement takes effect.
  virtual void applySceneChanges() {}
  // updateDevices, before rendering: mirror component state to devices (audio voices).
  virtual void frameEnd() {}
  // render, window runs only: bring what is drawn up to date (the canvas layout) before drawing.
  virtual void beforeRender() {}
  // An object is about to be freed (its components have had onDisable and onDestroy).
  virtual void objectDestroyed(GameObject& /*object*/) {}
  // Around the flush that frees a whole scene (its replacement, the engine's end). In between, a
  // system may put off work on its own structures that nothing outside can see, and do it in
  // bulk at the end; what components are told must still come object by object.
  virtual void tearDownBegins() {}
  virtual void tearDownEnds() {}
  // A scene has just been built and woken (awake and onEnable have run), as part of its load: a
  // system may do now what it would otherwise do at the scene's first step (the physics world
  // makes the bodies and colliders), so that the scene's first frame does not carry it.
  virtual void sceneBuilt() {}
};
