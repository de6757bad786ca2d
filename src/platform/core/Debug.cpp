/*
 * Passes each log call to Emit, which stores it in one process-wide list and then prints it to
 * stderr.
 */
#include "platform/core/Debug.h"

#include <cstdio>

namespace {
std::vector<LogMessage> g_messages;
bool g_printInfo = true;
constexpr size_t kKeep = 1000;

void Emit(LogLevel level, const std::string& text) {
  // Makes room before adding, so the list stops at 1,000 entries and stays oldest first.
  if (g_messages.size() >= kKeep) g_messages.erase(g_messages.begin());
  g_messages.push_back({level, text});
  if (level == LogLevel::Info && !g_printInfo) return;
  const char* prefix = level == LogLevel::Error ? "error: " : level == LogLevel::Warning ? "warning: " : "";
  std::fprintf(stderr, "%s%s\n", prefix, text.c_str());
}
}  // namespace

namespace Debug {
void Log(const std::string& message) { Emit(LogLevel::Info, message); }
void LogWarning(const std::string& message) { Emit(LogLevel::Warning, message); }
void LogError(const std::string& message) { Emit(LogLevel::Error, message); }
// Hands out the live list, so a later log call or ClearMessages changes what the caller is
// reading.
const std::vector<LogMessage>& Messages() { return g_messages; }
void ClearMessages() { g_messages.clear(); }
void SetPrintInfo(bool print) { g_printInfo = print; }
}  // namespace Debug
