#include "platform/render/Shader.h"

#include <memory>
#include <unordered_map>

#include "platform/core/Debug.h"

namespace {
// Per-frame values every program reads from one uniform block (binding 0); the renderer's
// FrameBlock mirrors this layout (std140).
const char* kVersion = "#version 330 core\n";
const char* kCommon = R"(
layout(std140) uniform Frame {
  mat4 uView;
  mat4 uProj;
  mat4 uViewProj;
  mat4 uInvViewProj;
  vec4 uCameraPos;     // xyz
  vec4 uSunDir;        // xyz towards the sun, w 1 when there is a sun
  vec4 uSunColor;      // rgb times intensity
  vec4 uAmbientSky;
  vec4 uAmbientGround;
  vec4 uFogColor;
  vec4 uFogParams;     // x mode (0 off, 1 linear, 2 exp, 3 exp squared), y density, z start, w end
  vec4 uSkyTop;
  vec4 uSkyHorizon;
  vec4 uSkyGround;
  vec4 uSkyParams;     // x cosine of the sun's radius, z time in seconds, w point light count
  vec4 uPointPos[4];   // xyz, w range
  vec4 uPointColor[4]; // rgb times intensity
};
// 1 where the air is clear, 0 where fog hides everything.
// One exponential for both exponential modes: a software rasteriser may run every branch.
float FogFactor(float dist) {
  int mode = int(uFogParams.x + 0.5);
  if (mode == 0) return 1.0;
  if (mode == 1) return clamp((uFogParams.w - dist) / max(uFogParams.w - uFogParams.z, 1e-4), 0.0, 1.0);
  float d = uFogParams.y * dist;
  return exp(-(mode == 3 ? d * d : d));
}
)";

// Fragment stages only: derivatives exist there alone.
const char* kFragmentCommon = R"(
// "<texture>_ST" scales (xy) and offsets (zw) texture coordinates. Textures clamp at their
// edges (pictures for the UI need that), so tiles repeat here; the gradients of the unwrapped
// coordinates keep the mipmaps seamless across tile borders.
vec4 SampleTiled(sampler2D t, vec2 uv, vec4 st) {
  if (st == vec4(1.0, 1.0, 0.0, 0.0)) return texture(t, uv);
  vec2 p = uv * st.xy + st.zw;
  return textureGrad(t, fract(p), dFdx(p), dFdy(p));
}
)";

const char* kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aUV2;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#ifdef TILED
uniform vec4 _MainTex_ST;
#endif
out vec3 vWorldPos;
out vec3 vNormal;
out vec3 vLocal;
out vec2 vUV;
out vec2 vUV2;
out vec4 vColor;
#ifdef VERTEX_FOG
out float vFog;
#endif
void main() {
  vec4 world = uModel * vec4(aPosition, 1.0);
  vWorldPos = world.xyz;
#ifdef VERTEX_FOG
  // Fog changes slowly across a triangle: per vertex it looks the same and costs a pixel nothing.
  vFog = FogFactor(length(world.xyz - uCameraPos.xyz));
#endif
  vNormal = uNormalMatrix * aNormal;
  vLocal = aPosition;
#ifdef TILED
  // Scale and offset are affine: the same per vertex as per pixel.
  vUV = aUV * _MainTex_ST.xy + _MainTex_ST.zw;
#else
  vUV = aUV;
#endif
  vUV2 = aUV2;
  vColor = aColor;
  gl_Position = uViewProj * world;
}
)";

