#pragma once
// Keys and gamepad play a level through its on-screen controls, as a finger would: the
// "Vertical" axis (Up/W and Down/S, the triggers, the left stick) holds the "throttlePedal" or
// the "brakePedal", the "Horizontal" axis (Left/Right, A/D, the stick) drags a pointer around the
// "steeringWheel", and Space, R or the gamepad's A press the gear stick. Every press goes through
// the engine's pointer system with pointer ids of its own, so the controls keep their own rules.
// Scenes without those controls are left alone.
class Engine;

// Windowed runs install it for keys, sticks and triggers. Headless runs install it for keys
// only (`keysOnly`): a script's `key up down` holds the throttle as in the window, while its
// `axis` lines stay what they are, input axes for the scene.
void installKeyControls(Engine& engine, bool keysOnly = false);
