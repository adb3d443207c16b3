#pragma once
// Scene-data kinds of the 2D physics components: Rigidbody2D, Collider2D (abstract),
// BoxCollider2D, CircleCollider2D, PolygonCollider2D, and the enumeration RigidbodyType2D.
class ComponentRegistry;

void registerPhysicsComponents(ComponentRegistry& registry);
