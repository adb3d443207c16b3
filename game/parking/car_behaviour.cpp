/*
 * Gives a car a random sprite and turns contacts with enemy-tagged objects into its
 * onCollisionEnter event. The trailer raises that same event on its parent, so a listener on the
 * car hears both.
 */
#include "game/parking/car_behaviour.hpp"

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/render/sprite_renderer.hpp"
#include "platform/util/random.hpp"

bool isEnemyTag(const std::string& tag) {
  // "enemy_car" contains "enemy" too.
  return tag.find("enemy") != std::string::npos;
}

void carBehaviour::onEnable() {
  if (chasisStyle.empty()) return;
  const int r = Random::range(0, 1000);
  // The remainder fits the draw to a list of this length: 7 with three styles picks index 1.
  if (auto* renderer = getComponent<SpriteRenderer>())
    renderer->sprite = chasisStyle[static_cast<std::size_t>(r) % chasisStyle.size()];
}

void carBehaviour::onCollisionEnter2D(const Contact2D& contact) {
  if (isEnemyTag(contact.otherObject->tag())) onCollisionEnter.Invoke();
}

void carTrailerBehaviour::onCollisionEnter2D(const Contact2D& contact) {
  if (!isEnemyTag(contact.otherObject->tag())) return;
  if (GameObject* car = gameObject().parent())
    if (auto* body = car->getComponent<carBehaviour>()) body->onCollisionEnter.Invoke();
}
