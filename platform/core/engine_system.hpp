#pragma once
// A part of the platform that takes part in the frame (physics, audio output, downloads, ads).
// The engine calls these hooks at fixed points of Engine::runFrame; all on the main thread.

class GameObject;

class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  // Step 1, after input: poll outside work (downloads, ad loads) and hand over results.
  virtual void frameStart() {}
  // Step 2, once per fixed step after the components' fixedUpdate: advance the simulation.
  virtual void fixedStep(float /*stepSeconds*/) {}
  // Step 2, right after fixedStep: deliver what the step found (contacts) to components.
  virtual void afterFixedStep() {}
  // Step 7, before rendering: mirror component state to devices (audio voices).
  virtual void frameEnd() {}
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
