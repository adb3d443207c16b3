#include "platform/physics/physics_components.hpp"

#include <optional>
#include <string>

#include "platform/physics/collider2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/scene/registry.hpp"

namespace {

// Fails when `name` is present, is a number and is not above (or at least, when `orEqual`) `low`.
std::optional<std::string> checkLowerBound(const Json& component, const char* name, float low,
                                           bool orEqual) {
  auto it = component.find(name);
  if (it == component.end() || !it->is_number()) return std::nullopt;
  const double v = it->get<double>();
  if (orEqual ? v >= low : v > low) return std::nullopt;
  return std::string("\"") + name + "\" must be " + (orEqual ? "at least " : "greater than ") +
         (low == 0.0f ? "0" : std::to_string(low)) + ", not " + it->dump();
}

std::optional<std::string> checkRigidbody(const Json& c) {
  if (auto e = checkLowerBound(c, "mass", 0.0f, false)) return e;
  if (auto e = checkLowerBound(c, "drag", 0.0f, true)) return e;
  if (auto e = checkLowerBound(c, "angularDrag", 0.0f, true)) return e;
  return std::nullopt;
}

std::optional<std::string> checkMaterial(const Json& c) {
  if (auto e = checkLowerBound(c, "friction", 0.0f, true)) return e;
  if (auto e = checkLowerBound(c, "bounciness", 0.0f, true)) return e;
  if (auto e = checkLowerBound(c, "density", 0.0f, true)) return e;
  return std::nullopt;
}

std::optional<std::string> checkBox(const Json& c) {
  if (auto e = checkMaterial(c)) return e;
  auto it = c.find("size");
  if (it != c.end() && it->is_array() && it->size() == 2 && (*it)[0].is_number() &&
      (*it)[1].is_number() && ((*it)[0].get<double>() < 0.0 || (*it)[1].get<double>() < 0.0))
    return "\"size\" must not be negative, not " + it->dump();
  return std::nullopt;
}

std::optional<std::string> checkCircle(const Json& c) {
  if (auto e = checkMaterial(c)) return e;
  return checkLowerBound(c, "radius", 0.0f, true);
}

std::optional<std::string> checkPolygon(const Json& c) {
  if (auto e = checkMaterial(c)) return e;
  auto it = c.find("points");
  if (it != c.end() && it->is_array() && it->size() < 3)
    return "\"points\" must list at least 3 points, not " + std::to_string(it->size());
  return std::nullopt;
}

}  // namespace

void registerPhysicsComponents(ComponentRegistry& registry) {
  registry.enumeration<RigidbodyType2D>("RigidbodyType2D",
                                        {{"Dynamic", RigidbodyType2D::Dynamic},
                                         {"Kinematic", RigidbodyType2D::Kinematic},
                                         {"Static", RigidbodyType2D::Static}});
  registry.kind<Rigidbody2D>("Rigidbody2D")
      .field("bodyType", &Rigidbody2D::bodyType)
      .field("mass", &Rigidbody2D::mass)
      .field("drag", &Rigidbody2D::drag)
      .field("angularDrag", &Rigidbody2D::angularDrag)
      .field("gravityScale", &Rigidbody2D::gravityScale)
      .field("freezeRotation", &Rigidbody2D::freezeRotation)
      .field("fullKinematicContacts", &Rigidbody2D::fullKinematicContacts)
      .property("velocity",
                [](const Rigidbody2D& b) { return FieldCodec<Vec2>::toJson(b.velocity()); })
      .property("angularVelocity", [](const Rigidbody2D& b) { return b.angularVelocity(); })
      .validateWith(checkRigidbody);

  registry.abstractKind<Collider2D>("Collider2D")
      .field("isTrigger", &Collider2D::isTrigger)
      .field("offset", &Collider2D::offset)
      .field("friction", &Collider2D::friction)
      .field("bounciness", &Collider2D::bounciness)
      .field("density", &Collider2D::density)
      .operation("refresh", &Collider2D::refresh);
  registry.kind<BoxCollider2D>("BoxCollider2D")
      .inherits<Collider2D>()
      .field("size", &BoxCollider2D::size)
      .validateWith(checkBox);
  registry.kind<CircleCollider2D>("CircleCollider2D")
      .inherits<Collider2D>()
      .field("radius", &CircleCollider2D::radius)
      .validateWith(checkCircle);
  registry.kind<PolygonCollider2D>("PolygonCollider2D")
      .inherits<Collider2D>()
      .field("points", &PolygonCollider2D::points)
      .validateWith(checkPolygon);
}
