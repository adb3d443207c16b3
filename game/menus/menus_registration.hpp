#pragma once
class ComponentRegistry;
// The scene change, level selection, music and sound, and menu layout kinds.
void register_menus(ComponentRegistry& registry);
