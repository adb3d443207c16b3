#!/usr/bin/env bash
# Refuses an include of SDL2, Box2D, OpenAL, SQLite or libcurl headers outside backends/, and an
# include that climbs out of its folder ("../"), which would pass by the include roots the build
# gives each module. The backends' own tests, the benchmarks that measure a library bare and the
# layering probes (tests/layering/, which must fail to build) may include them. Prints each
# offending line; exits 1 when there is one. Run from anywhere.
set -euo pipefail
cd "$(dirname "$0")/.."
library='^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"](SDL[^/]*\.h|SDL2/|box2d/|AL/|sqlite3|curl/)'
climbing='^[[:space:]]*#[[:space:]]*include[[:space:]]*"\.\./'
allowed='^(backends|tests/backends|tests/layering|bench)/'
sources() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --cached --others --exclude-standard -z -- '*.cpp' '*.hpp' '*.h' '*.cc'
  else
    find . -path ./build -prune -o -type f \( -name '*.cpp' -o -name '*.hpp' -o -name '*.h' \
      -o -name '*.cc' \) -printf '%P\0'
  fi
}
found=$(
  {
    sources | xargs -0 grep -snHE "$library" | grep -vE "$allowed" || true
    sources | xargs -0 grep -snHE "$climbing" || true
  }
)
if [[ -n $found ]]; then
  echo "$found"
  echo "The lines above include a library that only backends/ may include, or climb out of" \
    "their folder; see docs/architecture.md (Layers)." >&2
  exit 1
fi
