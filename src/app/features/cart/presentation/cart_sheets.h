#pragma once
// The one entry through which the cart's views ask for a sheet or dialog:
// each invokable only names the sheet (and the line it is for) in
// sheetRequested; the sheets host placed over the pages opens it.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vel {

class CartSheets : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  static CartSheets& instance();
  static CartSheets* create(QQmlEngine*, QJSEngine*);

  Q_INVOKABLE void openLineEditor(int index) { emit sheetRequested(QStringLiteral("lineEditor"), index); }
  Q_INVOKABLE void openOrderNote() { emit sheetRequested(QStringLiteral("orderNote"), -1); }
  Q_INVOKABLE void openLineNote(int index) { emit sheetRequested(QStringLiteral("lineNote"), index); }
  Q_INVOKABLE void openAttachCustomer() { emit sheetRequested(QStringLiteral("attachCustomer"), -1); }
  Q_INVOKABLE void openDeliveryAddress() { emit sheetRequested(QStringLiteral("deliveryAddress"), -1); }
  Q_INVOKABLE void openCoupon() { emit sheetRequested(QStringLiteral("coupon"), -1); }
  Q_INVOKABLE void openVoucher() { emit sheetRequested(QStringLiteral("voucher"), -1); }
  Q_INVOKABLE void openManualDiscount() { emit sheetRequested(QStringLiteral("manualDiscount"), -1); }
  Q_INVOKABLE void openLinePrice(int index) { emit sheetRequested(QStringLiteral("linePrice"), index); }

 signals:
  // `index`: the cart line the sheet is for; -1 for the cart's own sheets.
  void sheetRequested(const QString& name, int index);

 private:
  CartSheets() = default;
};

}  // namespace vel
