#pragma once
// A new player meets the game before any advertisement: no ad is shown until a level has been
// won. A won level stores a highest unlocked level of 2 or more under "level" (the key the level
// selection unlocks by), so the gate needs nothing of its own in the store.
class Engine;

// True once the player has won a level on this store.
bool adsMayShow(Engine& engine);
