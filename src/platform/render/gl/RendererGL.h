// The GL side of Renderer: programs, buffers, render targets and the drawing of one frame.
// Internal to the renderer; kept apart so Renderer.h stays free of GL.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Renderer.h"

class Window;

class RendererGL {
 public:
  struct Options {
    bool stereo;
    float eyeSeparation;
  };

  explicit RendererGL(Window& window);
  ~RendererGL();

  // With timePasses each pass waits for the GPU and is timed into stats().passMs.
  void BeginFrame(bool timePasses);
  // Every camera's view into the window's back buffer; through the scene target, graded and
  // scaled up, when the frame is graded, drawn smaller or multisampled.
  void DrawScene(const Options& options);
  // Screen-space UI quads over the graded frame, in list order.
  void DrawScreenUi();
  // The back buffer as it stands: RGBA rows bottom to top.
  void ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height);
  void Present(bool finish);
  const RenderStats& stats() const;
  int failedShaders() const;   // built-in shaders that did not compile or link
  int shadersPending() const;  // built-in shaders not built yet
  void BuildAllShaders();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
