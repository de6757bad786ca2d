// Fuzzes the mixer layout: any text either builds a mixer or is refused in one line.
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "platform/audio/AudioMixer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto mixer = AudioMixer::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "mixer.json", error);
  if (!mixer) RequireOneLine(error);
  return 0;
}
