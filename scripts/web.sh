#!/usr/bin/env bash
# The game in a browser: installs what is missing (emscripten, Chromium for the tests), builds the
# libraries from Debian's source packages once (build/web-libs), builds the page into build/web
# and serves it on a loopback port. --no-serve builds only.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=1
[ "${1:-}" = "--no-serve" ] && serve=0
jobs="${JOBS:-$(nproc)}"

scripts/install-deps.sh
web_packages=(emscripten chromium dpkg-dev tcl)
command -v node >/dev/null || web_packages+=(nodejs npm)
missing=()
for p in "${web_packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

scripts/web/build-libraries.sh "$jobs"

# The sprites and sounds come from the project's generator, built for this machine (in the
# desktop build tree PRESET, default release).
preset="${PRESET:-release}"
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" --target parking_assets -j "$jobs"

# Debian's emscripten runs its JavaScript tools on node with Debian's node modules (acorn).
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
out="$PWD/build/web"
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPARKING_WEB_PREFIX="$PWD/build/web-libs/prefix" \
  -DPARKING_WEB_GENERATED_ASSETS="$PWD/build/$preset/generated_assets" \
  -DPARKING_WEB_OUTPUT="$out" >/dev/null
cmake --build build/web-build -j "$jobs"
echo "The page is in $out ($(du -sh "$out" | cut -f1); $(cat "$out"/* | gzip -9 | wc -c) bytes gzipped)"

[ "$serve" -eq 1 ] || exit 0
port="${PORT:-8080}"
echo "Serving $out at http://127.0.0.1:$port/ (Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$out"
