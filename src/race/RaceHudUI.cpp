/*
 * Writes lap times as text and fades the race's notices in and out with tweens. Update polls the
 * track's clock while the race is on; the best time, alerts and wrong-way notice are pushed in by
 * calls. Alerts share one pattern: stop the running fade, switch the picture on, fade it, and
 * switch it off once the fade-out completes.
 */
#include "race/RaceHudUI.h"

#include <cmath>
#include <cstdio>

#include "game/GameManager.h"
#include "platform/render/ParticleSystem.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/RaceManager.h"

namespace {
// An alert is faded through the group on its picture's object when it has one (a picture
// with words on it), else through the picture's own colour.
float AlertAlpha(Image* img) {
  if (const CanvasGroup* g = img->GetComponent<CanvasGroup>()) return g->alpha;
  return img->color.a;
}

void SetAlertAlpha(Image* img, float a) {
  if (CanvasGroup* g = img->GetComponent<CanvasGroup>()) g->alpha = a;
  else img->color.a = a;
}

Tween FadeImage(Image* img, float to, float duration) {
  return Tweens::To(
      img, [img] { return AlertAlpha(img); }, [img](float a) { SetAlertAlpha(img, a); }, to, duration);
}

void ShowAlert(Image* img, bool on) {
  img->SetEnabled(on);
  img->gameObject()->SetActive(on);
}
}  // namespace

// Rounding to tenths once, before splitting, lets a carry reach the whole part: 59.96 becomes 600
// tenths, shown as "60.0". For 1234.5 the digits are "1234" and the comma goes in at i = 1, where
// three digits remain.
std::string RaceHudUI::FormatTime(float seconds) {
  const long tenths = std::lround(static_cast<double>(seconds) * 10.0);
  const long whole = tenths / 10;
  std::string digits = std::to_string(whole);
  std::string grouped;
  const int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; ++i) {
    if (i > 0 && (n - i) % 3 == 0) grouped += ',';
    grouped += digits[static_cast<size_t>(i)];
  }
  return grouped + "." + std::to_string(std::labs(tenths % 10));
}

void RaceHudUI::Start() {
  HudUI::Start();
  if (!live()) return;
  Reset();
}

void RaceHudUI::Update() {
  const GameManager* gm = GameManager::gm_instance;
  if (!gm || !gm->raceOn) return;
  if (const RaceManager* track = RaceManager::rm_instance.get()) UpdateLapTimer(track->timer);
}

void RaceHudUI::Reset() {
  // No time from 0 up rounds to -1, so the next call rewrites the text even if 0.0 was showing.
  shownTenths_ = -1;
  UpdateLapTimer(0);
  HideAlerts();
  SetWrongWay(false, 0);
  if (CanvasGroup* g = previousTime_CG.get()) {
    Tweens::Kill(g);
    g->alpha = 0;
  }
}

void RaceHudUI::UpdateLapTimer(float time) {
  const long tenths = std::lround(static_cast<double>(time) * 10.0);
  if (tenths == shownTenths_) return;
  shownTenths_ = tenths;
  if (Text* t = lapTimer.get()) t->text = FormatTime(time);
}

void RaceHudUI::SetBestTime(float time) {
  // The panel fades in only from fully hidden; later best laps just change its text.
  if (CanvasGroup* g = previousTime_CG.get(); g && g->alpha <= 0)
    Tweens::To(
        g, [g] { return g->alpha; }, [g](float a) { g->alpha = a; }, 1.0f, 0.25f);
  if (Text* t = timeToBeat.get()) t->text = "Fastest Lap: " + FormatTime(time);
  if (ParticleSystem* p = bestTimeParticle.get()) p->Play();
}

void RaceHudUI::ShowImage(Image* img, bool show) {
  if (!img) return;
  Tweens::Kill(img);
  ShowAlert(img, show);
  if (!show) return;
  // The picture may be gone by the time the fade completes, so the callback holds a Ref and
  // HideImage tests for null.
  Ref<Image> ref = img;
  FadeImage(img, 1, kAlertIn).OnComplete([this, ref] { HideImage(ref.get()); });
}

void RaceHudUI::HideImage(Image* img) {
  if (!img) return;
  Ref<Image> ref = img;
  FadeImage(img, 0, kAlertOut).OnComplete([ref] {
    if (Image* i = ref.get()) ShowAlert(i, false);
  });
}

void RaceHudUI::HideAlerts() {
  for (Image* img : {wrongWay.get(), missedCheckpoint.get(), keepFlying.get(), newFastest.get(), niceTry.get()})
    if (img) {
      ShowImage(img, false);
      // ShowImage with false leaves the alpha where the stopped fade had it, and the next fade-in
      // would start from there instead of from 0.
      SetAlertAlpha(img, 0);
    }
}

void RaceHudUI::SetWrongWay(bool show, float arrowDegrees) {
  if (Image* arrow = wrongWayArrow.get()) {
    arrow->SetEnabled(show);
    if (show) arrow->transform().SetLocalRotation(Quat::Euler(0, 0, -arrowDegrees));
  }
  // The arrow turns on each call, but a fade starts only when the state changes; otherwise calls
  // made every frame would keep restarting it.
  if (show == wrongWayShown_) return;
  wrongWayShown_ = show;
  Image* img = wrongWay.get();
  if (!img) return;
  Tweens::Kill(img);
  if (show) {
    ShowAlert(img, true);
    FadeImage(img, 1, 0.25f);
  } else {
    HideImage(img);
  }
}
