#pragma once
// Runs the start-up steps in their fixed order and keeps a trace of them.
//
// A step is one of:
//  - awaited: it completes before the next step starts;
//  - together: consecutive "together" steps start at once and the group
//    completes when all of them have (the first error then counts);
//  - background: started and not waited for; its error goes to the error
//    reporter and the sequence goes on.
// An error of an awaited or together step ends the sequence at that step:
// the later steps do not run, the error goes to the error reporter and the
// sequence is "failed" with the step and the reason. retry() runs it again
// from that step (the steps before it are done and stay done).
//
// Trace lines: "start <name>" and "done <name>" for awaited and together
// steps ("fail <name>" for one that threw), "spawn <name>" for background
// steps.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct StartupStep {
  enum class Mode { Awaited, Together, Background };
  QString name;
  Mode mode = Mode::Awaited;
  std::function<QCoro::Task<void>()> run;
};

class StartupSequence : public QObject {
  Q_OBJECT
  Q_PROPERTY(Status status READ status NOTIFY statusChanged)
  Q_PROPERTY(QString failedStep READ failedStep NOTIFY statusChanged)
  Q_PROPERTY(QString failureReason READ failureReason NOTIFY statusChanged)

 public:
  enum class Status { Idle, Running, Failed, Done };
  Q_ENUM(Status)

  explicit StartupSequence(QList<StartupStep> steps, QObject* parent = nullptr);

  // Runs from the first step not done yet; true when every step ran. A call
  // while it runs, or after it is done, does nothing (false, true).
  QCoro::Task<bool> run();
  // After a failure: runs again from the failed step (not waited for).
  Q_INVOKABLE void retry();

  Status status() const { return status_; }
  QString failedStep() const { return failedStep_; }
  QString failureReason() const { return failureReason_; }
  QStringList trace() const { return trace_; }
  QStringList stepNames() const;
  const QList<StartupStep>& steps() const { return steps_; }

 signals:
  void statusChanged();

 private:
  void setStatus(Status s);

  QList<StartupStep> steps_;
  int next_ = 0;
  Status status_ = Status::Idle;
  QString failedStep_;
  QString failureReason_;
  QStringList trace_;
};

// Awaits a task and hands any error it raises to the error reporter, as the
// top-level error trap does; `where` names it in the report.
QCoro::Task<void> runGuarded(std::function<QCoro::Task<void>()> body, QString where);

}  // namespace vel
