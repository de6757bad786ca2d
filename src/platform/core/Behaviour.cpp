/*
 * Passes a component's state changes and routines on to the current world. The setters do nothing
 * when the value stays the same, and they tell the world only once the component has an object.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Time.h"
#include "platform/core/World.h"

Behaviour::~Behaviour() = default;

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  if (gameObject_) World::Current().Refresh(this, false);
}

void Behaviour::SetUpdateIdle(bool idle) {
  if (updateIdle_ == idle) return;
  updateIdle_ = idle;
  if (gameObject_) World::Current().UpdateReadinessChanged(this);
}

CoroutineId Behaviour::StartCoroutine(Routine routine) {
  // 0 is never stopped: StopCoroutine ignores it.
  if (!gameObject_ || !gameObject_->activeInHierarchy() || !lifeline()->alive) return 0;
  return World::Current().scheduler().Start(this, std::move(routine), Time::timeAsDouble, Time::frameCount);
}

void Behaviour::StopCoroutine(CoroutineId id) {
  if (id) World::Current().scheduler().Stop(id);
}

void Behaviour::StopAllCoroutines() { World::Current().scheduler().StopAll(this); }
