// The game's window and its OpenGL 3.3 core context. Listens to SDL's events through
// SdlEventPump: resizes update Screen, F11 and Alt+Enter toggle fullscreen, closing asks the
// host to end. The windowed size can be remembered in a small file between runs.
#pragma once

#include <memory>
#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

struct WindowOptions {
  std::string title = "Contrail";
  int width = 1280;  // pixels; a remembered size replaces these
  int height = 720;
  bool fullscreen = false;
  bool hidden = false;   // never shown (tests, benchmarks, off-screen runs)
  std::string sizeFile;  // where the windowed size is kept between runs; empty: not kept
  bool restoreSize = true;  // open at the size kept in sizeFile rather than width × height
};

class Window {
 public:
  // Nothing (and `error` set) when SDL's video or a GL 3.3 core context is unavailable.
  static std::unique_ptr<Window> Create(const WindowOptions& options, std::string& error);
  // Makes later windows render with SDL's off-screen (EGL) driver; call before anything
  // starts SDL's video.
  static void UseOffscreenDriver();
  // Whether a window can be shown: a display named by DISPLAY or WAYLAND_DISPLAY, or a video
  // driver chosen through SDL_VIDEODRIVER. Without one SDL falls back to drawing nowhere,
  // and a windowed run would go on unseen.
  static bool DisplayAvailable();
  // Drains SDL's event queue through SdlEventPump, to the window and every other listener.
  static void PumpEvents();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  int width() const { return width_; }  // drawable size in pixels
  int height() const { return height_; }
  bool fullscreen() const { return fullscreen_; }
  void SetFullscreen(bool on);
  bool closeRequested() const { return closeRequested_; }
  // Minimised windows count as the app being paused.
  bool minimized() const { return minimized_; }
  bool vsync() const { return vsync_; }  // the swap waits for the display (asked for through Screen::vsync, and granted)
  int refreshRate() const;  // Hz of the display the window is on; 60 when unknown
  // Applies a change the game made to Screen::fullScreen or Screen::vsync.
  void SyncWithScreen();
  void Swap();
  // The picture the desktop shows for the window (title bar, task switcher): width x height RGBA.
  void SetIcon(int width, int height, const std::vector<uint8_t>& rgba);
  SDL_Window* sdlWindow() const { return window_; }

 private:
  Window() = default;
  void OnEvent(const void* sdlEvent);
  void UpdateSize();
  void SaveSize() const;

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  int listener_ = 0;
  int width_ = 0, height_ = 0;
  int windowedWidth_ = 0, windowedHeight_ = 0;
  bool fullscreen_ = false;
  bool closeRequested_ = false;
  bool minimized_ = false;
  bool vsync_ = false;
  bool vsyncWanted_ = true;  // Screen::vsync as last applied
  std::string sizeFile_;
};
