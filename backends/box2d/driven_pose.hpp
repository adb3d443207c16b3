#pragma once
// Setting a driven kinematic body on its target after the step.
//
// The drive nearly always lands on the target bit for bit. b2Body::SetTransform would then
// change the body's pose in nothing; what it still does is renew each fixture's boxes in the
// broad phase as for a body standing still (which drops the step's look-ahead and may move the
// proxy in the tree), and ask for a search of new contacts at the start of the next step. The
// tree's shape and that search decide the order in which Box2D makes contacts with dynamic
// bodies, so both are kept, without the rest of SetTransform's work.
#include "backends/box2d/box2d_include.hpp"

// Places `body` on the pose, as SetTransform(position, angle) would. Returns whether the next
// step must begin with a search for new contacts that SetTransform would have asked Box2D for
// (a landed body: the search is left to the caller, see findContactsBeforeStep).
bool placeDrivenBody(b2World& world, b2Body& body, const b2Vec2& position, float angle);

// The search that SetTransform asks of the next b2World::Step, made just before it. With no
// dynamic body in the world it finds nothing (Box2D makes no contacts between other bodies),
// and the step's own search takes the same moved proxies, so it is left out.
void findContactsBeforeStep(b2World& world, bool anyDynamicBody);
