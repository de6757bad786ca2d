// Process-level services: quitting, opening a web page, where stored data lives.
#pragma once

#include <string>
#include <vector>

namespace Application {
// Ends the run after the current frame.
void Quit();
// Opens an http or https address in the system browser, without a shell. Other schemes and
// addresses with control characters are refused (false). In headless runs the address is
// only recorded.
bool OpenURL(const std::string& url);
const std::vector<std::string>& OpenedURLs();
bool IsWebAddress(const std::string& url);

// The folder for stored preferences; set by the host before the first read.
const std::string& persistentDataPath();
void SetPersistentDataPath(std::string path);

// Frames per second the host loop aims for.
extern int targetFrameRate;
// True in --headless runs: no window, no sound device, scripted input.
extern bool isHeadless;
}  // namespace Application
