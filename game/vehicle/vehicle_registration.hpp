#pragma once
class ComponentRegistry;
// Registers the car's kinds: the driver controls, the steering geometry, the engine, the forces
// and the movement model, with every field and private state under the name traces use.
void register_vehicle(ComponentRegistry& registry);
