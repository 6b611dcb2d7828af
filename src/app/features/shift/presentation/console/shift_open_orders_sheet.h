#pragma once
// The sheet the console shows when the back end refuses a close because
// unpaid orders are still open on the shift: the orders with their status,
// time and total, the unpaid total, and the choice between settling them
// first and carrying them to the next shift. It only answers the choice.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "core/state/list_model.h"
#include "features/shift/presentation/cubit/shift_state.h"
#include "features/shift/presentation/shift_ports.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

struct ShiftOpenOrderRow {
  QString key;
  QString title;      // "Order #12", or "Order" without a number
  QString detail;     // the status label, and " · HH:mm" with a creation time
  QString totalText;
  QString spoken;     // "#12 Preparing"
  bool operator==(const ShiftOpenOrderRow&) const = default;
};

// The status label of an open order (Awaiting approval, Sent to kitchen,
// Preparing, Ready, Served, or Open for any other status).
QString shiftOpenOrderStatusLabel(const QString& status);

class ShiftOpenOrdersSheetModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("made by the flow that opens the sheet")
  Q_PROPERTY(QString message READ message CONSTANT)
  Q_PROPERTY(QString totalText READ totalText CONSTANT)
  Q_PROPERTY(QObject* orders READ orders CONSTANT)

 public:
  ShiftOpenOrdersSheetModel(const ShiftOpenOrdersBlock& block, const QString& currencyCode, bool arabic,
                            QObject* parent = nullptr);
  QString message() const { return message_; }
  QString totalText() const { return totalText_; }
  ListModel<ShiftOpenOrderRow>* orders() { return &rows_; }

  // The sheet's answer ("settle", "carry", or none).
  static std::optional<ShiftOpenOrdersChoice> choiceOf(const std::optional<QVariant>& answer);

 private:
  QString message_;
  QString totalText_;
  ListModel<ShiftOpenOrderRow> rows_;
};

// Shows the sheet through `ports` and gives the choice, none when it was
// closed without one.
QCoro::Task<std::optional<ShiftOpenOrdersChoice>> showShiftOpenOrdersSheet(CashMovementPorts& ports,
                                                                         ShiftOpenOrdersBlock block,
                                                                         QString currencyCode, bool arabic);

}  // namespace vel
