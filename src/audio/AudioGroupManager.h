// The owner of the mixer's exposed volume parameters (decibels): which ones the player has
// switched on, fades of all of them around scene changes, named blends such as the hangar
// mix, and the on/off switches remembered across runs in the plain store ("<name>_e",
// "<name>_v"). One per scene, reached through agm_instance.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Coroutine.h"
#include "platform/tween/Tween.h"

class AudioMixer;
class AudioMixerGroup;

class AudioGroupManager : public Behaviour {
 public:
  struct MixParam {
    std::string exposedParameter;  // the mixer's parameter; also the stem of its stored keys
    bool enabled = true;           // authored, then loaded: the player has it switched on
    float startValue = 0;          // dB when on
    float userValue = 0;           // dB the player has: startValue when on, offValue when off
    float targetValue = 0;         // dB the blends have reached
    float offValue = -80;          // silence
    Tween animation;               // the level's running animation, if any
    CoroutineId pendingEnable = 0;  // a delayed EnableParameter still waiting, if any
  };
  struct ParamBlend {
    std::string mixParamName;  // the exposedParameter it acts on
    MixParam* param = nullptr;  // resolved when the manager starts
    float decibalEffect = 0;    // dB added by the blend, taken away when it is removed
  };
  struct MixBlend {
    std::string blendName;
    std::vector<ParamBlend> parameterBlends;
  };

  static AudioGroupManager* agm_instance;

  AudioMixer* masterMixer = nullptr;  // authored: the mixer driven
  bool audioBool = false;             // direction of the last FadeAudio: true faded in
  std::vector<MixParam> mixerParameters;
  std::vector<MixBlend> mixBlends;

  // Authors the parameters and blends from the mixer's layout: each exposed parameter on at
  // the level the mixer loads with, each blend with its offsets.
  void AuthorFromMixer(AudioMixer* mixer);

  void SetupBlends();
  void EnforceOffValue();
  MixParam* FindParamater(const std::string& exposedParamater);
  MixBlend* FindBlend(const std::string& target);
  AudioMixerGroup* FindMixerGroup(const std::string& groupName) const;
  void SetMixerParameter(MixParam& param, bool state, bool setImmediate);
  void ToggleMixerParameter(const std::string& param, bool setImmediate);
  void FadeAudio(bool fadeIn, float duration);
  void TweenParameterOnOff(MixParam* param, bool fadeIn, float duration);
  void TweenParameter(MixParam* param, float value, float duration);
  void ApplyBlend(MixBlend* blend, bool addBlend, float duration);
  void RestoreDefaults(float duration);
  Routine FadeParameter(MixParam* param, bool fadeIn, float duration);
  void EnableParameter(MixParam& param, bool enabled);
  void EnableParameter(MixParam& param, bool enabled, float delay);
  void RecordMixParam(const MixParam& param);
  bool LoadParamEnabled(const MixParam& param, int defaultInt) const;
  float LoadParamVolume(const MixParam& param, float defaultVolume) const;
  void LoadAllSavedParams();

  void Awake() override;
  void Start() override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  // Writes a level to the mixer; a switched-off parameter always stays silent.
  void SetLevel(const MixParam& param, float decibels);
  void Animate(MixParam& param, float decibels, float duration);
  Routine EnableWithDelay(MixParam* param, bool enabled, float delay);
  void CancelPendingEnable(MixParam& param);
  bool duplicate_ = false;
  bool loaded_ = false;  // the stored switches have been read: only then are they written back
};
