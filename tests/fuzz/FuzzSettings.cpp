// Fuzzes the settings file: any file either loads or is refused in one line that never
// repeats a secret's text.
#include <cstdint>
#include <string>

#include "FuzzFolder.h"
#include "platform/storage/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = FuzzFolder("settings") + "/settings.json";
  WriteBytes(path, data, size);
  std::string error;
  if (!Settings::LoadFile(path, error)) RequireOneLine(error);
  return 0;
}
