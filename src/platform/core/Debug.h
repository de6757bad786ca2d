// The engine's log: information, warnings and errors to stderr, with the last messages kept
// so that tests can read what was reported.
#pragma once

#include <string>
#include <vector>

enum class LogLevel { Info, Warning, Error };

struct LogMessage {
  LogLevel level;
  std::string text;
};

namespace Debug {
void Log(const std::string& message);
void LogWarning(const std::string& message);
void LogError(const std::string& message);
// Messages since the last ClearMessages, oldest first (at most the last 1,000).
const std::vector<LogMessage>& Messages();
void ClearMessages();
// Quiet runs (the harness, tests) keep messages but print only warnings and errors.
void SetPrintInfo(bool print);
}  // namespace Debug
