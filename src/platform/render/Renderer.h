// The renderer: an engine system that draws every camera's view after LateUpdate (opaque
// things first, then the sky, transparent things back to front, world-space UI, overlays such
// as the fade sphere), grades the frame, then after OnGUI draws the screen-space UI on top
// and presents. How much it draws follows QualitySettings. Built without a window it is the null renderer of headless runs: it draws
// nothing and only empties the UI draw list each frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/EngineSystem.h"
#include "platform/math/Maths.h"

class RendererGL;
class Window;

// The parts of a frame whose GPU time Renderer::timePasses measures. Terrain stands for every
// opaque thing that is not a plane; Effects for the transparent meshes and particles that are
// not clouds; Ui for the world-space UI, the overlays and the screen-space UI.
enum class RenderPass { Clear, Terrain, Planes, Sky, Clouds, Effects, Trails, Ui, Resolve, Grading, Count };
constexpr int kRenderPassCount = static_cast<int>(RenderPass::Count);
const char* RenderPassName(RenderPass pass);

struct RenderStats {
  int drawCalls = 0;  // GL draw calls of the last finished frame
  int triangles = 0;
  int cameras = 0;    // camera views drawn (two per camera in stereo)
  // With timePasses, per pass: wall milliseconds, and milliseconds of CPU time on all the
  // process's threads (on a software renderer the drawing's own work, which a busy machine
  // disturbs less); zeros otherwise.
  double passMs[kRenderPassCount] = {};
  double passCoreMs[kRenderPassCount] = {};
};

class Renderer : public EngineSystem {
 public:
  Renderer();                         // the null renderer
  explicit Renderer(Window& window);  // draws into the window's GL context
  ~Renderer() override;
  static Renderer* Current();

  bool isNull() const { return gl_ == nullptr; }
  // Built-in shaders the GL driver refused (logged); what uses them is not drawn. A shader is
  // built when first drawn with, the rest one after each frame shown, so that the first frame
  // waits only for its own; failedShaders counts those built so far.
  int failedShaders() const;
  int shadersPending() const;
  void BuildAllShaders();
  bool stereo = false;           // side by side: the left eye in the left half of the view
  float eyeSeparation = 0.064f;  // metres between the eyes in stereo
  bool keepFrame = false;        // read every finished frame back into frame()
  bool finishEachFrame = false;  // wait for the GPU at the end of a frame: honest timings
  // Wait for the GPU after each pass and time it into stats().passMs: for measuring only,
  // the waits themselves cost a little.
  bool timePasses = false;

  const RenderStats& stats() const { return stats_; }

  // Writes PREFIX_<t>.png of the first frame whose game time reaches each t.
  void ScheduleScreenshots(std::string prefix, std::vector<double> times);
  int screenshotsPending() const { return static_cast<int>(shotTimes_.size() - nextShot_); }
  int screenshotsFailed() const { return shotsFailed_; }

  // The last frame read back (keepFrame, or a screenshot): RGBA rows bottom to top.
  const std::vector<uint8_t>& frame() const { return frame_; }
  int frameWidth() const { return frameWidth_; }
  int frameHeight() const { return frameHeight_; }
  Color FramePixel(int x, int y) const;  // clear when outside the frame

  void Render() override;
  void Gui() override;
  void EndFrame() override;
  void SceneWillUnload() override;

 private:
  std::unique_ptr<RendererGL> gl_;
  Window* window_ = nullptr;
  Renderer* previous_ = nullptr;
  RenderStats stats_;
  std::vector<double> shotTimes_;
  size_t nextShot_ = 0;
  std::string shotPrefix_;
  int shotsFailed_ = 0;
  std::vector<uint8_t> frame_;
  int frameWidth_ = 0, frameHeight_ = 0;
};
