// The module's one exported entry point: the table of its front-end functions.
#include "app/front_end/front_end.hpp"

extern "C" __attribute__((visibility("default"))) const FrontEndEntries*
parking_front_end_entries() {
  return &linkedFrontEnd();
}
