#pragma once
// Keys and gamepad play a level through its on-screen controls, as a finger would: the
// "Vertical" axis (Up/W and Down/S, the triggers, the left stick) holds the throttle or the brake
// pedal, the "Horizontal" axis (Left/Right, A/D, the stick) drags a pointer around the steering
// wheel, and G or the gamepad's Y press the gear stick. The controls are the ones the player's car
// is wired to (game/controls/wired_controls.hpp), whatever the scene names them. Every press goes
// through the engine's pointer system with pointer ids of its own, so the controls keep their own
// rules. Scenes without those controls are left alone.
class Engine;

// Windowed and headless runs install it alike, so a script's `key` and `axis` lines (a stick
// held) play a level as the window's keys and gamepad do, and a recorded run replays the same.
void installKeyControls(Engine& engine);
