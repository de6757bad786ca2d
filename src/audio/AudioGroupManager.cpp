/*
 * Drives the mixer's exposed parameters from a list of switches and levels. Fades, blends and
 * switches all end in SetLevel, which puts silence in place of the level while a parameter is off.
 * Animations, delayed switches and blends hold pointers into mixerParameters, so that list must
 * keep its size once they exist. AuthorFromMixer has to fill the lists before Start resolves the
 * blends and applies the stored switches.
 */
#include "audio/AudioGroupManager.h"

#include <algorithm>
#include <functional>

#include "game/GameManager.h"
#include "platform/audio/AudioMixer.h"
#include "platform/math/Maths.h"
#include "platform/storage/PlayerPrefs.h"
#include "platform/tween/Tweens.h"

AudioGroupManager* AudioGroupManager::agm_instance = nullptr;

void AudioGroupManager::Awake() {
  // The first manager to wake keeps agm_instance; a later one removes itself and leaves the
  // pointer alone.
  if (agm_instance && agm_instance != this) {
    duplicate_ = true;
    Destroy(this);
    return;
  }
  agm_instance = this;
}

void AudioGroupManager::OnDestroy() {
  if (!duplicate_ && agm_instance == this) agm_instance = nullptr;
}

void AudioGroupManager::Start() {
  // Off values are set before the stored switches load, because loading a switched-off parameter
  // writes its offValue to the mixer at once.
  SetupBlends();
  EnforceOffValue();
  LoadAllSavedParams();
}

void AudioGroupManager::OnApplicationQuit() {
  // Before the stored switches were read, the authored ones would overwrite the player's.
  if (!loaded_) return;
  for (const MixParam& p : mixerParameters) RecordMixParam(p);
}

void AudioGroupManager::AuthorFromMixer(AudioMixer* mixer) {
  masterMixer = mixer;
  mixerParameters.clear();
  mixBlends.clear();
  if (!mixer) return;
  for (const AudioMixerParameter& p : mixer->parameters()) {
    MixParam param;
    param.exposedParameter = p.name;
    param.startValue = p.loadValue;
    mixerParameters.push_back(std::move(param));
  }
  for (const AudioMixerBlend& b : mixer->blends()) {
    MixBlend blend;
    blend.blendName = b.name;
    // The parameter pointer stays null until SetupBlends looks the name up.
    for (const AudioMixerBlend::Offset& o : b.offsets) blend.parameterBlends.push_back({o.parameter, nullptr, o.decibels});
    mixBlends.push_back(std::move(blend));
  }
}

void AudioGroupManager::SetupBlends() {
  // A name without a match leaves null, which ApplyBlend skips.
  for (MixBlend& b : mixBlends)
    for (ParamBlend& pb : b.parameterBlends) pb.param = FindParamater(pb.mixParamName);
}

void AudioGroupManager::EnforceOffValue() {
  for (MixParam& p : mixerParameters) p.offValue = kSilentDecibels;
}

// Besides finding the parameter, a lookup resets its offValue to silence. The result points into
// mixerParameters and is null for an unknown name.
AudioGroupManager::MixParam* AudioGroupManager::FindParamater(const std::string& exposedParamater) {
  for (MixParam& p : mixerParameters)
    if (p.exposedParameter == exposedParamater) {
      p.offValue = kSilentDecibels;
      return &p;
    }
  return nullptr;
}

AudioGroupManager::MixBlend* AudioGroupManager::FindBlend(const std::string& target) {
  for (MixBlend& b : mixBlends)
    if (b.blendName == target) return &b;
  return nullptr;
}

AudioMixerGroup* AudioGroupManager::FindMixerGroup(const std::string& groupName) const {
  if (!masterMixer) return nullptr;
  std::vector<AudioMixerGroup*> groups = masterMixer->FindMatchingGroups(groupName);
  return groups.empty() ? nullptr : groups.front();
}

void AudioGroupManager::SetLevel(const MixParam& param, float decibels) {
  if (masterMixer) masterMixer->SetFloat(param.exposedParameter, param.enabled ? decibels : param.offValue);
}

void AudioGroupManager::Animate(MixParam& param, float decibels, float duration) {
  // Two animations on one parameter would overwrite each other's level, so the old one ends first.
  // The new one starts from the level the mixer reports, so a fade reversed halfway turns round
  // there without a jump.
  param.animation.Kill();
  if (!masterMixer) return;
  AudioMixer* mixer = masterMixer;
  MixParam* p = &param;
  param.animation = Tweens::To(
      this,
      std::function<float()>([mixer, p] {
        float v = p->offValue;
        mixer->GetFloat(p->exposedParameter, v);
        return v;
      }),
      std::function<void(float)>([this, p](float v) { SetLevel(*p, v); }), decibels, duration);
}

void AudioGroupManager::SetMixerParameter(MixParam& param, bool state, bool setImmediate) {
  param.enabled = state;
  RecordMixParam(param);
  // Without setImmediate the switch is only stored; the mixer follows at the next level written.
  if (!setImmediate) return;
  // At once means at once: a fade under way would otherwise keep writing over the switch.
  param.animation.Kill();
  SetLevel(param, state ? param.startValue : param.offValue);
}

void AudioGroupManager::ToggleMixerParameter(const std::string& param, bool setImmediate) {
  if (!masterMixer) return;
  if (MixParam* p = FindParamater(param)) SetMixerParameter(*p, !p->enabled, setImmediate);
}

void AudioGroupManager::FadeAudio(bool fadeIn, float duration) {
  audioBool = fadeIn;
  for (MixParam& p : mixerParameters) TweenParameterOnOff(&p, fadeIn, duration);
}

