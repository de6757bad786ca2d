/*
 * Opens an SDL window with an OpenGL context and keeps it in step with the shared Screen values.
 * Changes flow both ways: window events end in UpdateSize, which writes Screen, while
 * SyncWithScreen applies what the game wrote there. The windowed size is tracked apart from the
 * drawable size, so that it survives fullscreen and can be saved when the window is destroyed.
 */
#include "platform/window/Window.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/core/Debug.h"
#include "platform/input/sdl/SdlEventPump.h"
#include "platform/window/Screen.h"

namespace {
constexpr int kMinSize = 64, kMaxSize = 16384;

// Reads into locals first, so a missing, malformed or out-of-range file leaves the caller's
// default size as it was.
bool ReadSize(const std::string& path, int& w, int& h) {
  std::ifstream in(path);
  int rw = 0, rh = 0;
  if (!(in >> rw >> rh)) return false;
  if (rw < kMinSize || rw > kMaxSize || rh < kMinSize || rh > kMaxSize) return false;
  w = rw;
  h = rh;
  return true;
}
}  // namespace

void Window::UseOffscreenDriver() { setenv("SDL_VIDEODRIVER", "offscreen", 1); }

bool Window::DisplayAvailable() {
  for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
    // A variable set to an empty string counts as unset.
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

void Window::PumpEvents() { SdlEventPump::Pump(); }

std::unique_ptr<Window> Window::Create(const WindowOptions& options, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot start SDL video: ") + SDL_GetError();
    return nullptr;
  }
  // From here on an early return runs the destructor, which skips what was not made yet and
  // balances the SDL_InitSubSystem above.
  std::unique_ptr<Window> w(new Window());
  w->sizeFile_ = options.sizeFile;
  int width = options.width, height = options.height;
  if (!w->sizeFile_.empty() && options.restoreSize) ReadSize(w->sizeFile_, width, height);
  // Set before the window exists because UpdateSize skips these in fullscreen: a run that starts
  // fullscreen still has a size to go back to and save.
  w->windowedWidth_ = width;
  w->windowedHeight_ = height;

  // SDL reads these attributes when it creates the window and context, so they must be set before
  // both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE;
  flags |= options.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    error = std::string("cannot make an OpenGL 3.3 core context: ") + SDL_GetError();
    return nullptr;
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  // Without vsync (Xvfb, off-screen, or switched off) the host paces frames itself.
  w->vsyncWanted_ = Screen::vsync;
  // True only when vsync was both asked for and granted.
  w->vsync_ = SDL_GL_SetSwapInterval(Screen::vsync ? 1 : 0) == 0 && Screen::vsync;
  w->fullscreen_ = options.fullscreen;
  Screen::fullScreen = w->fullscreen_;
  w->UpdateSize();
  // The listener holds a bare pointer. It stays valid because the object lives on the heap, cannot
  // be copied or moved, and removes the listener when destroyed.
  Window* raw = w.get();
  w->listener_ = SdlEventPump::AddListener([raw](const SDL_Event& e) { raw->OnEvent(&e); });
  return w;
}

void Window::SetIcon(int width, int height, const std::vector<uint8_t>& rgba) {
  // Needs exactly four bytes a pixel: a 32 x 32 icon takes 4096. Any other size is ignored.
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return;
  // SDL copies the pixels; the surface only borrows them for the call.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), width, height, 32,
                                                            width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return;
  SDL_SetWindowIcon(window_, surface);
  SDL_FreeSurface(surface);
}

Window::~Window() {
  // The listener goes first so that no event reaches a window being torn down; the context goes
  // before its window, and the video subsystem last.
  if (listener_) SdlEventPump::RemoveListener(listener_);
  if (window_) SaveSize();
  if (context_) SDL_GL_DeleteContext(context_);
  if (window_) SDL_DestroyWindow(window_);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::UpdateSize() {
  SDL_GL_GetDrawableSize(window_, &width_, &height_);
  // In fullscreen the window's size is the desktop's, which must not replace the remembered
  // windowed size.
  if (!fullscreen_) SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
  Screen::width = width_;
  Screen::height = height_;
}

void Window::SaveSize() const {
  if (sizeFile_.empty()) return;
  // Written beside and renamed over, so a crash mid-write never leaves half a file.
  std::string temp = sizeFile_ + ".tmp";
  std::error_code ec;
  // An error here is ignored: if the directory is missing, opening the file fails next and nothing
  // is saved.
  std::filesystem::create_directories(std::filesystem::path(sizeFile_).parent_path(), ec);
  {
    // The inner block closes the stream before the rename.
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return;
    out << windowedWidth_ << ' ' << windowedHeight_ << '\n';
    if (!out.flush()) return;
  }
  if (std::rename(temp.c_str(), sizeFile_.c_str()) != 0) std::remove(temp.c_str());
}

void Window::SetFullscreen(bool on) {
  if (on == fullscreen_) return;
  if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    Debug::LogWarning(std::string("Cannot switch fullscreen: ") + SDL_GetError());
    // Puts the old state back so that SyncWithScreen does not try the failed switch again on its
    // next call.
    Screen::fullScreen = fullscreen_;
    return;
  }
  // Not every window manager (or none, under Xvfb) gives the old size back by itself.
  if (!on) SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
  // Must precede UpdateSize, which reads it to decide whether to record the windowed size.
  fullscreen_ = on;
  Screen::fullScreen = on;
  UpdateSize();
}

void Window::SyncWithScreen() {
  if (Screen::fullScreen != fullscreen_) SetFullscreen(Screen::fullScreen);
  // Compared with the last request, not with vsync_, so a refused request is not repeated at each
  // call.
  if (Screen::vsync != vsyncWanted_) {
    vsyncWanted_ = Screen::vsync;
    vsync_ = SDL_GL_SetSwapInterval(vsyncWanted_ ? 1 : 0) == 0 && vsyncWanted_;
  }
}

int Window::refreshRate() const {
  SDL_DisplayMode mode;
  int display = SDL_GetWindowDisplayIndex(window_);
  // SDL reports a rate of 0 when it does not know it.
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return 60;
}

void Window::Swap() { SDL_GL_SwapWindow(window_); }

void Window::OnEvent(const void* sdlEvent) {
  const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
  switch (e.type) {
    case SDL_QUIT:
      closeRequested_ = true;
      break;
    case SDL_WINDOWEVENT:
      // SDL's queue is shared, so events of other windows are skipped.
      if (e.window.windowID != SDL_GetWindowID(window_)) break;
      if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateSize();
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
      if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) minimized_ = true;
      if (e.window.event == SDL_WINDOWEVENT_RESTORED) minimized_ = false;
      break;
    case SDL_KEYDOWN: {
      // Holding the key down would otherwise flip fullscreen with every repeat.
      if (e.key.repeat) break;
      SDL_Keycode key = e.key.keysym.sym;
      bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
      if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER))) SetFullscreen(!fullscreen_);
      break;
    }
    default:
      break;
  }
}
