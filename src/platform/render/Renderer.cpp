/*
 * Passes each frame to RendererGL: Render draws the scene, then Gui adds the screen UI, saves due
 * screenshots, presents and empties the UI list. Without a RendererGL these do nothing, and
 * EndFrame empties the list instead. The newest renderer is the current one and remembers the one
 * before it.
 */
#include "platform/render/Renderer.h"

#include <algorithm>

#include "platform/core/Time.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Screenshot.h"
#include "platform/render/gl/RendererGL.h"
#include "platform/ui/UiDraw.h"
#include "platform/window/Window.h"
#include "platform/xr/VrRuntime.h"

namespace {
Renderer* g_renderer = nullptr;
// Frame times add up in double steps of 1/fps; this slack lets 120 steps of 1/60 s reach 2.
constexpr double kTimeSlack = 1e-6;
}  // namespace

const char* RenderPassName(RenderPass pass) {
  static const char* const kNames[kRenderPassCount] = {"clear",   "terrain", "planes", "sky",     "clouds",
                                                       "effects", "trails",  "ui",     "resolve", "grading"};
  const int i = static_cast<int>(pass);
  // Count and values outside the enum give "?".
  return i >= 0 && i < kRenderPassCount ? kNames[i] : "?";
}

Renderer::Renderer() : previous_(g_renderer) { g_renderer = this; }

Renderer::Renderer(Window& window) : gl_(std::make_unique<RendererGL>(window)), window_(&window), previous_(g_renderer) {
  g_renderer = this;
  VrRuntime::Current().AttachGraphics();
}

Renderer::~Renderer() {
  // The GL side is torn down while Current still returns this renderer.
  gl_.reset();
  // A newer renderer that has taken over stays current.
  if (g_renderer == this) g_renderer = previous_;
}

Renderer* Renderer::Current() { return g_renderer; }

int Renderer::failedShaders() const { return gl_ ? gl_->failedShaders() : 0; }
int Renderer::shadersPending() const { return gl_ ? gl_->shadersPending() : 0; }
void Renderer::BuildAllShaders() {
  if (gl_) gl_->BuildAllShaders();
}

void Renderer::ScheduleScreenshots(std::string prefix, std::vector<double> times) {
  // Gui walks the times with a single index, so they must ascend.
  std::sort(times.begin(), times.end());
  shotPrefix_ = std::move(prefix);
  shotTimes_ = std::move(times);
  nextShot_ = 0;
}

Color Renderer::FramePixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= frameWidth_ || y >= frameHeight_) return Color::Clear();
  // Four bytes per pixel: in a frame 100 wide, pixel (2, 3) starts at byte 1208.
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(frameWidth_) + static_cast<size_t>(x)) * 4;
  return {frame_[i] / 255.0f, frame_[i + 1] / 255.0f, frame_[i + 2] / 255.0f, frame_[i + 3] / 255.0f};
}

void Renderer::Render() {
  if (!gl_) return;
  // Side by side for the headset whenever its runtime has stereo on.
  RendererGL::Options options{stereo || VrRuntime::Current().stereoEnabled(), eyeSeparation};
  gl_->BeginFrame(timePasses);
  gl_->DrawScene(options);
}

void Renderer::Gui() {
  if (!gl_) return;
  gl_->DrawScreenUi();
  bool shotDue = nextShot_ < shotTimes_.size() && shotTimes_[nextShot_] <= Time::timeAsDouble + kTimeSlack;
  // Read once, after the UI is drawn and before presenting, however many shots are due.
  if (keepFrame || shotDue) gl_->ReadFrame(frame_, frameWidth_, frameHeight_);
  // One frame can pass several times: at 1.02 s, shots set for 1.00 and 1.01 both save this frame.
  while (nextShot_ < shotTimes_.size() && shotTimes_[nextShot_] <= Time::timeAsDouble + kTimeSlack) {
    if (!Screenshot::WritePNG(Screenshot::FileName(shotPrefix_, shotTimes_[nextShot_]), frameWidth_, frameHeight_, frame_))
      ++shotsFailed_;
    // Moves on after a failure too, so a shot is tried once.
    ++nextShot_;
  }
  VrRuntime::Current().SubmitFrame(window_->width(), window_->height());
  gl_->Present(finishEachFrame);
  stats_ = gl_->stats();
  UiDraw::Clear();
}

void Renderer::EndFrame() {
  // Headless runs draw no UI, but the list must not grow from frame to frame.
  if (!gl_) UiDraw::Clear();
}

void Renderer::SceneWillUnload() { RenderSettings::Reset(); }
