#pragma once
// The till's accept order sheet: show() puts a sheet up for the view
// (AcceptOrderSheetHostView shows AcceptOrderSheetView over it) and waits
// until it closes. One sheet at a time. The composition root makes the
// till's one host.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtQml/qqmlregistration.h>

#include "features/orders/presentation/accept/accept_order_sheet.h"

namespace vel {

class AcceptOrderSheetHost : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("the till has one, made by its composition root")
  Q_PROPERTY(QObject* current READ current NOTIFY currentChanged)

 public:
  // The parts outlive the host.
  explicit AcceptOrderSheetHost(AcceptOrderParts parts, QObject* parent = nullptr) : QObject(parent), parts_(parts) {}

  // True when the order was accepted or rejected; false at once while
  // another sheet is open.
  QCoro::Task<bool> show(Orders order);
  AcceptOrderSheet* sheet() const { return current_; }
  QObject* current() const { return current_; }

 signals:
  void currentChanged();

 private:
  AcceptOrderParts parts_;
  QPointer<AcceptOrderSheet> current_;
};

}  // namespace vel
