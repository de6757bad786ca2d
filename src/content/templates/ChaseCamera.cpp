/*
 * Builds one camera rig for two templates that differ only in their music clips. The root is a
 * bare dolly; the camera, listener, music source and FlightView all sit on its child, and
 * FlightView is handed the camera and the clips directly. The clips are looked up each time a rig
 * is built, not at registration.
 */
#include "content/templates/ChaseCamera.h"

#include <initializer_list>

#include "content/templates/Sounds.h"
#include "plane/CameraSway.h"
#include "plane/FlightView.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetRegistry.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/ColorGrading.h"
#include "platform/xr/VrRuntime.h"

namespace {
GameObject* BuildChaseCamera(std::initializer_list<const char*> musicClips) {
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
  // Nothing starts by itself; the clips go to FlightView, not to this source.
  music->playOnAwake = false;
  music->volume = 0.3f;  // under the battle's effects, where the menu plays its music at full
  music->outputAudioMixerGroup = MixerGroup("Music");
  // With a headset the head's tracking turns the camera; a sway would pull against it.
  if (!VrRuntime::Current().headsetPresent()) go->AddComponent<CameraSway>();
  auto* view = go->AddComponent<FlightView>();
  view->primaryCamera = cam;
  // An id that finds no clip is skipped, so musicClips gets no null entries and may stay empty.
  for (const char* id : musicClips)
    if (auto clip = AssetRegistry<AudioClip>::Find(id)) view->musicClips.push_back(std::move(clip));
  return dolly;
}
}  // namespace

void RegisterChaseCamera() {
  Template::Register("camera/chase", [] { return BuildChaseCamera({"music/battle_1", "music/battle_2", "music/battle_3"}); });
  Template::Register("camera/race", [] { return BuildChaseCamera({"music/race"}); });
}