// Sun, sky ambient and up to four point lights on a surface, then fog; shared by the lit
// surfaces and the planes.
const char* kLighting = R"(
#ifdef VERTEX_FOG
in float vFog;
#endif
vec3 ShadeSurface(vec3 albedo, vec3 normal, vec3 worldPos, float gloss) {
  vec3 n = normalize(gl_FrontFacing ? normal : -normal);
  vec3 toEye = normalize(uCameraPos.xyz - worldPos);
  vec3 light = mix(uAmbientGround.rgb, uAmbientSky.rgb, n.y * 0.5 + 0.5);
  vec3 specular = vec3(0.0);
  if (uSunDir.w > 0.5) {
    float ndl = max(dot(n, uSunDir.xyz), 0.0);
    light += uSunColor.rgb * ndl;
    vec3 h = normalize(uSunDir.xyz + toEye);
    specular += uSunColor.rgb * pow(max(dot(n, h), 0.0), mix(8.0, 128.0, gloss)) * gloss * ndl;
  }
#ifndef NO_POINT_LIGHTS
  int count = int(uSkyParams.w + 0.5);
  for (int i = 0; i < 4; ++i) {
    if (i >= count) break;
    vec3 d = uPointPos[i].xyz - worldPos;
    float dist = length(d);
    float range = max(uPointPos[i].w, 1e-3);
    float fall = clamp(1.0 - (dist * dist) / (range * range), 0.0, 1.0);
    light += uPointColor[i].rgb * max(dot(n, d / max(dist, 1e-4)), 0.0) * fall * fall;
  }
#endif
  vec3 c = albedo * light + specular;
#ifdef VERTEX_FOG
  return mix(uFogColor.rgb, c, vFog);
#else
  return mix(uFogColor.rgb, c, FogFactor(length(worldPos - uCameraPos.xyz)));
#endif
}
)";

const char* kLitFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec4 vColor;
uniform vec4 _Color;
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _Decal;
uniform float _Glossiness;
out vec4 fragColor;
void main() {
#if defined(UNTEXTURED)
  // No picture and no decal: white times the colours, and nothing laid over them.
  vec4 base = _Color * vColor;
#elif defined(TILED)
  // Tiled coordinates from the vertex stage, wrapped by a repeating sampler.
  vec4 base = texture(_MainTex, vUV) * _Color * vColor;
#else
  vec4 base = SampleTiled(_MainTex, vUV, _MainTex_ST) * _Color * vColor;
#endif
  base.rgb *= _TintColor.rgb;
#ifndef NO_DECAL
  vec4 decal = texture(_Decal, vUV);
  base.rgb = mix(base.rgb, decal.rgb, decal.a);
#endif
  fragColor = vec4(ShadeSurface(base.rgb, vNormal, vWorldPos, _Glossiness), base.a);
}
)";

// Planes: the paint (pattern × "_Color" × "_TintColor") covers the parts whose vertex alpha
// is 1; the rest keep their vertex colour (glass, metal). The emblem in "_Decal" sits where
// the second texture coordinates fall inside 0..1 (wing tops, fins).
const char* kPlaneFragment = R"(
in vec3 vWorldPos;
in vec3 vNormal;
in vec2 vUV;
in vec2 vUV2;
in vec4 vColor;
uniform vec4 _Color;
uniform vec4 _TintColor;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _Decal;
uniform float _Glossiness;
out vec4 fragColor;
void main() {
  vec3 paint = SampleTiled(_MainTex, vUV, _MainTex_ST).rgb * _Color.rgb * _TintColor.rgb;
  vec3 albedo = mix(vColor.rgb, paint, vColor.a);
  if (all(greaterThanEqual(vUV2, vec2(0.0))) && all(lessThanEqual(vUV2, vec2(1.0)))) {
    vec4 decal = texture(_Decal, vUV2);
    albedo = mix(albedo, decal.rgb, decal.a);
  }
  // Glass and metal shine more than paint.
  float gloss = mix(0.8, _Glossiness, vColor.a);
#ifdef TRANSLUCENT
  fragColor = vec4(ShadeSurface(albedo, vNormal, vWorldPos, gloss), _Color.a);
#else
  fragColor = vec4(ShadeSurface(albedo, vNormal, vWorldPos, gloss), 1.0);
#endif
}
)";

const char* kUnlitFragment = R"(
in vec3 vWorldPos;
in vec2 vUV;
in vec4 vColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
out vec4 fragColor;
void main() {
  vec4 c = SampleTiled(_MainTex, vUV, _MainTex_ST) * _Color * vColor;
  fragColor = vec4(mix(uFogColor.rgb, c.rgb, FogFactor(length(vWorldPos - uCameraPos.xyz))), c.a);
}
)";

