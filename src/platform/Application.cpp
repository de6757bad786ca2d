/*
 * Keeps the process-wide settings and opens web pages through the desktop's own opener, after
 * checking that the address is a plain http or https one.
 */
#include "platform/Application.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

#include "platform/Debug.h"
#include "platform/Engine.h"

extern char** environ;

namespace {
std::string g_dataPath;
std::vector<std::string> g_opened;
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
  for (unsigned char c : url)
    if (c < 0x21 || c == 0x7f) return false;  // no spaces or control characters
  return url.find("://") + 3 < url.size();
}

bool OpenURL(const std::string& url) {
  if (!IsWebAddress(url)) {
    Debug::LogWarning("Refused to open '" + url + "': only http and https addresses are opened");
    return false;
  }
  // Recorded before the launch, so the list also holds addresses whose opener failed to start.
  g_opened.push_back(url);
  if (isHeadless) return true;
  // The address goes to xdg-open as one argument: no shell ever sees it.
  pid_t pid = 0;
  std::string program = "xdg-open";
  char* argv[] = {program.data(), const_cast<char*>(url.c_str()), nullptr};
  // posix_spawnp returns the error number itself, so any nonzero result is a failure. A zero only
  // means the opener started, not that a page was shown.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
    Debug::LogWarning("Could not start xdg-open to show " + url);
    return false;
  }
  // Reap it when it ends without blocking the game.
  std::thread([pid] { waitpid(pid, nullptr, 0); }).detach();
  return true;
}

const std::vector<std::string>& OpenedURLs() { return g_opened; }

const std::string& persistentDataPath() { return g_dataPath; }
void SetPersistentDataPath(std::string path) { g_dataPath = std::move(path); }
}  // namespace Application
