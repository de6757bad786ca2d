#include "platform/audio/openal/AlsaLog.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>

namespace {
std::string& Last() {
  static std::string last;
  return last;
}

// ALSA's handler type: where the message comes from, then a printf format.
void Handler(const char*, int, const char* function, int, const char* format, ...) {
  char text[512];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  Last() = std::string(function ? function : "ALSA") + ": " + text;
}

using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
}  // namespace

void AlsaLog::Capture() {
  static bool done = false;
  if (done) return;
  done = true;
  // OpenAL reads its log level when it first starts; 0 keeps its raw lines off the console.
  setenv("ALSOFT_LOGLEVEL", "0", 0);
  // The same library OpenAL loads, so the handler is the one its calls report through.
  void* alsa = dlopen("libasound.so.2", RTLD_LAZY | RTLD_GLOBAL);
  if (!alsa) return;
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(Handler);
}

const std::string& AlsaLog::LastMessage() { return Last(); }
