#pragma once
// The open-shift-first sheet of the first-run gates: the opening cash typed
// on its keypad or the keyboard, and the shift opened with one idempotency
// key per sheet, so a retry from the same sheet cannot open two shifts.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include "features/shift/domain/shift_guard.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

// The amount after one key ("0"-"9", "." or "<" for delete); the same text
// when the key changes nothing.
QString openingCashAfterKey(const QString& amount, const QString& key);

class OpenShiftFirstModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QString amount READ amount NOTIFY changed)
  Q_PROPERTY(QString shownAmount READ shownAmount NOTIFY changed)
  Q_PROPERTY(bool busy READ busy NOTIFY changed)
  Q_PROPERTY(QString error READ error NOTIFY changed)
  Q_PROPERTY(QString idempotencyKey READ idempotencyKey CONSTANT)
  // The till's shift guard (the view gives ShiftGuard): the shift is opened
  // through its client and kept in it. Without one the opening fails as
  // with no connection.
  Q_PROPERTY(vel::ShiftGuard* shift READ shift WRITE setShift NOTIFY shiftChanged)

 public:
  explicit OpenShiftFirstModel(QObject* parent = nullptr);

  QString amount() const { return amount_; }
  QString shownAmount() const { return amount_.isEmpty() ? QStringLiteral("0") : amount_; }
  bool busy() const { return busy_; }
  QString error() const { return error_; }
  QString idempotencyKey() const { return key_; }
  ShiftGuard* shift() const { return shift_; }
  void setShift(ShiftGuard* shift);

  Q_INVOKABLE void press(const QString& key);
  // A hardware key-down: a digit or "." presses that key, Backspace deletes,
  // Enter opens. True when handled.
  Q_INVOKABLE bool handleKey(const QString& text, int key);
  Q_INVOKABLE void open();
  // The sheet went: a late answer changes nothing.
  Q_INVOKABLE void detach() { attached_ = false; }

 signals:
  void changed();
  // The shift is open: the sheet closes with yes.
  void opened(int carriedOrders);
  void shiftChanged();

 private:
  static QCoro::Task<void> runOpen(QPointer<OpenShiftFirstModel> self, Decimal cash);
  void fail(const QString& text);
  QPointer<ShiftGuard> shift_;
  QString amount_, error_, key_;
  bool busy_ = false;
  bool attached_ = true;
};

}  // namespace vel
