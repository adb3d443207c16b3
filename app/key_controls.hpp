#pragma once
// Keys and gamepad play a level through its on-screen controls, as a finger would: the
// "Vertical" axis (Up/W and Down/S, the triggers, the left stick) holds the "throttlePedal" or
// the "brakePedal", the "Horizontal" axis (Left/Right, A/D, the stick) drags a pointer around the
// "steeringWheel", and Space, R or the gamepad's A press the gear stick. Every press goes through
// the engine's pointer system with pointer ids of its own, so the controls keep their own rules.
// Scenes without those controls are left alone.
class Engine;

// Windowed runs install it; headless runs leave the keys to the scene, so scripts stay exact.
void installKeyControls(Engine& engine);
