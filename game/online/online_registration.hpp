#pragma once
// The shop, sharing and ad start-up components.
class ComponentRegistry;

void register_online(ComponentRegistry& registry);
