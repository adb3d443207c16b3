/*
 * Registers the 2D physics components as kinds of scene data: the fields it may set, the values it
 * may read and the checks its JSON has to pass. Each check function looks at one component's raw
 * JSON and returns nothing when it passes, or a message for the first problem found. Shared checks
 * are called from the specific ones, so a circle goes through checkMaterial before its radius is
 * looked at. Joints are also checked against the scene, because the bodies they need lie outside
 * their own JSON.
 */
#include "platform/physics/physics_components.hpp"

#include <optional>
#include <string>

#include "platform/physics/collider2d.hpp"
#include "platform/physics/joint2d.hpp"
#include "platform/physics/rigidbody2d.hpp"
#include "platform/scene/registry.hpp"

namespace {

// Fails when `name` is present, is a number and is not above (or at least, when `orEqual`) `low`.
std::optional<std::string> checkLowerBound(const Json& component, const char* name, float low,
                                           bool orEqual) {
  auto it = component.find(name);
  // An absent field or one of another type passes here; this check judges only the range of a
  // number.
  if (it == component.end() || !it->is_number()) return std::nullopt;
  const double v = it->get<double>();
  // With low 0, a value of 0 passes when orEqual is set (drag) and fails when it is not (mass),
  // giving "mass" must be greater than 0, not 0.
  if (orEqual ? v >= low : v > low) return std::nullopt;
  // Zero is spelled out because std::to_string(0.0f) would put 0.000000 in the message.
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
  // The shape is tested before the values so that get<double>() runs on numbers only. A size of
  // [0, 2] passes and [-1, 2] fails.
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
  // Only the count is judged: two points are refused, while three pass wherever they lie.
  if (it != c.end() && it->is_array() && it->size() < 3)
    return "\"points\" must list at least 3 points, not " + std::to_string(it->size());
  return std::nullopt;
}

// A joint holds its own object's Rigidbody2D to another object's.
std::optional<FieldProblem> checkJointInScene(const Json& c, const SceneQuery& scene) {
  // The field name is left empty because this problem belongs to the object as a whole, not to one
  // field of the joint.
  if (!scene.ownObjectHas(typeid(Rigidbody2D)))
    return FieldProblem{"", "a joint needs a Rigidbody2D on its own object"};
  auto it = c.find("connectedBody");
  // The end test has to come first, since the iterator may not be dereferenced when the field is
  // absent. Absent and null are both refused and differ only in the message.
  if (it == c.end() || it->is_null())
    return FieldProblem{"connectedBody",
                        "expected the path of another object with a Rigidbody2D, got " +
                            std::string(it == c.end() ? "nothing" : "null")};
  // A joint needs two different bodies, so a path that leads back to its own object is refused.
  if (it->is_string() && scene.namesOwnObject(it->get<std::string>()))
    return FieldProblem{"connectedBody",
                        "expected another object than the joint's own, got " + it->dump()};
  return std::nullopt;
}

std::optional<std::string> checkHinge(const Json& c) {
  if (auto e = checkLowerBound(c, "maxMotorTorque", 0.0f, true)) return e;
  // The angles are compared only when both are given as numbers, whether or not useLimits is set.
  // Equal limits pass; 30 and 20 fail with the text 30 > 20.
  auto lo = c.find("lowerAngle"), hi = c.find("upperAngle");
  if (lo != c.end() && hi != c.end() && lo->is_number() && hi->is_number() &&
      lo->get<double>() > hi->get<double>())
    return "\"lowerAngle\" must not be above \"upperAngle\", not " + lo->dump() + " > " +
           hi->dump();
  return std::nullopt;
}

}  // namespace

void registerPhysicsComponents(ComponentRegistry& registry) {
  registry.enumeration<RigidbodyType2D>("RigidbodyType2D",
                                        {{"Dynamic", RigidbodyType2D::Dynamic},
                                         {"Kinematic", RigidbodyType2D::Kinematic},
                                         {"Static", RigidbodyType2D::Static}});
  // The two velocities are registered as getters only, unlike the fields above them. Vec2 goes
  // through its codec to become JSON, while the angular velocity is returned as a plain float.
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

  // No validator is set on this base kind. Each concrete collider's check calls checkMaterial
  // itself, and a new collider kind has to do the same to have friction, bounciness and density
  // checked.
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

  registry.abstractKind<Joint2D>("Joint2D")
      .field("connectedBody", &Joint2D::connectedBody)
      .field("anchor", &Joint2D::anchor)
      .field("connectedAnchor", &Joint2D::connectedAnchor)
      .field("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor)
      .field("enableCollision", &Joint2D::enableCollision)
      .property("connected", [](const Joint2D& j) { return j.isConnected(); });
  // Two checks apply: checkHinge needs only the hinge's own values, checkJointInScene needs the
  // objects around it.
  registry.kind<HingeJoint2D>("HingeJoint2D")
      .inherits<Joint2D>()
      .field("useLimits", &HingeJoint2D::useLimits)
      .field("lowerAngle", &HingeJoint2D::lowerAngle)
      .field("upperAngle", &HingeJoint2D::upperAngle)
      .field("useMotor", &HingeJoint2D::useMotor)
      .field("motorSpeed", &HingeJoint2D::motorSpeed)
      .field("maxMotorTorque", &HingeJoint2D::maxMotorTorque)
      .property("jointAngle", [](const HingeJoint2D& j) { return j.jointAngle(); })
      .property("jointSpeed", [](const HingeJoint2D& j) { return j.jointSpeed(); })
      .validateWith(checkHinge)
      .validateInSceneWith(checkJointInScene);
  // It adds no fields of its own, but it needs the same two bodies as a hinge and so shares the
  // scene check.
  registry.kind<FixedJoint2D>("FixedJoint2D")
      .inherits<Joint2D>()
      .validateInSceneWith(checkJointInScene);
}
