#pragma once
class ComponentRegistry;
// Registers the follow camera (SmoothCamera2D) and the screen shake (ScreenShakeBehaviour).
void register_camera(ComponentRegistry& registry);
