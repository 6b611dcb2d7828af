/*
 * Walks the list of start-up steps with one cursor, next_, which passes a background step once it
 * is spawned and other steps once their whole group has succeeded. Only run() moves the cursor,
 * and it publishes its progress through setStatus(). A failure leaves the cursor where it is, so
 * retry() just calls run() again.
 */
#include "core/startup/startup_sequence.h"

#include <QCoroTask>

#include <exception>
#include <vector>

#include "core/observability/error_reporter.h"

namespace vel {

StartupSequence::StartupSequence(QList<StartupStep> steps, QObject* parent)
    : QObject(parent), steps_(std::move(steps)) {}

QStringList StartupSequence::stepNames() const {
  QStringList names;
  for (const auto& s : steps_) names.append(s.name);
  return names;
}

void StartupSequence::setStatus(Status s) {
  status_ = s;
  emit statusChanged();
}

// body is taken by value: the function object, with whatever a coroutine lambda captured in it,
// then lives in this coroutine's frame until the awaited task ends.
QCoro::Task<void> runGuarded(std::function<QCoro::Task<void>()> body, QString where) {
  try {
    co_await body();
  } catch (...) {
    ErrorReporter::captureZoneError(QStringLiteral("%1: %2").arg(where, ErrorReporter::describe(std::current_exception())));
  }
}

QCoro::Task<bool> StartupSequence::run() {
  if (status_ == Status::Running) co_return false;
  if (status_ == Status::Done) co_return true;
  failedStep_.clear();
  failureReason_.clear();
  setStatus(Status::Running);

  QPointer<StartupSequence> self(this);
  while (next_ < steps_.size()) {
    const StartupStep step = steps_[next_];
    if (step.mode == StartupStep::Mode::Background) {
      trace_.append(QStringLiteral("spawn ") + step.name);
      // Detached: the task runs on by itself and reports its own error.
      runGuarded(step.run, step.name);
      ++next_;
      continue;
    }

    // The group: this step alone, or the run of "together" steps from here.
    int end = next_ + 1;
    if (step.mode == StartupStep::Mode::Together)
      while (end < steps_.size() && steps_[end].mode == StartupStep::Mode::Together) ++end;
    // With modes awaited, together, together, awaited and next_ at 1, end stops at 3 and mid(1, 2)
    // takes the two middle steps.
    const QList<StartupStep> group = steps_.mid(next_, end - next_);

    std::vector<QCoro::Task<void>> running;
    std::vector<std::exception_ptr> startErrors;
    for (const auto& s : group) {
      trace_.append(QStringLiteral("start ") + s.name);
      try {
        running.push_back(s.run());
        startErrors.push_back(nullptr);
      } catch (...) {
        // An already finished task fills the place of a step that threw before returning one, so
        // running, startErrors and group keep the same index.
        running.push_back([]() -> QCoro::Task<void> { co_return; }());
        startErrors.push_back(std::current_exception());
      }
    }
    QString firstFailed;
    std::exception_ptr firstError;
    // Waits in list order, and a failure does not leave the loop: the rest of the group finishes
    // before the status turns to Failed.
    for (size_t i = 0; i < running.size(); ++i) {
      std::exception_ptr error = startErrors[i];
      if (!error) {
        try {
          co_await std::move(running[i]);
        } catch (...) {
          error = std::current_exception();
        }
      }
      // The object can be destroyed during the wait, so this check comes before any member is
      // touched.
      if (!self) co_return false;
      trace_.append((error ? QStringLiteral("fail ") : QStringLiteral("done ")) + group[int(i)].name);
      if (error && !firstError) {
        firstError = error;
        firstFailed = group[int(i)].name;
      }
    }
    if (firstError) {
      // Both texts are set before setStatus(), because statusChanged announces them too.
      failedStep_ = firstFailed;
      failureReason_ = ErrorReporter::describe(firstError);
      ErrorReporter::captureZoneError(QStringLiteral("start-up step %1 failed: %2").arg(failedStep_, failureReason_));
      setStatus(Status::Failed);
      co_return false;
    }
    // Reached only when the whole group succeeded; after a failure a retry starts the group again
    // from its first step.
    next_ = end;
  }
  setStatus(Status::Done);
  co_return true;
}

void StartupSequence::retry() {
  if (status_ != Status::Failed) return;
  run();
}

}  // namespace vel
