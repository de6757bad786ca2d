#include "platform/render/gl/RendererGL.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Texture.h"
#include "platform/render/TrailRenderer.h"
#include "platform/render/gl/MeshGL.h"
#include "platform/render/gl/TextureGL.h"
#include "platform/ui/UiDraw.h"
#include "platform/window/Window.h"

namespace {
constexpr int kMaxPointLights = 4;
constexpr int kMaxStreamQuads = 8192;  // per draw; 16-bit indices reach 65,536 vertices
constexpr float kMinPixels = 1.0f;     // things whose box is narrower on screen are not drawn
constexpr float kMinRenderScale = 0.25f;

// Mirrors the "Frame" uniform block of the shaders (std140: only mat4 and vec4 members).
struct FrameBlock {
  glm::mat4 view, proj, viewProj, invViewProj;
  glm::vec4 cameraPos, sunDir, sunColor, ambientSky, ambientGround, fogColor, fogParams;
  glm::vec4 skyTop, skyHorizon, skyGround, skyParams;
  glm::vec4 pointPos[kMaxPointLights], pointColor[kMaxPointLights];
};

struct StreamVertex {
  float position[3];
  float uv[2];
  uint8_t color[4];
};

struct Program {
  bool built = false;  // compiled and linked, or tried and refused (id 0)
  GLuint id = 0;
  GLint model = -1, normalMatrix = -1, transform = -1, blend = -1;
  std::vector<GLint> props;  // per shader property
  std::vector<GLint> texel;  // "<name>_TexelSize" per texture property, -1 when unused
};

struct DrawItem {
  uint64_t key;  // sort order: queue, then distance, then shader
  int queue;
  const Material* material;
  MeshRenderer* mesh;
  ParticleSystem* particles;
  TrailRenderer* trail;
  RenderPass pass;  // what the pass timing counts it as
  bool streamed() const { return !mesh; }  // drawn as quads through the stream buffer
};

// Non-negative floats order as their bit patterns do.
uint32_t DistanceBits(float d) {
  d = std::max(d, 0.0f);
  uint32_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  return bits;
}

// Queue first; within a queue opaque things go front to back, so that the nearest fill the
// depth buffer and hide what is behind them before it is shaded, and transparent things back
// to front, so that they blend over what is behind them. The shader breaks ties.
uint64_t SortKey(int queue, float distance, int shader, bool backToFront) {
  uint32_t d = DistanceBits(distance);
  if (backToFront) d = ~d;
  return (static_cast<uint64_t>(std::clamp(queue, 0, 0xffff)) << 48) | (static_cast<uint64_t>(d) << 16) |
         static_cast<uint64_t>(shader & 0xffff);
}

struct Frustum {
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    glm::vec4 row[4];
    for (int i = 0; i < 4; ++i) row[i] = {m[0][i], m[1][i], m[2][i], m[3][i]};
    planes[0] = row[3] + row[0];
    planes[1] = row[3] - row[0];
    planes[2] = row[3] + row[1];
    planes[3] = row[3] - row[1];
    planes[4] = row[3] + row[2];
    planes[5] = row[3] - row[2];
  }
  bool Visible(const Bounds& b) const {
    for (const auto& p : planes) {
      glm::vec3 n(p);
      float reach = glm::dot(b.extents, glm::abs(n));
      if (glm::dot(n, b.center) + p.w + reach < 0) return false;
    }
    return true;
  }
};

double ProcessCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

