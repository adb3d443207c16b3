#pragma once
// The platform's own component kinds (cameras, renderers, audio sources, the UI, physics) and the
// systems every engine made with them runs: the canvas layout, pointer routing and audio.
class ComponentRegistry;

void registerPlatformComponents(ComponentRegistry& registry);
