// Routines: when waits resume, and when routines stop.
#include <gtest/gtest.h>

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"

namespace {
// Steps an engine in fixed frames of 1/60 s and checks in which frame a coroutine's steps run.
// Sequencer's routines append to marks, mostly Time::frameCount, and Frames moves time on, so a
// test starts a routine, steps a known number of frames and compares marks with frames worked out
// by hand. The tests step once before starting a routine, so it begins in frame 1 at t = 1/60.
// Tests that stop routines check that marks grows no further, and some also that RunningCount
// falls to zero.
constexpr float kFrame = 1.0f / 60.0f;

class Sequencer : public Behaviour {
 public:
  std::vector<uint64_t> marks;  // frame of each step reached
  bool flag = false;

  Routine WaitThenMark(float seconds) {
    co_await WaitForSeconds(seconds);
    marks.push_back(Time::frameCount);
  }
  Routine EveryFrame(int n) {
    // Marks n times and waits n times, so the routine ends one frame after its last mark: started
    // in frame 1 with n = 3, it marks 1, 2 and 3 and finishes in frame 4.
    for (int i = 0; i < n; ++i) {
      marks.push_back(Time::frameCount);
      co_await NextFrame();
    }
  }
  Routine UntilFlag() {
    co_await WaitUntil([this] { return flag; });
    marks.push_back(Time::frameCount);
  }
  Routine Nested() {
    marks.push_back(Time::frameCount);
    co_await WaitThenMark(0.1f);
    // The 1000 sets this mark apart from the inner routine's, which falls in the same frame: 7 and
    // 1007.
    marks.push_back(Time::frameCount + 1000);
  }
  // Holds a guard whose destructor stops `other`'s routines: it runs when this frame is freed.
  Routine StopsOtherWhenFreed(Sequencer* other) {
    // guard is a local of the coroutine, so it lives in the coroutine's frame and is destroyed
    // with it, although the loop below never ends. `other` must still exist at that moment.
    struct Guard {
      Sequencer* s;
      ~Guard() { s->StopAllCoroutines(); }
    } guard{other};
    for (;;) co_await NextFrame();
  }
  Routine StopsItself() {
    marks.push_back(1);
    StopAllCoroutines();
    co_await NextFrame();
    marks.push_back(2);
  }
};

class RoutineTest : public ::testing::Test {
 protected:
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Step(kFrame);
  }
  Engine engine;
  Sequencer* seq = GameObject::Create("Seq")->AddComponent<Sequencer>();
};

TEST_F(RoutineTest, WaitResumesInTheFirstFrameWhoseTimeHasReachedIt) {
  Frames(1);  // t = 1/60
  seq->StartCoroutine(seq->WaitThenMark(0.2f));
  Frames(11);
  EXPECT_TRUE(seq->marks.empty()) << "t = 12/60 = 0.2 is 0.2 - 1/60 after the start";
  Frames(1);
  ASSERT_EQ(seq->marks.size(), 1u);
  EXPECT_EQ(seq->marks[0], 13u) << "1/60 + 0.2 = 13/60";
}

TEST_F(RoutineTest, NextFrameAndWaitUntilResumeFromTheFollowingFrame) {
  Frames(1);
  seq->StartCoroutine(seq->EveryFrame(3));
  EXPECT_EQ(seq->marks, (std::vector<uint64_t>{1})) << "runs at once up to the first wait";
  // Set before UntilFlag starts, yet its mark is 2 and not 1: a condition that is already true
  // still waits for the next frame.
  seq->flag = true;
  seq->StartCoroutine(seq->UntilFlag());
  Frames(3);
  EXPECT_EQ(seq->marks, (std::vector<uint64_t>{1, 2, 2, 3}));
}

TEST_F(RoutineTest, SeveralPerOwnerAndNestedRoutines) {
  Frames(1);
  seq->StartCoroutine(seq->WaitThenMark(0.05f));
  seq->StartCoroutine(seq->Nested());
  EXPECT_EQ(engine.world().scheduler().RunningCount(seq), 2u);
  Frames(10);
  // Nested: 1 at once, the inner wait of 0.1 s ends at frame 7, the outer goes on at once.
  EXPECT_EQ(seq->marks, (std::vector<uint64_t>{1, 4, 7, 1007}));
  EXPECT_EQ(engine.world().scheduler().RunningCount(seq), 0u);
}

TEST_F(RoutineTest, RoutinesStopWithTheirOwner) {
  Frames(1);
  struct Case {
    const char* how;
    void (*stop)(Sequencer*);
  };
  const Case cases[] = {
      {"StopAllCoroutines", [](Sequencer* s) { s->StopAllCoroutines(); }},
      {"deactivate", [](Sequencer* s) { s->gameObject()->SetActive(false); }},
      {"destroy", [](Sequencer* s) { Destroy(s->gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    Sequencer* s = GameObject::Create("Owner")->AddComponent<Sequencer>();
    s->StartCoroutine(s->WaitThenMark(0.1f));
    s->StartCoroutine(s->EveryFrame(100));
    std::vector<uint64_t>* marks = &s->marks;
    size_t before = marks->size();
    c.stop(s);
    // One frame lets Destroy take effect. After it, s and marks point into a freed component, so
    // the destroy case skips the checks below and is covered by the total count after the loop.
    Frames(1);
    if (std::string(c.how) != "destroy") {
      Frames(10);
      EXPECT_EQ(marks->size(), before);
      EXPECT_EQ(engine.world().scheduler().RunningCount(s), 0u);
    }
  }
  EXPECT_EQ(engine.world().scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, AFrameFreedDuringTheSweepMayStopAnotherRoutine) {
  Frames(1);
  Sequencer* other = GameObject::Create("Other")->AddComponent<Sequencer>();
  other->StartCoroutine(other->EveryFrame(100));
  seq->StartCoroutine(seq->StopsOtherWhenFreed(other));
  Frames(2);
  const size_t before = other->marks.size();
  seq->StopAllCoroutines();
  Frames(3);
  EXPECT_EQ(other->marks.size(), before);
  EXPECT_EQ(engine.world().scheduler().RunningCount(), 0u);
}

TEST_F(RoutineTest, DisablingTheComponentKeepsRoutinesRunning) {
  Frames(1);
  seq->StartCoroutine(seq->EveryFrame(5));
  seq->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(seq->marks.size(), 3u);
}

TEST_F(RoutineTest, ARoutineMayStopItselfAndInactiveOwnersCannotStartOne) {
  Frames(1);
  seq->StartCoroutine(seq->StopsItself());
  Frames(2);
  EXPECT_EQ(seq->marks, (std::vector<uint64_t>{1}));
  seq->gameObject()->SetActive(false);
  // The id 0 means nothing was started, and the unchanged marks show that the body did not run
  // even to its first wait.
  EXPECT_EQ(seq->StartCoroutine(seq->EveryFrame(1)), 0u);
  EXPECT_EQ(seq->marks.size(), 1u);
}
}  // namespace