glm::vec4 V4(const Color& c) { return {c.r, c.g, c.b, c.a}; }
glm::vec4 V4(const Color& c, float scale) { return {c.r * scale, c.g * scale, c.b * scale, c.a}; }
uint8_t To8(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void Put(StreamVertex* v, const Vector3& p, float u, float w, const Color& c) {
  *v = {{p.x, p.y, p.z}, {u, w}, {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}};
}

GLuint Compile(GLenum type, const std::string& source, const std::string& shaderName) {
  GLuint s = glCreateShader(type);
  const char* text = source.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    Debug::LogError("Shader '" + shaderName + "' does not compile: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

struct RendererGL::Impl {
  Window& window;
  std::vector<Program> programs;
  const Shader* skyShader = Shader::Find("Hidden/Sky");
  const Shader* uiShader = Shader::Find("Hidden/UI");
  const Shader* gradingShader = Shader::Find("Hidden/ColorGrading");
  const Shader* planeShader = Shader::Find("Contrail/Plane");
  const Shader* litShader = Shader::Find("Contrail/Lit");
  const Shader* untexturedShader = Shader::Find("Hidden/LitUntextured");
  const Shader* tiledShader = Shader::Find("Hidden/LitTiled");
  const Shader* untexturedNoPointsShader = Shader::Find("Hidden/LitUntexturedNoPoints");
  const Shader* tiledNoPointsShader = Shader::Find("Hidden/LitTiledNoPoints");
  const Shader* particleShader = Shader::Find("Contrail/Particles");
  const Shader* hardShader = Shader::Find("Hidden/ParticlesHard");
  const int mainTexId = Shader::PropertyToID("_MainTex"), decalId = Shader::PropertyToID("_Decal");
  const int mainTexStId = Shader::PropertyToID("_MainTex_ST");
  const int softId = Shader::PropertyToID("_Soft");
  std::shared_ptr<Texture> white = Texture::Solid(Color::White());
  std::shared_ptr<Texture> black = Texture::Solid(Color::Black());
  std::shared_ptr<Texture> clear = Texture::Solid(Color::Clear());
  std::shared_ptr<Texture> grey = Texture::Solid(Color::Grey());
  std::shared_ptr<Material> particleMaterial = Material::Create("Contrail/Particles", "Default-Particle");
  std::shared_ptr<Material> trailMaterial = Material::Create("Contrail/Particles", "Default-Trail");

  GLuint frameUbo = 0, emptyVao = 0, streamVao = 0, streamVbo = 0, quadIbo = 0;
  // Textures clamp at their edges; the tiled ground reads its picture through these on unit
  // 0 instead (with and without mipmaps), while its shader is in use.
  GLuint repeatMipmapped = 0, repeatPlain = 0;
  // The scene draws into msaaFbo (when multisampled) and resolves into sceneFbo's texture,
  // which the grading pass reads.
  GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0, sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  int targetW = 0, targetH = 0, targetSamples = 0;
  bool shown = false;  // a frame has been swapped to the window
  enum class WindowResolve { Untried, Works, Refused };
  WindowResolve windowResolve = WindowResolve::Untried;  // msaaFbo blitted into the window's back buffer

  FrameBlock frame{};
  std::vector<Camera*> cameras;
  std::vector<DrawItem> opaque, transparent;
  std::vector<StreamVertex> stream;
  std::vector<Light*> points;
  RenderStats stats;
  Frustum viewFrustum{glm::mat4(1.0f)};  // of the view being drawn

  const Shader* currentShader = nullptr;
  const Material* currentMaterial = nullptr;
  BlendMode blend = BlendMode::Opaque;
  CullMode cull = CullMode::Off;
  bool depthWrite = true, depthTest = true;
  bool timing = false;  // timePasses this frame
  std::chrono::steady_clock::time_point passStart;
  double passStartCpu = 0;  // ProcessCpuMs at passStart

  explicit Impl(Window& w) : window(w) {
    TextureGL::Attach();
    MeshGL::Attach();
    trailMaterial->SetFloat("_Soft", 0.0f);
    // Built when first drawn with, and the rest one a frame once frames are shown (see
    // Present): building them all here held back the first frame.
    programs.resize(Shader::All().size());

    glGenBuffers(1, &frameUbo);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferData(GL_UNIFORM_BUFFER, sizeof(FrameBlock), nullptr, GL_DYNAMIC_DRAW);
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, frameUbo);

    glGenSamplers(1, &repeatMipmapped);
    glGenSamplers(1, &repeatPlain);
    for (GLuint sampler : {repeatMipmapped, repeatPlain}) {
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glSamplerParameteri(sampler, GL_TEXTURE_WRAP_T, GL_REPEAT);
      glSamplerParameteri(sampler, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    }
    glSamplerParameteri(repeatMipmapped, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glSamplerParameteri(repeatPlain, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    glGenVertexArrays(1, &emptyVao);
    glGenVertexArrays(1, &streamVao);
    glGenBuffers(1, &streamVbo);
    glGenBuffers(1, &quadIbo);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    glBufferData(GL_ARRAY_BUFFER, kMaxStreamQuads * 4 * sizeof(StreamVertex), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), reinterpret_cast<const void*>(offsetof(StreamVertex, position)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(StreamVertex), reinterpret_cast<const void*>(offsetof(StreamVertex, uv)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(StreamVertex), reinterpret_cast<const void*>(offsetof(StreamVertex, color)));
    // Stream quads run counter-clockwise from the bottom left: two triangles each.
    std::vector<uint16_t> indices;
    indices.reserve(kMaxStreamQuads * 6);
    for (int q = 0; q < kMaxStreamQuads; ++q) {
      auto b = static_cast<uint16_t>(q * 4);
      indices.insert(indices.end(), {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                                     static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)});
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint16_t)), indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    stream.reserve(kMaxStreamQuads * 4);
    opaque.reserve(1024);
    transparent.reserve(1024);
    cameras.reserve(8);
    points.reserve(32);

    glDepthFunc(GL_LEQUAL);
    glFrontFace(GL_CW);  // meshes wind clockwise seen from the front (left-handed world)
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
  }

  ~Impl() {
    for (auto& p : programs)
      if (p.id) glDeleteProgram(p.id);
    DeleteTargets();
    GLuint buffers[] = {frameUbo, streamVbo, quadIbo};
    glDeleteBuffers(3, buffers);
    GLuint vaos[] = {emptyVao, streamVao};
    glDeleteVertexArrays(2, vaos);
    GLuint samplers[] = {repeatMipmapped, repeatPlain};
    glDeleteSamplers(2, samplers);
    TextureGL::Detach();
    MeshGL::Detach();
  }

  // The program of s, built now if it has not been.
  const Program& Built(const Shader& s) {
    Program& p = programs[static_cast<size_t>(s.index)];
    if (!p.built) p = Link(s);
    return p;
  }

  // Builds the first program not yet built; false when none was left.
  bool BuildNext() {
    for (size_t i = 0; i < programs.size(); ++i)
      if (!programs[i].built) {
        programs[i] = Link(*Shader::All()[i]);
        return true;
      }
    return false;
  }

  Program Link(const Shader& s) {
    Program p;
    p.built = true;
    GLuint vs = Compile(GL_VERTEX_SHADER, s.vertexSource, s.name);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, s.fragmentSource, s.name);
    if (!vs || !fs) {
      if (vs) glDeleteShader(vs);
      if (fs) glDeleteShader(fs);
      return p;
    }
    GLuint prog = glCreateProgram();
    glAttachShader(prog, vs);
    glAttachShader(prog, fs);
    glLinkProgram(prog);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(prog, GL_LINK_STATUS, &ok);
    if (!ok) {
      char log[2048] = {};
      glGetProgramInfoLog(prog, sizeof log, nullptr, log);
      Debug::LogError("Shader '" + s.name + "' does not link: " + log);
      glDeleteProgram(prog);
      return p;
    }
    p.id = prog;
    GLuint block = glGetUniformBlockIndex(prog, "Frame");
    if (block != GL_INVALID_INDEX) glUniformBlockBinding(prog, block, 0);
    // Built mid-frame too: the program in use is put back afterwards.
    GLint inUse = 0;
    glGetIntegerv(GL_CURRENT_PROGRAM, &inUse);
    glUseProgram(prog);
    p.model = glGetUniformLocation(prog, "uModel");
    p.normalMatrix = glGetUniformLocation(prog, "uNormalMatrix");
    p.transform = glGetUniformLocation(prog, "uTransform");
    p.blend = glGetUniformLocation(prog, "uBlend");
    glUniform1i(glGetUniformLocation(prog, "uTexture"), 0);
    glUniform1i(glGetUniformLocation(prog, "uScene"), 0);
    int unit = 0;
    for (const auto& prop : s.properties) {
      GLint loc = glGetUniformLocation(prog, prop.name.c_str());
      p.props.push_back(loc);
      GLint texel = -1;
      if (prop.type == ShaderPropertyType::Texture) {
        glUniform1i(loc, unit++);  // each texture property keeps its own unit
        texel = glGetUniformLocation(prog, (prop.name + "_TexelSize").c_str());
      }
      p.texel.push_back(texel);
    }
    glUseProgram(static_cast<GLuint>(inUse));
    return p;
  }

  // ---- render targets

  void DeleteTargets() {
    GLuint fbos[] = {msaaFbo, sceneFbo};
    glDeleteFramebuffers(2, fbos);
    GLuint rbs[] = {msaaColor, msaaDepth, sceneDepth};
    glDeleteRenderbuffers(3, rbs);
    glDeleteTextures(1, &sceneColor);
    msaaFbo = msaaColor = msaaDepth = sceneFbo = sceneColor = sceneDepth = 0;
  }

  void EnsureTargets(int w, int h, int samples) {
    GLint maxSamples = 1;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    samples = std::clamp(samples, 1, std::max(1, static_cast<int>(maxSamples)));
    if (w == targetW && h == targetH && samples == targetSamples && sceneFbo) return;
    DeleteTargets();
    targetW = w;
    targetH = h;
    targetSamples = samples;

    glGenTextures(1, &sceneColor);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenRenderbuffers(1, &sceneDepth);
    glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glGenFramebuffers(1, &sceneFbo);
    glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Debug::LogError("The scene render target is incomplete");

    if (samples > 1) {
      glGenRenderbuffers(1, &msaaColor);
      glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, w, h);
      glGenRenderbuffers(1, &msaaDepth);
      glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
      glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, w, h);
      glGenFramebuffers(1, &msaaFbo);
      glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
      if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogWarning("Multisampled render target unavailable; drawing without anti-aliasing");
        glDeleteFramebuffers(1, &msaaFbo);
        msaaFbo = 0;
      }
    }
  }

  // ---- state

  void SetState(BlendMode b, CullMode c, bool write, bool test) {
    if (b != blend) {
      if (b == BlendMode::Opaque) {
        glDisable(GL_BLEND);
      } else {
        if (blend == BlendMode::Opaque) glEnable(GL_BLEND);
        if (b == BlendMode::Alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        else glBlendFunc(GL_ONE, GL_ONE);
      }
      blend = b;
    }
    if (c != cull) {
      if (c == CullMode::Off) {
        glDisable(GL_CULL_FACE);
      } else {
        if (cull == CullMode::Off) glEnable(GL_CULL_FACE);
        glCullFace(c == CullMode::Back ? GL_BACK : GL_FRONT);
      }
      cull = c;
    }
    if (write != depthWrite) {
      glDepthMask(write ? GL_TRUE : GL_FALSE);
      depthWrite = write;
    }
    if (test != depthTest) {
      if (test) glEnable(GL_DEPTH_TEST);
      else glDisable(GL_DEPTH_TEST);
      depthTest = test;
    }
  }

  // False when the shader's program did not build: such things are not drawn.
  bool UseShader(const Shader& s) {
    const Program& p = Built(s);
    if (!p.id) return false;
    if (&s != currentShader) {
      glUseProgram(p.id);
      if (Repeats(currentShader)) glBindSampler(0, 0);
      currentShader = &s;
      currentMaterial = nullptr;
    }
    SetState(s.blend, s.cull, s.depthWrite, s.depthTest);
    return true;
  }

  Texture& Fallback(DefaultTexture which) {
    switch (which) {
      case DefaultTexture::Black: return *black;
      case DefaultTexture::Clear: return *clear;
      case DefaultTexture::Grey: return *grey;
      case DefaultTexture::White: break;
    }
    return *white;
  }

  // The shorter form of m's shader that draws m the same, or its own.
  const Shader& DrawShader(const Material& m) const {
    const Shader* s = m.shader();
    auto hasTexture = [&m](int id) {
      const Material::Property* p = m.FindProperty(id);
      return p && p->texture;
    };
    if (s == litShader && !hasTexture(decalId)) {
      if (!hasTexture(mainTexId)) return untexturedShader ? *untexturedShader : *s;
      const Material::Property* st = m.FindProperty(mainTexStId);
      if (tiledShader && st && st->value != Vector4(1, 1, 0, 0)) return *tiledShader;
    }
    if (s == particleShader && hardShader) {
      const Material::Property* soft = m.FindProperty(softId);
      if (soft && soft->value.x <= 0.0f) return *hardShader;
    }
    return *s;
  }

  // The tiled ground's forms read their picture through a repeating sampler.
  bool Repeats(const Shader* s) const { return s && (s == tiledShader || s == tiledNoPointsShader); }

  // s, or its twin without point lights when none of the view's reaches into b: beyond its
  // range a light adds exactly nothing, so the picture is the same.
  // The twin is built here if it has not been, as any shader is at its first draw.
  const Shader& LitBy(const Shader& s, const Bounds& b) {
    const Shader* twin = &s == tiledShader ? tiledNoPointsShader : &s == untexturedShader ? untexturedNoPointsShader : nullptr;
    if (!twin || !Built(*twin).id) return s;
    const int count = static_cast<int>(frame.skyParams.w + 0.5f);
    const Vector3 low = b.min(), high = b.max();
    for (int i = 0; i < count; ++i) {
      const Vector3 at(frame.pointPos[i]);
      // A little beyond the range: interpolated positions may stray past the box by a rounding.
      const float reach = std::max(frame.pointPos[i].w, 1e-3f) * 1.01f + 0.01f;
      if (Vec3::SqrMagnitude(glm::clamp(at, low, high) - at) < reach * reach) return s;
    }
    return *twin;
  }

  // Shader s first, then its properties from m: m's shader or its shorter form.
  bool UseMaterial(const Material& m, const Shader& s) {
    if (!UseShader(s)) return false;
    ApplyMaterial(m, s);
    return true;
  }

  void ApplyMaterial(const Material& m, const Shader& s) {
    if (&m == currentMaterial) return;
    currentMaterial = &m;
    const Program& p = programs[static_cast<size_t>(s.index)];
    int unit = 0;
    for (size_t i = 0; i < s.properties.size(); ++i) {
      const ShaderProperty& sp = s.properties[i];
      const Material::Property* mp = m.FindProperty(sp.id);
      if (sp.type == ShaderPropertyType::Texture) {
        Texture& t = mp && mp->texture ? *mp->texture : Fallback(sp.texture);
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
        glBindTexture(GL_TEXTURE_2D, TextureGL::Prepare(t));
        if (Repeats(&s) && unit == 0) glBindSampler(0, t.mipmaps() ? repeatMipmapped : repeatPlain);
        ++unit;
        if (p.texel[i] >= 0) {
          float w = static_cast<float>(t.width()), h = static_cast<float>(t.height());
          glUniform4f(p.texel[i], 1.0f / w, 1.0f / h, w, h);
        }
        continue;
      }
      if (p.props[i] < 0) continue;
      Vector4 v = mp ? mp->value : sp.value;
      if (sp.type == ShaderPropertyType::Float) glUniform1f(p.props[i], v.x);
      else glUniform4f(p.props[i], v.x, v.y, v.z, v.w);
    }
    glActiveTexture(GL_TEXTURE0);
  }

  void Count(int indices) {
    ++stats.drawCalls;
    stats.triangles += indices / 3;
  }

  // ---- per-frame and per-view constants

  void SetupLights() {
    Light* sun = nullptr;
    float best = -1;
    points.clear();
    for (Light* l : Light::All()) {
      if (l->type == LightType::Directional) {
        float strength = l->intensity * std::max({l->color.r, l->color.g, l->color.b});
        if (strength > best) {
          best = strength;
          sun = l;
        }
      } else if (l->intensity > 0 && l->range > 0) {
        points.push_back(l);
      }
    }
    frame.sunDir = sun ? glm::vec4(-sun->transform().forward(), 1.0f) : glm::vec4(0, 1, 0, 0);
    frame.sunColor = sun ? V4(sun->color, sun->intensity) : glm::vec4(0);
    frame.ambientSky = V4(RenderSettings::ambientSkyColor);
    frame.ambientGround = V4(RenderSettings::ambientGroundColor);
    frame.fogColor = V4(RenderSettings::fogColor);
    frame.fogParams = {RenderSettings::fog ? static_cast<float>(static_cast<int>(RenderSettings::fogMode) + 1) : 0.0f,
                       RenderSettings::fogDensity, RenderSettings::fogStartDistance, RenderSettings::fogEndDistance};
    frame.skyTop = V4(RenderSettings::skyTopColor);
    frame.skyHorizon = V4(RenderSettings::skyHorizonColor);
    frame.skyGround = V4(RenderSettings::skyGroundColor);
    frame.skyParams.x = std::cos(Mathf::Clamp(RenderSettings::sunSize, 0.01f, 45.0f) * Mathf::Deg2Rad);
    frame.skyParams.z = Time::time;
  }

  void SetupView(const Vector3& eye, const glm::mat4& view, const glm::mat4& proj) {
    frame.view = view;
    frame.proj = proj;
    frame.viewProj = proj * view;
    frame.invViewProj = glm::inverse(frame.viewProj);
    frame.cameraPos = glm::vec4(eye, 1.0f);
    // The point lights nearest the eye light the view.
    auto nearer = [&eye](const Light* a, const Light* b) {
      return Vec3::SqrMagnitude(a->transform().position() - eye) < Vec3::SqrMagnitude(b->transform().position() - eye);
    };
    size_t n = std::min(points.size(), static_cast<size_t>(kMaxPointLights));
    std::partial_sort(points.begin(), points.begin() + static_cast<std::ptrdiff_t>(n), points.end(), nearer);
    for (size_t i = 0; i < n; ++i) {
      frame.pointPos[i] = glm::vec4(points[i]->transform().position(), points[i]->range);
      frame.pointColor[i] = V4(points[i]->color, points[i]->intensity);
    }
    frame.skyParams.w = static_cast<float>(n);
    glBindBuffer(GL_UNIFORM_BUFFER, frameUbo);
    glBufferSubData(GL_UNIFORM_BUFFER, 0, sizeof(FrameBlock), &frame);
  }

  // ---- drawing

  void Add(const Material* m, float distance, MeshRenderer* mesh, ParticleSystem* particles, TrailRenderer* trail) {
    const int queue = m->renderQueue();
    const bool isTransparent = queue >= RenderQueue::Transparent;
    RenderPass pass = RenderPass::Effects;
    if (queue >= RenderQueue::Overlay) pass = RenderPass::Ui;
    else if (trail) pass = RenderPass::Trails;
    else if (particles && particles->scenery) pass = RenderPass::Clouds;
    else if (!isTransparent) pass = m->shader() == planeShader ? RenderPass::Planes : RenderPass::Terrain;
    (isTransparent ? transparent : opaque)
        .push_back({SortKey(queue, distance, m->shader()->index, isTransparent), queue, m, mesh, particles, trail, pass});
  }

  // With pass timing: waits for the GPU and books the time since the last mark to `pass`.
  void Mark(RenderPass pass) {
    if (!timing) return;
    glFinish();
    const auto now = std::chrono::steady_clock::now();
    const double cpu = ProcessCpuMs();
    stats.passMs[static_cast<int>(pass)] += std::chrono::duration<double, std::milli>(now - passStart).count();
    stats.passCoreMs[static_cast<int>(pass)] += cpu - passStartCpu;
    passStart = now;
    passStartCpu = cpu;
  }

  // What a frame may skip: outside the view, or so far off that its box would cover less than
  // kMinPixels across (a bomblet a kilometre away). Such things cost draws and
  // vertices but no picture.
  struct Visibility {
    Frustum frustum;
    Vector3 eye;
    float pixelsPerRadian;  // view height in pixels over the vertical field of view

    bool Shows(const Bounds& b, float& distance) const {
      distance = Vec3::Distance(b.center, eye);
      if (!frustum.Visible(b)) return false;
      const float radius = Vec3::Magnitude(b.extents);
      if (distance - radius > QualitySettings::drawDistance) return false;  // its nearest point is beyond
      return distance <= radius || 2.0f * radius / distance * pixelsPerRadian >= kMinPixels;
    }
  };

  void Collect(const Camera& cam, const Visibility& view) {
    opaque.clear();
    transparent.clear();
    auto seen = [&cam](const GameObject* go) { return (cam.cullingMask & (1u << (go->layer & 31))) != 0; };
    float distance = 0;
    for (MeshRenderer* r : MeshRenderer::All()) {
      const Material* m = r->drawMaterial();
      if (!r->mesh || !m || r->mesh->triangles.empty() || !seen(r->gameObject())) continue;
      if (view.Shows(r->worldBounds(), distance)) Add(m, distance, r, nullptr, nullptr);
    }
    for (ParticleSystem* ps : ParticleSystem::All()) {
      if (ps->particleCount() == 0 || !seen(ps->gameObject()) || !view.Shows(ps->bounds(), distance)) continue;
      Add(ps->material ? ps->material.get() : particleMaterial.get(), distance, nullptr, ps, nullptr);
    }
    for (TrailRenderer* t : TrailRenderer::All()) {
      if (t->positionCount() == 0 || !seen(t->gameObject())) continue;
      Bounds b = t->bounds();
      b.Encapsulate(t->transform().position());  // the head, which may have moved since
      if (!view.Shows(b, distance)) continue;
      // By the head: a trail blends over what is behind the thing that leaves it.
      Add(t->material ? t->material.get() : trailMaterial.get(), Vec3::Distance(t->transform().position(), view.eye),
          nullptr, nullptr, t);
    }
    auto byKey = [](const DrawItem& a, const DrawItem& b) { return a.key < b.key; };
    std::sort(opaque.begin(), opaque.end(), byKey);
    std::sort(transparent.begin(), transparent.end(), byKey);
  }

  void DrawMesh(MeshRenderer& r, const Material& m) {
    const Shader& s = LitBy(DrawShader(m), r.worldBounds());
    if (!UseMaterial(m, s)) return;
    const Program& p = programs[static_cast<size_t>(s.index)];
    const Matrix4& model = r.localToWorld();
    glUniformMatrix4fv(p.model, 1, GL_FALSE, &model[0][0]);
    if (p.normalMatrix >= 0) {
      glm::mat3 normal = glm::transpose(glm::inverse(glm::mat3(model)));
      glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, &normal[0][0]);
    }
    int count = MeshGL::Bind(*r.mesh);
    if (count == 0) return;
    if (!DrawVisibleParts(*r.mesh, model, count)) {
      glDrawElements(GL_TRIANGLES, count, GL_UNSIGNED_INT, nullptr);
      Count(count);
    }
  }

  // A mesh in parts: each run of neighbouring parts in the view as one call. False (nothing
  // drawn) for a mesh without parts or with a part past the uploaded indices.
  bool DrawVisibleParts(const Mesh& mesh, const Matrix4& model, int uploaded) {
    if (mesh.parts.empty()) return false;
    const auto limit = static_cast<uint64_t>(uploaded);
    for (const Mesh::Part& part : mesh.parts)
      if (static_cast<uint64_t>(part.firstIndex) + part.indexCount > limit) return false;
    uint32_t first = 0, end = 0;
    auto draw = [&] {
      if (end == first) return;
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(end - first), GL_UNSIGNED_INT,
                     reinterpret_cast<const void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
      Count(static_cast<int>(end - first));
    };
    for (const Mesh::Part& part : mesh.parts) {
      if (!viewFrustum.Visible(part.bounds.Transformed(model))) continue;
      if (part.firstIndex != end) {
        draw();
        first = part.firstIndex;
      }
      end = part.firstIndex + part.indexCount;
    }
    draw();
    return true;
  }

  // Draws `stream` as quads with the given shader state and transform.
  void FlushStream(const glm::mat4& transform) {
    if (stream.empty()) return;
    const Program& p = programs[static_cast<size_t>(currentShader->index)];
    glUniformMatrix4fv(p.transform, 1, GL_FALSE, &transform[0][0]);
    glBindVertexArray(streamVao);
    glBindBuffer(GL_ARRAY_BUFFER, streamVbo);
    size_t quads = stream.size() / 4;
    for (size_t first = 0; first < quads; first += kMaxStreamQuads) {
      size_t n = std::min(quads - first, static_cast<size_t>(kMaxStreamQuads));
      // Orphaning the buffer lets the driver keep drawing the previous batch meanwhile.
      glBufferData(GL_ARRAY_BUFFER, kMaxStreamQuads * 4 * sizeof(StreamVertex), nullptr, GL_STREAM_DRAW);
      glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(n * 4 * sizeof(StreamVertex)), stream.data() + first * 4);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(n * 6), GL_UNSIGNED_SHORT, nullptr);
      Count(static_cast<int>(n * 6));
    }
    stream.clear();
  }

  void AddQuad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Color& ca, const Color& cb,
               float u0, float u1) {
    size_t at = stream.size();
    stream.resize(at + 4);
    Put(&stream[at], a, u0, 0, ca);
    Put(&stream[at + 1], b, u0, 1, ca);
    Put(&stream[at + 2], c, u1, 1, cb);
    Put(&stream[at + 3], d, u1, 0, cb);
  }

  void DrawParticles(ParticleSystem& ps, const Material& m, const Camera& cam) {
    if (!UseMaterial(m, DrawShader(m))) return;
    bool local = ps.simulationSpace == ParticleSimulationSpace::Local;
    Matrix4 toWorld = local ? ps.transform().localToWorldMatrix() : Matrix4(1.0f);
    Vector3 right = cam.transform().right(), up = cam.transform().up();
    // Scenery keeps its particles in a fixed order: every puff whose share crosses a whole
    // number is drawn, so the kept ones spread evenly and stay the same from frame to frame.
    const float keep = ps.scenery ? Mathf::Clamp01(QualitySettings::cloudDensity) : 1.0f;
    float share = 0;
    for (const auto& p : ps.particles()) {
      if (keep < 1.0f) {
        const float before = share;
        share += keep;
        if (std::floor(share) == std::floor(before)) continue;
      }
      if (stream.size() + 4 > stream.capacity()) FlushStream(frame.viewProj);
      float t = p.age / p.lifetime;
      float half = 0.5f * Mathf::LerpUnclamped(ps.startSize, ps.endSize, t);
      Color c = Color::Lerp(ps.startColor, ps.endColor, t);
      Vector3 centre = local ? Vector3(toWorld * Vector4(p.position, 1.0f)) : p.position;
      Vector3 r = right * half, u = up * half;
      size_t at = stream.size();
      stream.resize(at + 4);
      Put(&stream[at], centre - r - u, 0, 0, c);
      Put(&stream[at + 1], centre + r - u, 1, 0, c);
      Put(&stream[at + 2], centre + r + u, 1, 1, c);
      Put(&stream[at + 3], centre - r + u, 0, 1, c);
    }
  }

  void DrawTrail(TrailRenderer& t, const Material& m, const Vector3& eye) {
    const auto& pts = t.points();
    bool head = t.emitting;
    size_t n = pts.size() + (head ? 1 : 0);
    if (n < 2 || !UseMaterial(m, DrawShader(m))) return;
    Vector3 headPos = t.transform().position();
    float life = std::max(t.time, 1e-3f);
    auto at = [&](size_t i) { return i < pts.size() ? pts[i].position : headPos; };
    auto age = [&](size_t i) { return std::clamp((Time::time - (i < pts.size() ? pts[i].time : Time::time)) / life, 0.0f, 1.0f); };
    // Half the width across the view at point i, facing the eye.
    auto side = [&](size_t i) {
      Vector3 along = at(std::min(i + 1, n - 1)) - at(i == 0 ? 0 : i - 1);
      Vector3 across = glm::cross(along, eye - at(i));
      float len = Vec3::Magnitude(across);
      float half = 0.5f * Mathf::LerpUnclamped(t.startWidth, t.endWidth, age(i));
      return len > 1e-6f ? across * (half / len) : Vector3(0, 0, 0);
    };
    Vector3 s0 = side(0);
    for (size_t i = 0; i + 1 < n; ++i) {
      if (stream.size() + 4 > stream.capacity()) FlushStream(frame.viewProj);
      Vector3 s1 = side(i + 1);
      Color c0 = Color::Lerp(t.startColor, t.endColor, age(i));
      Color c1 = Color::Lerp(t.startColor, t.endColor, age(i + 1));
      float u0 = static_cast<float>(i) / static_cast<float>(n - 1), u1 = static_cast<float>(i + 1) / static_cast<float>(n - 1);
      AddQuad(at(i) - s0, at(i) + s0, at(i + 1) + s1, at(i + 1) - s1, c0, c1, u0, u1);
      s0 = s1;
    }
  }

  // The shader a UI quad draws with: its material's, else (or when that did not build) the
  // stock UI shader. Screen space draws over everything.
  bool UseUiLook(const Material* m, UiSpace space) {
    const bool own = m && UseMaterial(*m, *m->shader());
    if (!own && !UseShader(*uiShader)) return false;
    if (space == UiSpace::Screen) SetState(BlendMode::Alpha, CullMode::Off, false, false);
    return true;
  }

  // UI quads of one space, in list order, one draw per run of quads sharing a texture and a
  // material.
  void DrawUi(UiSpace space, const glm::mat4& transform, const Vector3* eye) {
    auto& quads = UiDraw::Quads();
    currentMaterial = nullptr;  // a UI material's values change between frames
    if (quads.empty() || !UseUiLook(nullptr, space)) return;
    const Texture* bound = nullptr;
    const Material* look = nullptr;
    bool any = false;
    stream.clear();
    for (auto& q : quads) {
      if (q.space != space) continue;
      if (eye) q.sortDepth = Vec3::Distance((q.v[0].position + q.v[2].position) * 0.5f, *eye);
      if (!any || q.texture != bound || q.material != look || stream.size() + 4 > stream.capacity()) {
        FlushStream(transform);
        if (q.material != look) {
          look = q.material;
          UseUiLook(look, space);
        }
        bound = q.texture;
        any = true;
        // The renderer owns the GPU side of a texture, even one the UI hands over as const.
        Texture& t = bound ? const_cast<Texture&>(*bound) : *white;
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, TextureGL::Prepare(t));
      }
      size_t at = stream.size();
      stream.resize(at + 4);
      for (int k = 0; k < 4; ++k) Put(&stream[at + static_cast<size_t>(k)], q.v[k].position, q.v[k].uv.x, q.v[k].uv.y, q.v[k].color);
    }
    FlushStream(transform);
  }

  void DrawSky() {
    if (!UseShader(*skyShader)) return;
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(3);
  }

  // Items [first, last) in order. Neighbours drawn as quads with one material share a draw
  // call: the order does not change, so blending comes out as if each were drawn alone.
  void DrawList(const std::vector<DrawItem>& items, const Camera& cam, const Vector3& eye, size_t first = 0,
                size_t last = SIZE_MAX) {
    last = std::min(last, items.size());
    for (size_t i = first; i < last; ++i) {
      const DrawItem& item = items[i];
      if (item.mesh) DrawMesh(*item.mesh, *item.material);
      else if (item.particles) DrawParticles(*item.particles, *item.material, cam);
      else if (item.trail) DrawTrail(*item.trail, *item.material, eye);
      const bool batchGoesOn = i + 1 < last && item.streamed() && items[i + 1].streamed() &&
                               items[i + 1].material == item.material && items[i + 1].queue == item.queue;
      if (!batchGoesOn) FlushStream(frame.viewProj);
      if (timing && !batchGoesOn && (i + 1 == last || items[i + 1].pass != item.pass)) Mark(item.pass);
    }
  }

  void Clear(const Camera& cam, int x, int y, int w, int h) {
    if (cam.clearFlags == CameraClearFlags::Nothing) return;
    glEnable(GL_SCISSOR_TEST);
    glScissor(x, y, w, h);
    SetState(blend, cull, true, depthTest);  // clearing depth needs depth writes on
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    // The sky, drawn at the far plane after the opaque things, paints every pixel they leave:
    // clearing the colour first would only write each sample twice.
    const bool skyPaints = cam.clearFlags == CameraClearFlags::Skybox && skyShader && Built(*skyShader).id;
    if (cam.clearFlags != CameraClearFlags::Depth && !skyPaints) {
      Color c = cam.clearFlags == CameraClearFlags::Skybox ? RenderSettings::skyHorizonColor : cam.backgroundColor;
      glClearColor(c.r, c.g, c.b, 1.0f);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
  }

  void DrawView(const Camera& cam, float eyeOffset, int x, int y, int w, int h) {
    glViewport(x, y, w, h);
    Vector3 eye = cam.transform().position() + cam.transform().right() * eyeOffset;
    glm::mat4 view = cam.worldToCameraMatrix(eyeOffset);
    glm::mat4 proj = cam.projectionMatrix(static_cast<float>(w) / static_cast<float>(std::max(h, 1)));
    SetupView(eye, view, proj);
    currentMaterial = nullptr;  // values may have changed since the last view
    Clear(cam, x, y, w, h);
    Mark(RenderPass::Clear);
    const float halfFov = Mathf::Clamp(cam.fieldOfView, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad;
    viewFrustum = Frustum(frame.viewProj);
    Collect(cam, {viewFrustum, eye, 0.5f * static_cast<float>(h) / std::tan(halfFov)});
    DrawList(opaque, cam, eye);
    if (cam.clearFlags == CameraClearFlags::Skybox) DrawSky();
    Mark(RenderPass::Sky);
    // World-space UI goes between the transparent things and the overlays.
    const auto overlays = std::find_if(transparent.begin(), transparent.end(),
                                       [](const DrawItem& item) { return item.queue >= RenderQueue::Overlay; });
    const size_t split = static_cast<size_t>(overlays - transparent.begin());
    DrawList(transparent, cam, eye, 0, split);
    bool uiDrawn = false;
    if (split < transparent.size()) {
      DrawUi(UiSpace::World, frame.viewProj, &eye);
      Mark(RenderPass::Ui);
      uiDrawn = true;
      DrawList(transparent, cam, eye, split, transparent.size());
    }
    if (!uiDrawn) DrawUi(UiSpace::World, frame.viewProj, &eye);
    Mark(RenderPass::Ui);
    ++stats.cameras;
  }

  void DrawScene(const Options& o) {
    const int w = std::max(window.width(), 1), h = std::max(window.height(), 1);
    const float scale = Mathf::Clamp(QualitySettings::renderScale, kMinRenderScale, 1.0f);
    const int sw = std::max(1, static_cast<int>(std::lround(static_cast<float>(w) * scale)));
    const int sh = std::max(1, static_cast<int>(std::lround(static_cast<float>(h) * scale)));
    const float grade = GradingBlend();
    // The targets stay made while the frame goes straight to the window, so that a grade
    // coming on in a match (a hit) finds them ready; a first frame that needs none is shown
    // without waiting for them.
    const bool needsTargets = grade > 0.0f || sw != w || sh != h || QualitySettings::msaaSamples > 1;
    if (needsTargets || shown) EnsureTargets(sw, sh, QualitySettings::msaaSamples);
    // A neutral grade at full size with one sample adds nothing to the picture: the views
    // draw into the window itself, and neither the scene target nor the grading pass is used.
    const bool direct = grade <= 0.0f && sw == w && sh == h && !msaaFbo;
    glBindFramebuffer(GL_FRAMEBUFFER, direct ? 0 : (msaaFbo ? msaaFbo : sceneFbo));
    glViewport(0, 0, sw, sh);

    // By depth, equal depths in the order they were enabled. Insertion sort: a handful of
    // cameras, and std::stable_sort would allocate every frame.
    cameras.assign(Camera::allCameras().begin(), Camera::allCameras().end());
    for (size_t i = 1; i < cameras.size(); ++i)
      for (size_t j = i; j > 0 && cameras[j]->depth < cameras[j - 1]->depth; --j) std::swap(cameras[j], cameras[j - 1]);
    if (cameras.empty()) {
      SetState(blend, cull, true, depthTest);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    SetupLights();
    for (Camera* cam : cameras) {
      if (o.stereo) {
        int half = sw / 2;
        DrawView(*cam, -0.5f * o.eyeSeparation, 0, 0, half, sh);
        DrawView(*cam, 0.5f * o.eyeSeparation, half, 0, sw - half, sh);
      } else {
        DrawView(*cam, 0.0f, 0, 0, sw, sh);
      }
    }
    if (direct) return;

    if (msaaFbo) {
      // With a neutral grade at full size the samples resolve straight into the window: the
      // grading pass would copy the same pixels again. The first such blit is checked: a window
      // whose format the driver will not resolve into sends every frame the graded way.
      const bool toWindow = grade <= 0.0f && sw == w && sh == h && windowResolve != WindowResolve::Refused;
      glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
      glBindFramebuffer(GL_DRAW_FRAMEBUFFER, toWindow ? 0 : sceneFbo);
      const bool probing = toWindow && windowResolve == WindowResolve::Untried;
      if (probing)
        while (glGetError() != GL_NO_ERROR) {
        }
      glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
      if (probing) {
        windowResolve = glGetError() == GL_NO_ERROR ? WindowResolve::Works : WindowResolve::Refused;
        if (windowResolve == WindowResolve::Refused) {
          Debug::LogWarning("The window takes no multisample resolve: frames resolve through the scene target");
          glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneFbo);
          glBlitFramebuffer(0, 0, sw, sh, 0, 0, sw, sh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        }
      }
      if (toWindow && windowResolve == WindowResolve::Works) {
        Mark(RenderPass::Resolve);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
      }
      Mark(RenderPass::Resolve);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    if (!UseShader(*gradingShader)) return;
    glUniform1f(programs[static_cast<size_t>(gradingShader->index)].blend, grade);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, sceneColor);
    // Exact pixels at full size; a smaller scene is smoothed as it is scaled up.
    const GLint filter = sw == w && sh == h ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    Count(3);
    Mark(RenderPass::Grading);
  }

  // The grade of the first enabled grading effect on a camera that drew.
  float GradingBlend() const {
    for (ColorGrading* g : ColorGrading::All()) {
      auto* cam = g->GetComponent<Camera>();
      if (cam && cam->isActiveAndEnabled()) return Mathf::Clamp01(g->blendAmount);
    }
    return 0.0f;
  }

  void DrawScreenUi() {
    int w = std::max(window.width(), 1), h = std::max(window.height(), 1);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    DrawUi(UiSpace::Screen, glm::ortho(0.0f, static_cast<float>(w), 0.0f, static_cast<float>(h), -1.0f, 1.0f), nullptr);
    Mark(RenderPass::Ui);
  }
};

RendererGL::RendererGL(Window& window) : impl_(std::make_unique<Impl>(window)) {}
RendererGL::~RendererGL() = default;

void RendererGL::BeginFrame(bool timePasses) {
  impl_->stats = {};
  impl_->timing = timePasses;
  if (!timePasses) return;
  glFinish();  // the last frame's work is not this one's
  impl_->passStart = std::chrono::steady_clock::now();
  impl_->passStartCpu = ProcessCpuMs();
}
void RendererGL::DrawScene(const Options& options) { impl_->DrawScene(options); }
void RendererGL::DrawScreenUi() { impl_->DrawScreenUi(); }
const RenderStats& RendererGL::stats() const { return impl_->stats; }
int RendererGL::failedShaders() const {
  return static_cast<int>(
      std::count_if(impl_->programs.begin(), impl_->programs.end(), [](const Program& p) { return p.built && p.id == 0; }));
}
int RendererGL::shadersPending() const {
  return static_cast<int>(std::count_if(impl_->programs.begin(), impl_->programs.end(), [](const Program& p) { return !p.built; }));
}
void RendererGL::BuildAllShaders() {
  while (impl_->BuildNext()) {
  }
}

void RendererGL::ReadFrame(std::vector<uint8_t>& rgba, int& width, int& height) {
  width = std::max(impl_->window.width(), 1);
  height = std::max(impl_->window.height(), 1);
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
}

void RendererGL::Present(bool finish) {
  impl_->window.Swap();
  impl_->shown = true;
  if (finish) glFinish();
  impl_->BuildNext();  // after the swap: the frame shown is not held back by it
}
