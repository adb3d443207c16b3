/*
 * Declares the entry point that fills a registry with the game's component kinds.
 */
#pragma once
class ComponentRegistry;
void registerGameComponents(ComponentRegistry& registry);
