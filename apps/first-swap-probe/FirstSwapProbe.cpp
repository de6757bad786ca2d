// Preloaded into the game by the start-up benchmark: writes the CLOCK_MONOTONIC time of the
// first buffer swap, in nanoseconds, to the file CONTRAIL_FIRST_SWAP_FILE names, so that the
// time to the first frame shown is measured from outside the game, apart from its exit.
#include <dlfcn.h>
#include <time.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

extern "C" void SDL_GL_SwapWindow(void* window) {
  using Swap = void (*)(void*);
  static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
  static std::atomic<bool> written{false};
  if (real) real(window);
  if (written.exchange(true)) return;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const char* path = std::getenv("CONTRAIL_FIRST_SWAP_FILE");
  if (!path) return;
  if (FILE* out = std::fopen(path, "w")) {
    std::fprintf(out, "%lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
    std::fclose(out);
  }
}
