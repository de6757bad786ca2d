// What the audio system asks of a sound device. The system owns the voices (which clip,
// where, how loud, how far in) and their clock; a backend mirrors them by voice index.
#pragma once

#include <memory>

#include "platform/math/Maths.h"

class AudioClip;

struct AudioVoiceParams {
  float gain = 1;            // linear: source volume x group gains x listener volume
  float pitch = 1;           // playback rate, 0 or more
  bool loop = false;
  bool spatial = false;      // placed in the world and faded with distance; else plain stereo
  Vector3 position{0, 0, 0};  // world, for spatial voices
  Vector3 velocity{0, 0, 0};  // world, relative to the listener, scaled by the Doppler level
  float minDistance = 1;     // no fading nearer than this
  float maxDistance = 500;   // no further fading beyond this
};

class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;
  // Voices that can play at once, fixed when the backend opens.
  virtual int voiceCapacity() const = 0;
  // Starts `clip` on voice `voice` (0 .. capacity - 1, idle) `offset` seconds in. False when
  // the device refused; the voice stays idle.
  virtual bool Start(int voice, const std::shared_ptr<AudioClip>& clip, const AudioVoiceParams& params, float offset) = 0;
  virtual void Update(int voice, const AudioVoiceParams& params) = 0;
  virtual void Seek(int voice, float offset) = 0;
  virtual void SetPaused(int voice, bool paused) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetListener(const Vector3& position, const Vector3& forward, const Vector3& up) = 0;
  // The gain of the whole mix at the output, which may exceed 1 (the mixer's headroom stage).
  virtual void SetOutputGain(float /*gain*/) {}
  // A backend that mixes in-process reports its rate and renders interleaved stereo floats
  // on request; the others report 0.
  virtual int mixRate() const { return 0; }
  virtual void Render(float* /*interleavedStereo*/, int /*frames*/) {}
};
