# Sourced by test.sh and run.sh: `configure_args DIR` prints the cmake arguments that pick
# Ninja and ccache when they are installed. A build folder made earlier with another
# generator keeps it, as cmake refuses to switch one.
configure_args() {
  local dir="$1" cache="$1/CMakeCache.txt"
  if command -v ninja >/dev/null 2>&1 && { [ ! -f "$cache" ] || grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' "$cache"; }; then
    echo "-G Ninja"
  fi
  if command -v ccache >/dev/null 2>&1; then
    echo "-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache"
  fi
}
