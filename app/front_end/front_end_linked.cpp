// Programs that link the front end's code in (the tests, the benchmarks) use it directly.
#include "app/front_end/front_end.hpp"

const FrontEndEntries* frontEnd() {
  return &linkedFrontEnd();
}