// The fade sphere surrounds the viewer: plain colour, or a picture on a flat screen ahead of
// the sphere's forward axis (its local +z), so instructions read the right way round.
const char* kFadeFragment = R"(
in vec3 vLocal;
uniform vec4 _Color;
uniform float _Alpha;
uniform float _TexLerp;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
out vec4 fragColor;
void main() {
  vec3 d = normalize(vLocal);
  vec3 c = _Color.rgb;
  if (_TexLerp > 0.0 && d.z > 0.1) {
    float aspect = _MainTex_TexelSize.z / max(_MainTex_TexelSize.w, 1.0);
    const float halfWidth = 0.7;  // tan of 35 degrees: the picture spans 70 degrees across
    vec2 p = d.xy / d.z;
    vec2 uv = vec2(p.x / halfWidth, p.y * aspect / halfWidth) * 0.5 + 0.5;
    if (all(greaterThanEqual(uv, vec2(0.0))) && all(lessThanEqual(uv, vec2(1.0))))
      c = mix(c, texture(_MainTex, uv).rgb, clamp(_TexLerp, 0.0, 1.0));
  }
  fragColor = vec4(c, clamp(_Alpha, 0.0, 1.0));
}
)";

// Lock-on marker on a quad: an outer circle and an inner square whose sizes follow the lock
// progress ("_cTarget", "_sTarget": 6 while starting to lock, 10 at full lock) and which
// pulse when their pulse value is 1.
const char* kLockOnFragment = R"(
in vec2 vUV;
uniform float _cTarget;
uniform float _cPulse;
uniform vec4 _CircleColor;
uniform float _sTarget;
uniform float _sPulse;
uniform vec4 _SquareColor;
out vec4 fragColor;
float Ring(float dist, float radius, float thickness) {
  float w = max(fwidth(dist), 1e-4) * 1.5;
  return 1.0 - smoothstep(thickness - w, thickness + w, abs(dist - radius));
}
void main() {
  vec2 p = (vUV - 0.5) * 2.0;
  float wave = 0.5 + 0.5 * sin(uSkyParams.z * 14.0);
  float pc = clamp(_cPulse, 0.0, 1.0) * wave;
  float ps = clamp(_sPulse, 0.0, 1.0) * wave;
  float circle = Ring(length(p), clamp(_cTarget / 10.0, 0.0, 1.0) * 0.9, 0.06 + 0.05 * pc);
  float square = Ring(max(abs(p.x), abs(p.y)), clamp(_sTarget / 10.0, 0.0, 1.0) * 0.55, 0.05 + 0.04 * ps);
  float ac = circle * _CircleColor.a * (1.0 - 0.4 * pc);
  float as = square * _SquareColor.a * (1.0 - 0.4 * ps);
  float a = max(ac, as);
  if (a <= 0.0) discard;
  vec3 rgb = (_CircleColor.rgb * ac + _SquareColor.rgb * as) / max(ac + as, 1e-4);
  fragColor = vec4(rgb, a);
}
)";

// A bar filled from the left up to "_Progress" (0..1), the rest dimmed.
const char* kProgressFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform float _Progress;
uniform vec4 _Color;
out vec4 fragColor;
void main() {
  vec4 empty = vec4(_Color.rgb * 0.35, _Color.a * 0.45);
  fragColor = mix(empty, _Color, vUV.x <= _Progress ? 1.0 : 0.0) * vColor;
}
)";

// Particles, trails and UI quads: positions already in world (or screen) space.
const char* kStreamVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUV;
layout(location = 3) in vec4 aColor;
uniform mat4 uTransform;
out vec3 vWorldPos;
out vec2 vUV;
out vec4 vColor;
#ifdef VERTEX_FOG
out float vFog;
#endif
void main() {
  vWorldPos = aPosition;
#ifdef VERTEX_FOG
  // Puffs and trail pieces are small against the fog's reach: per vertex it looks the same.
  vFog = FogFactor(length(aPosition - uCameraPos.xyz));
#endif
  vUV = aUV;
  vColor = aColor;
  gl_Position = uTransform * vec4(aPosition, 1.0);
}
)";

const char* kParticleFragment = R"(
in vec3 vWorldPos;
in vec2 vUV;
in vec4 vColor;
uniform vec4 _Color;
uniform sampler2D _MainTex;
uniform float _Soft;
#ifdef VERTEX_FOG
in float vFog;
#endif
out vec4 fragColor;
void main() {
  vec4 c = texture(_MainTex, vUV) * vColor * _Color;
#ifndef HARD
  float r = length(vUV * 2.0 - 1.0);
  c.a *= mix(1.0, 1.0 - smoothstep(0.2, 1.0, r), clamp(_Soft, 0.0, 1.0));
#endif
#ifdef VERTEX_FOG
  float f = vFog;
#else
  float f = FogFactor(length(vWorldPos - uCameraPos.xyz));
#endif
#ifdef ADDITIVE
  fragColor = vec4(c.rgb * c.a * f, 1.0);
#else
  fragColor = vec4(mix(uFogColor.rgb, c.rgb, f), c.a);
#endif
}
)";

