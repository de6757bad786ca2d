// Process-level services: quitting, opening a web page, where stored data lives.
#pragma once

#include <optional>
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

// A day of the calendar: year (four digits), month 1..12, day of the month 1..31.
struct CalendarDate {
  int year = 1970;
  int month = 1;
  int day = 1;
  bool operator==(const CalendarDate&) const = default;
};
// The device's local date now, or the date the run was told to take as today.
CalendarDate LocalDate();
// Makes `date` today for the rest of the run (the harness's --date); nothing: the device's.
void SetLocalDate(std::optional<CalendarDate> date);
// True for a real day of the Gregorian calendar, years 1..9999.
bool IsValidDate(const CalendarDate& date);

// Frames per second the host loop aims for.
extern int targetFrameRate;
// True in --headless runs: no window, no sound device, scripted input.
extern bool isHeadless;
}  // namespace Application
