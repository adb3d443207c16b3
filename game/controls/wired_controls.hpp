#pragma once
// The on-screen controls the player's car drives from. A car reads the controls its components
// are wired to (set by the scene, or looked up by name once the car is enabled); keys and the
// gamepad must press those same ones. Until the car has them, the controls are taken by their
// usual names ("throttlePedal", "brakePedal", "steeringWheel" or the rigid-body car's
// "steerwheel", "baseicGearStick").
class Engine;
class GameObject;
class steeringWheel;

struct WiredControls {
  GameObject* throttle = nullptr;  // carries a pedalBehaviour
  GameObject* brake = nullptr;     // carries a pedalBehaviour
  steeringWheel* wheel = nullptr;
  GameObject* gearStick = nullptr;  // carries a basicGearBehaviour
};

// The car is the first active one tagged "Player", else the first active car of the scene.
WiredControls findWiredControls(Engine& engine);
