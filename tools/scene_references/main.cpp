// Prints the table of references scene data may set, from the game's component registry, for
// docs/scene-format.md (a test checks the document holds the same table).
#include <iostream>

#include "app/runners/runtime.hpp"
#include "platform/scene/reference_list.hpp"

int main() {
  std::cout << lookedUpReferenceTable(gameRegistry());
  return 0;
}
