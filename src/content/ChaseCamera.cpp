/*
 * Builds the chase camera template and synthesises the music it carries. The tracks are registered
 * as factories, and the camera's builder fetches them by id and hands them to FlightView.
 * MusicLoop computes each sample directly from its time, so a track's length follows from its
 * tempo, bar length and number of roots.
 */
#include "content/ChaseCamera.h"

#include <cmath>
#include <string>
#include <vector>

#include "plane/CameraSway.h"
#include "plane/FlightView.h"
#include "platform/AssetRegistry.h"
#include "platform/AudioClip.h"
#include "platform/AudioListener.h"
#include "platform/AudioSource.h"
#include "platform/Camera.h"
#include "platform/ColorGrading.h"
#include "platform/Template.h"

namespace {
constexpr int kRate = 22050;

// A loop of a soft pad chord under a plucked arpeggio: bars of `beats` eighth notes over a
// progression of root notes (semitones from A2), seamless at the end.
std::shared_ptr<AudioClip> MusicLoop(const std::string& name, const std::vector<int>& roots, float bpm,
                                     const std::vector<int>& pattern) {
  // A beat lasts 60 / bpm seconds and an eighth note half of that. At 112 bpm that is about 0.268
  // s, so eight notes make a bar of 2.14 s and four roots a loop of 8.57 s.
  const float eighth = 30.0f / bpm;
  const int notesPerBar = static_cast<int>(pattern.size());
  const float bar = eighth * static_cast<float>(notesPerBar);
  const float length = bar * static_cast<float>(roots.size());
  const int frames = static_cast<int>(length * kRate);
  std::vector<float> samples(static_cast<size_t>(frames), 0.0f);
  // Equal temperament from A2: 0 gives 110 Hz, 12 gives 220 Hz.
  auto hz = [](int semitone) { return 110.0f * std::pow(2.0f, static_cast<float>(semitone) / 12.0f); };
  for (int i = 0; i < frames; ++i) {
    const float t = static_cast<float>(i) / kRate;
    // The clamp keeps float rounding near the end from indexing one past the last root.
    const int barIndex = std::min(static_cast<int>(t / bar), static_cast<int>(roots.size()) - 1);
    const int root = roots[static_cast<size_t>(barIndex)];
    const float inBar = t - bar * static_cast<float>(barIndex);
    // Pad: root, fifth and octave, faded in and out over each bar so the chords join smoothly.
    const float swell = std::sin(Mathf::PI * inBar / bar);
    float pad = 0;
    for (int step : {0, 7, 12}) pad += std::sin(2.0f * Mathf::PI * hz(root + step) * t);
    // Arpeggio: a decaying pluck per eighth note.
    const int note = std::min(static_cast<int>(inBar / eighth), notesPerBar - 1);
    const float since = inBar - eighth * static_cast<float>(note);
    // The arpeggio sits an octave above the pad: root 5 with pattern step 7 is semitone 24, or 440
    // Hz.
    const float f = hz(root + 12 + pattern[static_cast<size_t>(note)]);
    // At 112 bpm a pluck has decayed to about 15 percent when the next one starts.
    const float pluck = std::exp(-since * 7.0f) * (std::sin(2.0f * Mathf::PI * f * t) + 0.3f * std::sin(4.0f * Mathf::PI * f * t));
    // The weights keep the sum below 1: at most 0.12 * 3 + 0.22 * 1.3, about 0.65.
    samples[static_cast<size_t>(i)] = 0.12f * swell * pad + 0.22f * pluck;
  }
  return AudioClip::Create(name, std::move(samples), 1, kRate);
}

void RegisterMusic() {
  AssetRegistry<AudioClip>::RegisterFactory(
      "music/flight_1", [] { return MusicLoop("music/flight_1", {0, 5, 3, 7}, 112, {0, 7, 12, 7, 3, 7, 12, 15}); });
  AssetRegistry<AudioClip>::RegisterFactory(
      "music/flight_2", [] { return MusicLoop("music/flight_2", {0, 8, 3, 10}, 124, {0, 3, 7, 10, 12, 10, 7, 3}); });
}

GameObject* BuildChaseCamera() {
  GameObject* dolly = GameObject::Create("ChaseCamera");
  GameObject* go = GameObject::Create("FlightCamera", &dolly->transform());
  go->tag = "MainCamera";
  auto* cam = go->AddComponent<Camera>();
  cam->fieldOfView = 90;
  cam->nearClipPlane = 0.5f;
  cam->farClipPlane = 2000;
  go->AddComponent<ColorGrading>();
  go->AddComponent<AudioListener>();
  auto* music = go->AddComponent<AudioSource>();
  music->playOnAwake = false;
  music->volume = 0.6f;
  go->AddComponent<CameraSway>();
  auto* view = go->AddComponent<FlightView>();
  view->primaryCamera = cam;
  // An id without a clip is skipped, so musicClips gets no null entries.
  for (const char* id : {"music/flight_1", "music/flight_2"})
    if (auto clip = AssetRegistry<AudioClip>::Find(id)) view->musicClips.push_back(std::move(clip));
  return dolly;
}
}  // namespace

void RegisterChaseCamera() {
  RegisterMusic();
  Template::Register("camera/chase", BuildChaseCamera);
}
