// A scratch folder for a fuzz target, in memory where the system offers it (saves sync to
// disk, and a fuzzer saves hundreds of times a second), and small file helpers.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

inline std::string FuzzFolder(const char* name) {
  const std::filesystem::path base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm"
                                                                                  : std::filesystem::temp_directory_path();
  std::string pattern = (base / (std::string("contrail-fuzz-") + name + "-XXXXXX")).string();
  if (!mkdtemp(pattern.data())) std::abort();
  return pattern;
}

inline void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                              static_cast<std::streamsize>(size));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Every reader reports a fault in one line: a message with a line break is a fault too.
inline void RequireOneLine(const std::string& error) {
  if (error.empty() || error.find('\n') != std::string::npos) {
    std::fprintf(stderr, "not a one-line error: '%s'\n", error.c_str());
    std::abort();
  }
}