void AudioGroupManager::TweenParameterOnOff(MixParam* param, bool fadeIn, float duration) {
  if (!param) return;
  // A switched-off parameter gets no animation: any running one is stopped and silence is written
  // directly.
  if (!param->enabled) {
    param->animation.Kill();
    SetLevel(*param, param->offValue);
    return;
  }
  Animate(*param, fadeIn ? param->startValue : param->offValue, duration);
}

void AudioGroupManager::TweenParameter(MixParam* param, float value, float duration) {
  if (!param) return;
  if (!param->enabled) {
    param->animation.Kill();
    SetLevel(*param, param->offValue);
    return;
  }
  Animate(*param, value, duration);
}

void AudioGroupManager::ApplyBlend(MixBlend* blend, bool addBlend, float duration) {
  if (!blend) return;
  for (ParamBlend& b : blend->parameterBlends) {
    MixParam* p = b.param;
    if (!p) continue;
    // Blends add up in targetValue, and the result is capped at userValue. With a target of 0, a
    // user value of -5 and an effect of -10, adding gives -10; removing gives 0, capped to -5. The
    // target moves on even while the parameter is off and stays silent.
    float v = addBlend ? p->targetValue + b.decibalEffect : p->targetValue - b.decibalEffect;
    v = std::min(v, p->userValue);
    p->targetValue = v;
    TweenParameter(p, v, duration);
  }
}

void AudioGroupManager::RestoreDefaults(float duration) {
  for (MixParam& p : mixerParameters) {
    // Switched on first, since TweenParameterOnOff would otherwise silence the parameter instead
    // of fading it in.
    p.enabled = true;
    TweenParameterOnOff(&p, true, duration);
  }
}

Routine AudioGroupManager::FadeParameter(MixParam* param, bool fadeIn, float duration) {
  if (!param) co_return;
  if (!param->enabled) {
    SetLevel(*param, param->offValue);
    co_return;
  }
  // Runs between the two end levels, wherever the mixer stands now. With a duration of 0.4 and
  // frames of 0.1 the first write is a quarter of the way; the clamp makes the last one land
  // exactly on the end level. A duration of zero writes nothing.
  float progress = 0;
  while (progress < duration) {
    progress += GameManager::globalDeltaTime;
    const float t = Mathf::Clamp01(progress / duration);
    const float from = fadeIn ? param->offValue : param->startValue;
    const float to = fadeIn ? param->startValue : param->offValue;
    SetLevel(*param, Mathf::Lerp(from, to, t));
    co_await NextFrame();
  }
}

// The latest switch of a parameter wins: one still waiting its delay is dropped. Otherwise
// re-entering the hangar within the delay of leaving it would be silenced when the leave's
// switch-off came due.
void AudioGroupManager::EnableParameter(MixParam& param, bool enabled) {
  // Only the flag changes here: nothing is stored, and no level is written until the next fade,
  // blend or animation step.
  CancelPendingEnable(param);
  param.enabled = enabled;
}

void AudioGroupManager::EnableParameter(MixParam& param, bool enabled, float delay) {
  // Must come before the new id is stored, or the older coroutine could no longer be stopped.
  CancelPendingEnable(param);
  param.pendingEnable = StartCoroutine(EnableWithDelay(&param, enabled, delay));
}

void AudioGroupManager::CancelPendingEnable(MixParam& param) {
  if (param.pendingEnable != 0) StopCoroutine(param.pendingEnable);
  param.pendingEnable = 0;
}

// Until the delay ends the parameter counts as on and a running animation (the blend coming
// off as the hangar is left) goes on writing it; from then on it is silent, as every
// switched-off parameter is, whichever of the two ends first.
Routine AudioGroupManager::EnableWithDelay(MixParam* param, bool enabled, float delay) {
  co_await WaitForSeconds(delay);
  // This wait is over, so its id is cleared and a later CancelPendingEnable has nothing to stop.
  param->pendingEnable = 0;
  param->enabled = enabled;
  // Switching on writes no level; the next fade or blend brings the sound back.
  if (!enabled) {
    param->animation.Kill();
    SetLevel(*param, param->offValue);
  }
}

void AudioGroupManager::RecordMixParam(const MixParam& param) {
  PlayerPrefs::SetFloat(param.exposedParameter + "_v", param.userValue);
  PlayerPrefs::SetInt(param.exposedParameter + "_e", param.enabled ? 1 : 0);
  PlayerPrefs::Save();
}

bool AudioGroupManager::LoadParamEnabled(const MixParam& param, int) const {
  // A parameter with no stored switch counts as on; the second argument is ignored.
  return PlayerPrefs::GetInt(param.exposedParameter + "_e", 1) > 0;
}

float AudioGroupManager::LoadParamVolume(const MixParam& param, float defaultVolume) const {
  return PlayerPrefs::GetFloat(param.exposedParameter + "_v", defaultVolume);
}

void AudioGroupManager::LoadAllSavedParams() {
  for (MixParam& p : mixerParameters) {
    // One stored as off is switched immediately, which stops an arrival fade and silences it.
    const bool state = LoadParamEnabled(p, 1);
    // The scene's arrival fades in before this runs: a parameter that stays on keeps that
    // fade, which is taking it to its level already, rather than jumping there.
    SetMixerParameter(p, state, !(state && p.animation.IsActive()));
    p.enabled = state;
    // The user level follows from the switch alone; the stored "_v" value is not read here.
    p.userValue = state ? p.startValue : p.offValue;
  }
  loaded_ = true;
}