const char* kFullScreenVertex = R"(
out vec2 vUV;
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vUV = p * 0.5 + 0.5;
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane
}
)";

// The sky is drawn after the opaque things at the far plane, so it shades only the pixels
// they left. The view ray is linear in the screen: the vertex stage works it out, and what
// depends on the frame alone (the sun's tint, the disc's edge), so that a pixel only normalises
// the ray. Whole powers are squarings, and the two halves of the sky share one power: cheaper
// than pow, sqrt and two blends per pixel.
const char* kSkyVertex = R"(
out vec3 vRay;
flat out vec3 vSunTint;
flat out vec2 vDisc;  // the sun disc's inner edge and one over its width
void main() {
  vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
  vec4 far = uInvViewProj * vec4(p, 1.0, 1.0);
  // far.w is the same positive number at every far point: scaling the ray by it keeps its way.
  vRay = far.xyz - uCameraPos.xyz * far.w;
  vSunTint = uSunColor.rgb / max(max(uSunColor.r, max(uSunColor.g, uSunColor.b)), 1e-3);
  vDisc = vec2(uSkyParams.x, 1.0 / max((1.0 - uSkyParams.x) * 0.3, 1e-6));
  gl_Position = vec4(p, 1.0, 1.0);  // on the far plane
}
)";
const char* kSkyFragment = R"(
in vec3 vRay;
flat in vec3 vSunTint;
flat in vec2 vDisc;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vRay);
  float h = dir.y;
  // Up towards the top by the square root of the height, down towards the ground by its 0.4th power.
  vec3 c = mix(uSkyHorizon.rgb, h >= 0.0 ? uSkyTop.rgb : uSkyGround.rgb,
               pow(min(abs(h), 1.0), h >= 0.0 ? 0.5 : 0.4));
  if (uFogParams.x > 0.5) {
    float a = 1.0 - abs(h), a2 = a * a, a4 = a2 * a2;
    c = mix(c, uFogColor.rgb, a4 * a4 * a2 * 0.85);  // (1 - |h|)^10
  }
  if (uSunDir.w > 0.5) {
    float s = max(dot(dir, uSunDir.xyz), 0.0);
    float t = clamp((s - vDisc.x) * vDisc.y, 0.0, 1.0);
    float disc = t * t * (3.0 - 2.0 * t);
    float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    float s128 = s64 * s64, s256 = s128 * s128, s512 = s256 * s256;
    c += vSunTint * (s512 * s64 * s16 * s8 * 0.5 + s8 * s4 * 0.12);  // s^600 and s^12
    c = mix(c, vec3(1.0, 0.98, 0.9), disc);
  }
  fragColor = vec4(c, 1.0);
}
)";

const char* kUiFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUV) * vColor; }
)";

// A UI picture filled up to "_Progress" (0..1), from the left, or with "_Radial" 1 clockwise
// from the top (a ring); the rest shows as a faint track, so a gaze bar tells how far it has
// to go.
const char* kUiProgressFragment = R"(
in vec2 vUV;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float _Progress;
uniform float _Radial;
out vec4 fragColor;
void main() {
  vec4 c = texture(uTexture, vUV) * vColor;
  vec2 d = vUV - vec2(0.5);
  float along = _Radial > 0.5 ? fract(atan(d.x, d.y) / 6.2831853 + 1.0) : vUV.x;
  fragColor = along <= _Progress ? c : vec4(c.rgb, c.a * 0.25);
}
)";

// Blend 0 shows the frame as drawn, 1 the full damage look: desaturated, red, dark edges.
const char* kGradingFragment = R"(
in vec2 vUV;
uniform sampler2D uScene;
uniform float uBlend;
out vec4 fragColor;
void main() {
  vec3 c = texture(uScene, vUV).rgb;
  float l = dot(c, vec3(0.299, 0.587, 0.114));
  vec3 graded = vec3(l * 1.3 + 0.1, l * 0.38, l * 0.32);
  float edge = smoothstep(0.3, 0.8, length(vUV - 0.5));
  graded = mix(graded, vec3(0.35, 0.0, 0.0), edge * 0.6);
  fragColor = vec4(mix(c, graded, clamp(uBlend, 0.0, 1.0)), 1.0);
}
)";

