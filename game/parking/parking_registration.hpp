#pragma once
class ComponentRegistry;
// The parking, car body and level result kinds.
void register_parking(ComponentRegistry& registry);
