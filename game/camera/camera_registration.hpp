#pragma once
class ComponentRegistry;
// Registers the follow camera (SmoothCamera2D), the screen shake (ScreenShakeBehaviour) and the
// demo scene's stand-in car (demoDriverBehaviour).
void register_camera(ComponentRegistry& registry);
