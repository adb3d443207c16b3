#pragma once
class ComponentRegistry;

// The player's options: the left-handed layout and the settings screen's toggles.
void register_options(ComponentRegistry& registry);
