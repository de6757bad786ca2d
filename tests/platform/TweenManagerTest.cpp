// Timing, completion, kills and lifetimes of tweens, driven through whole engine frames.
#include <gtest/gtest.h>

#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"

namespace {
constexpr float kFrame = 1.0f / 60.0f;

struct Value : Behaviour {
  float v = 0;
  int writes = 0;
};

class TweenTest : public ::testing::Test {
 protected:
  Engine engine;
  TweenManager* manager = engine.AddSystem(std::make_unique<TweenManager>());
  Value* target = GameObject::Create("target")->AddComponent<Value>();

  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  // A tween of target->v that counts its writes.
  Tween Animate(float end, float duration, Ease ease = Ease::OutQuad) {
    Value* t = target;
    return Tweens::To(
        t, [t] { return t->v; },
        [t](float x) {
          t->v = x;
          ++t->writes;
        },
        end, duration, ease);
  }
};

TEST_F(TweenTest, CompletionFiresOnceAndTheSetterStopsAtTheEnd) {
  int done = 0;
  Animate(0.35f, 0.5f).OnComplete([&] { ++done; });
  target->v = 20;  // the start value is read when the tween starts, not when it is made
  Frames(30);
  EXPECT_EQ(target->v, 0.35f);  // exactly: the eased value at the end is 0.350000381
  EXPECT_EQ(done, 1);
  const int writes = target->writes;
  Frames(600);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(target->writes, writes);
  EXPECT_EQ(manager->activeCount(), 0u);
}

TEST_F(TweenTest, EndsInTheFrameAWaitOfTheSameLengthResumes) {
  struct Starter : Behaviour {
    float seconds = 0;
    uint64_t waitEnded = 0, tweenEnded = 0;
    float x = 0;
    Routine Wait() {
      co_await WaitForSeconds(seconds);
      waitEnded = Time::frameCount;
    }
    void Start() override {
      StartCoroutine(Wait());
      Tweens::To(this, [this] { return x; }, [this](float v) { x = v; }, 1.0f, seconds).OnComplete([this] {
        tweenEnded = Time::frameCount;
      });
    }
  };
  struct Case {
    float frame, seconds;
  };
  // 3 frames of 0.1f add up to just under 0.3f.
  for (Case c : {Case{kFrame, 0.5f}, Case{0.1f, 0.3f}, Case{1.0f / 30.0f, 0.7f}}) {
    SCOPED_TRACE(c.seconds);
    auto* s = GameObject::Create("starter")->AddComponent<Starter>();
    s->seconds = c.seconds;
    for (int i = 0; i < 60; ++i) engine.Step(c.frame);
    ASSERT_NE(s->waitEnded, 0u);
    EXPECT_EQ(s->tweenEnded, s->waitEnded);
  }
}

TEST_F(TweenTest, LongTweenRunsItsWholeDuration) {
  // 70 s does not fit a 16-bit millisecond segment (it would wrap to 4.464 s).
  double endedAt = -1;
  Tween t = Animate(70.0f, 70.0f, Ease::Linear).OnComplete([&] { endedAt = Time::timeAsDouble; });
  target->v = 0;
  Frames(60 * 5);
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(target->v, 5.0f, 1e-3f);
  Frames(60 * 66);
  EXPECT_NEAR(endedAt, 70.0, 1.5 * kFrame);
  EXPECT_EQ(target->v, 70.0f);
}

TEST_F(TweenTest, TimeShorterThanAMillisecondCounts) {
  Animate(1.0f, 1.0f, Ease::Linear);
  Frames(30);
  EXPECT_NEAR(target->v, 0.5f, 1e-5f);  // 30 whole-millisecond steps of 16 ms would give 0.48

  Tweens::Kill(target);
  target->v = 0;
  int done = 0;
  Animate(1.0f, 0.05f, Ease::Linear).OnComplete([&] { ++done; });
  for (int i = 0; i < 124; ++i) engine.Step(0.0004f);
  EXPECT_EQ(done, 0);
  EXPECT_GT(target->v, 0.9f);
  engine.Step(0.0004f);
  engine.Step(0.0004f);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(target->v, 1.0f);
}

TEST_F(TweenTest, ZeroDurationSetsTheEndAtTheNextAdvance) {
  int done = 0;
  Animate(3.0f, 0.0f).OnComplete([&] { ++done; });
  EXPECT_EQ(target->v, 0.0f);
  Frames(1);
  EXPECT_EQ(target->v, 3.0f);
  EXPECT_EQ(done, 1);

  // Started in Update, it is done by LateUpdate of the same frame.
  struct Snap : Behaviour {
    Value* target = nullptr;
    float seenLate = -1;
    void Update() override {
      if (Time::frameCount != 3) return;
      Value* t = target;
      Tweens::To(t, [t] { return t->v; }, [t](float x) { t->v = x; }, 7.0f, 0.0f);
    }
    void LateUpdate() override {
      if (Time::frameCount == 3) seenLate = target->v;
    }
  };
  auto* snap = GameObject::Create("snap")->AddComponent<Snap>();
  snap->target = target;
  Frames(3);
  EXPECT_EQ(snap->seenLate, 7.0f);
}

TEST_F(TweenTest, DelayHoldsOffTheSetterAndTheStartRead) {
  int done = 0;
  Animate(10.0f, 0.5f, Ease::Linear).SetDelay(0.5f).OnComplete([&] { ++done; });
  Frames(20);
  EXPECT_EQ(target->writes, 0);
  target->v = 6;  // changed during the delay: the tween starts from here
  Frames(10 + 15);
  EXPECT_NEAR(target->v, 8.0f, 1e-3f);
  Frames(14);
  EXPECT_EQ(done, 0);
  Frames(1);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(target->v, 10.0f);
}

TEST_F(TweenTest, KillStopsWithOrWithoutCompleting) {
  struct Case {
    bool complete;
    float expectAfterKill;  // < 0: where the tween had got to
    int expectDone;
  };
  for (Case c : {Case{false, -1, 0}, Case{true, 5.0f, 1}}) {
    SCOPED_TRACE(c.complete);
    target->v = 0;
    int done = 0;
    Tween t = Animate(5.0f, 1.0f).OnComplete([&] { ++done; });
    Frames(10);
    const float midway = target->v;
    ASSERT_GT(midway, 0.0f);
    t.Kill(c.complete);
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(target->v, c.expectAfterKill < 0 ? midway : c.expectAfterKill);
    EXPECT_EQ(done, c.expectDone);
    const int writes = target->writes;
    Frames(120);
    EXPECT_EQ(target->writes, writes);
    EXPECT_EQ(done, c.expectDone);
    t.Kill(true);  // killing again, even completing, does nothing
    EXPECT_EQ(done, c.expectDone);
  }
  Tween().Kill(true);  // a default handle names no tween
}

TEST_F(TweenTest, StaleHandleDoesNotReachTheTweenThatReusedItsSlot) {
  Tween first = Animate(1.0f, 0.1f);
  Frames(10);
  ASSERT_FALSE(first.IsActive());
  Tween second = Animate(2.0f, 1.0f);
  first.Kill(true);
  EXPECT_TRUE(second.IsActive());
  EXPECT_NE(target->v, 2.0f);
}

TEST_F(TweenTest, DestroyedTargetStopsItsTweensAtOnce) {
  int done = 0, writes = 0;
  Value* t = target;
  // The setter writes into the component: a call after it is freed is a use after free.
  Tween tween = Tweens::To(
                    t, [t] { return t->v; },
                    [t, &writes](float x) {
                      t->v = x;
                      ++writes;
                    },
                    5.0f, 1.0f)
                    .OnComplete([&] { ++done; });
  Frames(10);
  ASSERT_TRUE(Tweens::IsTweening(t));
  const int before = writes;
  Destroy(t->gameObject());  // the component goes with its object at the end of the frame
  EXPECT_FALSE(Tweens::IsTweening(t));
  Frames(1);  // the object still exists during this frame's advance: its setter must stay off
  EXPECT_EQ(writes, before);
  Frames(120);
  EXPECT_EQ(writes, before);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_EQ(done, 0);
  EXPECT_EQ(manager->activeCount(), 0u);
}

TEST_F(TweenTest, KillOwnerReachesOnlyItsOwnTweens) {
  Value* other = GameObject::Create("other")->AddComponent<Value>();
  int done = 0;
  Animate(1.0f, 1.0f).OnComplete([&] { ++done; });
  Tweens::To(target, [] { return 0.0f; }, [](float) {}, 1.0f, 1.0f).OnComplete([&] { ++done; });
  Tween others = Tweens::To(other, [other] { return other->v; }, [other](float x) { other->v = x; }, 4.0f, 1.0f);
  Frames(5);
  Tweens::Kill(target, true);
  EXPECT_EQ(target->v, 1.0f);
  EXPECT_EQ(done, 2);
  EXPECT_FALSE(Tweens::IsTweening(target));
  EXPECT_TRUE(others.IsActive());
  EXPECT_TRUE(Tweens::IsTweening(other));
}

TEST_F(TweenTest, CompletionCallbackMayStartTheNextTween) {
  int steps = 0;
  Animate(1.0f, 0.25f).OnComplete([&] {
    ++steps;
    Animate(0.0f, 0.0f).OnComplete([&] {  // joins the running advance
      ++steps;
      Animate(2.0f, 0.25f).OnComplete([&] { ++steps; });
    });
  });
  Frames(15);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(target->v, 0.0f);
  Frames(15);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(target->v, 2.0f);
}

TEST_F(TweenTest, CompletingKillDoesNotChaseTweensItsCallbacksStart) {
  // A pulse that restarts itself when it completes would loop forever if Kill chased it.
  std::function<void()> pulse = [&] { Animate(target->v + 1, 0.5f).OnComplete(pulse); };
  pulse();
  Frames(3);
  Tweens::Kill(target, true);
  EXPECT_EQ(target->v, 1.0f);
  EXPECT_TRUE(Tweens::IsTweening(target));
  Tweens::Kill(target);
  EXPECT_FALSE(Tweens::IsTweening(target));
}

// Channels are built inside the manager's slots: what a getter or setter holds must still be
// let go when its tween ends, when the slot is handed to the next tween, and with the manager.
TEST_F(TweenTest, ChannelsLetGoOfWhatTheyHoldWhenTheirSlotIsReclaimed) {
  auto held = std::make_shared<float>(0.0f);
  auto tween = [&](float end) {
    std::shared_ptr<float> h = held;
    return Tweens::To(nullptr, [h] { return *h; }, [h](float v) { *h = v; }, end, 0.1f);
  };
  tween(1.0f);
  EXPECT_EQ(held.use_count(), 3);  // the getter's copy and the setter's
  Frames(7);
  EXPECT_EQ(*held, 1.0f);
  EXPECT_EQ(held.use_count(), 1) << "a finished tween keeps its captures";

  Tween first = tween(2.0f);
  first.Kill();
  Tween second = tween(3.0f);  // takes the slot the killed one left
  EXPECT_EQ(held.use_count(), 3) << "a reused slot kept the old channel's captures";
  EXPECT_FALSE(first.IsActive());
  EXPECT_TRUE(second.IsActive());
  Frames(7);
  EXPECT_EQ(*held, 3.0f);

  tween(4.0f);
  auto extra = std::make_unique<TweenManager>();  // the current manager while it lives
  tween(5.0f);
  EXPECT_EQ(held.use_count(), 5);
  extra.reset();
  EXPECT_EQ(held.use_count(), 3) << "a running tween's captures outlived its manager";
}

TEST_F(TweenTest, UnboundTweenRunsWithoutAnOwner) {
  float x = 0;
  Tweens::To(nullptr, [&] { return x; }, [&](float v) { x = v; }, 2.0f, 0.1f);
  Frames(6);
  EXPECT_EQ(x, 2.0f);
}
}  // namespace
