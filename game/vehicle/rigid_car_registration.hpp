#pragma once
class ComponentRegistry;
// Registers the rigid-body car's kinds: ackMotorBehaviour, ackSteerBehaviour and
// ackermannKillOrthogonalVelocity, with their private state for traces.
void register_rigid_car(ComponentRegistry& registry);