ShaderProperty Prop(std::string name, ShaderPropertyType type, Vector4 value,
                    DefaultTexture texture = DefaultTexture::White) {
  int id = Shader::PropertyToID(name);
  return ShaderProperty{std::move(name), id, type, value, texture};
}
ShaderProperty Float(std::string name, float v) { return Prop(std::move(name), ShaderPropertyType::Float, {v, 0, 0, 0}); }
ShaderProperty Colour(std::string name, Color c) { return Prop(std::move(name), ShaderPropertyType::Color, c.ToVector()); }
ShaderProperty Tiling(std::string name) { return Prop(std::move(name), ShaderPropertyType::Vector, {1, 1, 0, 0}); }
ShaderProperty Tex(std::string name, DefaultTexture t = DefaultTexture::White) {
  return Prop(std::move(name), ShaderPropertyType::Texture, {0, 0, 0, 0}, t);
}

struct Library {
  std::vector<std::unique_ptr<Shader>> owned;
  std::vector<const Shader*> all;

  // `defines` go right after the version line, where GLSL wants them.
  Shader& Add(std::string name, const char* vertex, const std::string& fragment, const char* defines = "") {
    auto s = std::make_unique<Shader>();
    s->name = std::move(name);
    s->index = static_cast<int>(owned.size());
    s->vertexSource = std::string(kVersion) + defines + kCommon + vertex;
    s->fragmentSource = std::string(kVersion) + defines + kCommon + kFragmentCommon + fragment;
    all.push_back(s.get());
    owned.push_back(std::move(s));
    return *owned.back();
  }

