#pragma once
// Every payment must land on an open shift, so that it is counted in the
// drawer and in the Z-report. The gate the sale passes before the pay panel
// opens, the two prompts that say why a payment cannot be taken yet (no
// shift; the drawer is being counted) with their ways out, and the warning,
// once per run, about a shift left open for a day or more.
#include <QtCore/QByteArray>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtCore/QVariant>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

#include "core/widgets/notices/app_notice.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class ShiftGuard;

// What the gate asks of the till.
class ShiftGatePorts {
 public:
  virtual ~ShiftGatePorts() = default;
  virtual ShiftGuard& guard() = 0;
  // Whether the back end can be reached now.
  virtual QCoro::Task<bool> online() = 0;
  // The shift console pushed as a page of its own; completes when it pops.
  virtual QCoro::Task<void> pushConsole() = 0;
  // The cart to the kitchen without payment.
  virtual QCoro::Task<void> sendUnpaidToKitchen() = 0;
  // A QML dialog over the till's window (with `model` when given); none
  // when dismissed or with no window.
  virtual QCoro::Task<std::optional<QVariant>> showDialog(QByteArray type, QVariantMap properties, QObject* model) = 0;
  virtual void notice(const QString& text, NoticeKind kind) = 0;
  // The main screen's shift pane shown; false when it has none or could not.
  virtual bool selectShiftPane() = 0;
  // The screen that asked is still shown.
  virtual bool screenShown() = 0;
};

// The in-count prompt while it is open: its resume attempt and its inline
// error.
class ShiftInCountPromptModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the payment gate")
  Q_PROPERTY(QString message READ message CONSTANT)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString inlineError READ inlineError NOTIFY changed)

 public:
  ShiftInCountPromptModel(ShiftGatePorts& ports, QString message, QObject* parent = nullptr);
  QString message() const { return message_; }
  bool busy() const { return busy_; }
  QString inlineError() const { return inlineError_; }

  // The primary button: ignored while an attempt runs.
  Q_INVOKABLE void resume();
  QCoro::Task<void> resumeNow();

 signals:
  void changed();
  // Back in sale: the dialog closes with "resumed".
  void resumed();

 private:
  static QCoro::Task<void> run(QPointer<ShiftInCountPromptModel> self);
  ShiftGatePorts& ports_;
  QString message_;
  bool busy_ = false;
  QString inlineError_;
};

class ShiftPaymentGate : public std::enable_shared_from_this<ShiftPaymentGate> {
 public:
  explicit ShiftPaymentGate(std::shared_ptr<ShiftGatePorts> ports) : held_(std::move(ports)), ports_(*held_) {}

  // True when payment may go on: an open shift, or the till offline while
  // it has never heard its shift state.
  QCoro::Task<bool> ensureShiftForPayment();
  // True when a shift was opened from the prompt.
  QCoro::Task<bool> showPayNeedsShiftPrompt();
  // True when the till can take payment again.
  QCoro::Task<bool> showShiftInCountPrompt(std::optional<QString> message);
  // The console pushed, waited for; then whether a shift is active.
  QCoro::Task<bool> openShiftFlow();
  // Once per run: the stale-shift dialog when the shift is stale.
  QCoro::Task<void> maybeWarnStaleShift();

 private:
  using Self = std::shared_ptr<ShiftPaymentGate>;
  static QCoro::Task<bool> runEnsure(Self self);
  static QCoro::Task<bool> runPayNeedsShift(Self self);
  static QCoro::Task<bool> runInCount(Self self, std::optional<QString> message);
  static QCoro::Task<bool> runOpenShiftFlow(Self self);
  static QCoro::Task<void> runStale(Self self);

  std::shared_ptr<ShiftGatePorts> held_;
  ShiftGatePorts& ports_;
  bool staleWarned_ = false;
};

}  // namespace vel
