/*
 * Turns a co_await into data on the coroutine's promise: the factories build a RoutineWait, and
 * await_suspend copies its kind and predicate there with the current counter and any deadline.
 */
#include "platform/time/routine.h"

#include "platform/time/time.h"

namespace zv {

void RoutineWait::await_suspend(Routine::Handle h) const {
  auto& p = h.promise();
  p.wait = kind;
  p.frame = kind == WaitKind::FixedStep ? Time::fixedStepCount : Time::frameCount;
  p.predicate = predicate;
  // A deadline, not a countdown: waiting 0.5 s at time 10 stores 10.5. Other kinds leave the old
  // `until` in place.
  if (kind == WaitKind::Seconds) p.until = static_cast<double>(Time::time) + seconds;
  if (kind == WaitKind::Realtime) p.until = static_cast<double>(Time::unscaledTime) + seconds;
}

RoutineWait WaitSeconds(float seconds) { return {WaitKind::Seconds, seconds, {}}; }
RoutineWait WaitRealtime(float seconds) { return {WaitKind::Realtime, seconds, {}}; }
RoutineWait NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
RoutineWait EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
RoutineWait NextFixedStep() { return {WaitKind::FixedStep, 0, {}}; }
RoutineWait WaitUntil(std::function<bool()> predicate) { return {WaitKind::Until, 0, std::move(predicate)}; }

}  // namespace zv
