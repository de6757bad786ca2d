/*
 * Keeps process-wide settings and offers a few system services. OpenURL checks an address with
 * IsWebAddress, records it and, unless the run is headless, starts xdg-open on it. LocalDate
 * prefers the date given to SetLocalDate over the system clock.
 */
#include "platform/core/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <ctime>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/core/Engine.h"

extern char** environ;

namespace {
std::string g_dataPath;
std::vector<std::string> g_opened;
std::optional<Application::CalendarDate> g_dateOverride;
}  // namespace

namespace Application {
int targetFrameRate = 60;
bool isHeadless = false;

void Quit() {
  if (Engine::HasCurrent()) Engine::Current().RequestQuit();
}

bool IsWebAddress(const std::string& url) {
  bool scheme = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
  if (!scheme) return false;
  // Unsigned, so that UTF-8 bytes above 0x7f do not turn negative and fail the test.
  for (unsigned char c : url)
    if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
  return url.find("://") + 3 < url.size();
}

bool OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Debug::LogWarning("Refused to open '" + url + "': only http and https addresses are opened");
    return false;
  }
  // Recorded before the launch, so an address stays listed even if xdg-open cannot start.
  g_opened.push_back(url);
  if (isHeadless) return true;
  // The address goes to xdg-open as one argument: no shell ever sees it.
  pid_t pid = 0;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Debug::LogWarning("Could not start xdg-open to show " + url);
    return false;
  }
  // Reap it when it ends without blocking the game.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

const std::vector<std::string>& OpenedURLs() { return g_opened; }

CalendarDate LocalDate() {
  if (g_dateOverride) return *g_dateOverride;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return {};
  // The C library counts years from 1900 and months from 0, so 100 and 1 mean February 2000.
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void SetLocalDate(std::optional<CalendarDate> date) { g_dateOverride = date; }

bool IsValidDate(const CalendarDate& d) {
  if (d.year < 1 || d.year > 9999 || d.month < 1 || d.month > 12 || d.day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (d.year % 4 == 0 && d.year % 100 != 0) || d.year % 400 == 0;
  // February 29 passes in 2000 but not in 1900. The month was checked above, so the index is in
  // range.
  return d.day <= kDays[d.month - 1] + (d.month == 2 && leap ? 1 : 0);
}

const std::string& persistentDataPath() { return g_dataPath; }
void SetPersistentDataPath(std::string path) { g_dataPath = std::move(path); }
}  // namespace Application