  Library() {
    Shader& lit = Add("Contrail/Lit", kMeshVertex, std::string(kLighting) + kLitFragment);
    lit.properties = {Colour("_Color", Color::White()), Colour("_TintColor", Color::White()), Tex("_MainTex"),
                      Tiling("_MainTex_ST"), Tex("_Decal", DefaultTexture::Clear), Float("_Glossiness", 0.3f)};

    Shader& plane = Add("Contrail/Plane", kMeshVertex, std::string(kLighting) + kPlaneFragment);
    plane.properties = lit.properties;

    // A see-through plane: the nearest skin only (it writes depth and hides its own far side),
    // as opaque as "_Color"'s alpha.
    Shader& translucent = Add("Contrail/PlaneTranslucent", kMeshVertex, std::string(kLighting) + kPlaneFragment,
                              "#define TRANSLUCENT\n");
    translucent.properties = lit.properties;
    Transparent(translucent, BlendMode::Alpha);
    translucent.depthWrite = true;
    translucent.cull = CullMode::Back;

    Shader& unlit = Add("Contrail/Unlit", kMeshVertex, kUnlitFragment);
    unlit.properties = {Colour("_Color", Color::White()), Tex("_MainTex"), Tiling("_MainTex_ST")};

    Shader& clear = Add("Contrail/UnlitTransparent", kMeshVertex, kUnlitFragment);
    clear.properties = unlit.properties;
    Transparent(clear, BlendMode::Alpha);

    Shader& fade = Add("Contrail/Fade", kMeshVertex, kFadeFragment);
    fade.properties = {Colour("_Color", Color::Black()), Float("_Alpha", 0.0f), Float("_TexLerp", 0.0f),
                       Tex("_MainTex", DefaultTexture::Black)};
    Transparent(fade, BlendMode::Alpha);
    fade.renderQueue = RenderQueue::Overlay;
    fade.depthTest = false;

    Shader& lockOn = Add("Contrail/LockOn", kMeshVertex, kLockOnFragment);
    lockOn.properties = {Float("_cTarget", 6.0f), Float("_cPulse", 0.0f), Colour("_CircleColor", Color::Yellow()),
                         Float("_sTarget", 6.0f), Float("_sPulse", 0.0f), Colour("_SquareColor", Color::Yellow())};
    Transparent(lockOn, BlendMode::Alpha);

    Shader& progress = Add("Contrail/Progress", kMeshVertex, kProgressFragment);
    progress.properties = {Float("_Progress", 0.0f), Colour("_Color", Color::White())};
    Transparent(progress, BlendMode::Alpha);

    Shader& particles = Add("Contrail/Particles", kStreamVertex, kParticleFragment);
    particles.properties = {Colour("_Color", Color::White()), Tex("_MainTex"), Float("_Soft", 1.0f)};
    Transparent(particles, BlendMode::Alpha);

    Shader& additive = Add("Contrail/ParticlesAdditive", kStreamVertex, kParticleFragment, "#define ADDITIVE\n");
    additive.properties = particles.properties;
    Transparent(additive, BlendMode::Additive);

    Shader& sky = Add("Hidden/Sky", kSkyVertex, kSkyFragment);
    sky.renderQueue = RenderQueue::Background;
    sky.depthWrite = false;
    sky.cull = CullMode::Off;

    Shader& ui = Add("Hidden/UI", kStreamVertex, kUiFragment);
    Transparent(ui, BlendMode::Alpha);

    Shader& uiProgress = Add("Contrail/UIProgress", kStreamVertex, kUiProgressFragment);
    uiProgress.properties = {Float("_Progress", 0.0f), Float("_Radial", 0.0f)};
    Transparent(uiProgress, BlendMode::Alpha);

    Shader& grading = Add("Hidden/ColorGrading", kFullScreenVertex, kGradingFragment);
    grading.depthTest = false;
    grading.depthWrite = false;
    grading.cull = CullMode::Off;

    // Shorter forms the renderer swaps in where they give the same picture: a lit material
    // with no picture and no decal, one whose picture tiles and has no decal (the ground),
    // particles with no soft edge (_Soft 0).
    auto litForm = [&](const char* name, const char* defines) {
      Add(name, kMeshVertex, std::string(kLighting) + kLitFragment, defines).properties = lit.properties;
    };
    litForm("Hidden/LitUntextured", "#define UNTEXTURED\n#define NO_DECAL\n");
    litForm("Hidden/LitTiled", "#define TILED\n#define NO_DECAL\n#define VERTEX_FOG\n");
    // The same two for a draw that no point light reaches. A software rasteriser runs a loop's
    // body for every pixel even when the loop ends at once, and the ground is most of a frame.
    litForm("Hidden/LitUntexturedNoPoints", "#define UNTEXTURED\n#define NO_DECAL\n#define NO_POINT_LIGHTS\n");
    litForm("Hidden/LitTiledNoPoints", "#define TILED\n#define NO_DECAL\n#define VERTEX_FOG\n#define NO_POINT_LIGHTS\n");
    Shader& hard = Add("Hidden/ParticlesHard", kStreamVertex, kParticleFragment, "#define HARD\n#define VERTEX_FOG\n");
    hard.properties = particles.properties;
    Transparent(hard, BlendMode::Alpha);
  }

  static void Transparent(Shader& s, BlendMode blend) {
    s.renderQueue = RenderQueue::Transparent;
    s.blend = blend;
    s.depthWrite = false;
    s.cull = CullMode::Off;
  }
};

Library& Shaders() {
  static Library library;
  return library;
}

struct NameHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct PropertyNames {
  std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
  std::vector<std::string> names;
};
PropertyNames& Names() {
  static PropertyNames names;
  return names;
}
}  // namespace

const Shader* Shader::Find(std::string_view name) {
  for (const Shader* s : Shaders().all)
    if (s->name == name) return s;
  Debug::LogError("Unknown shader '" + std::string(name) + "'");
  return nullptr;
}

const std::vector<const Shader*>& Shader::All() { return Shaders().all; }

int Shader::PropertyToID(std::string_view name) {
  auto& n = Names();
  if (auto it = n.ids.find(name); it != n.ids.end()) return it->second;
  int id = static_cast<int>(n.names.size());
  n.names.emplace_back(name);
  n.ids.emplace(std::string(name), id);
  return id;
}

const std::string& Shader::PropertyName(int id) {
  static const std::string none;
  auto& n = Names();
  return id >= 0 && static_cast<size_t>(id) < n.names.size() ? n.names[static_cast<size_t>(id)] : none;
}

const ShaderProperty* Shader::FindProperty(int id) const {
  for (const auto& p : properties)
    if (p.id == id) return &p;
  return nullptr;
}
