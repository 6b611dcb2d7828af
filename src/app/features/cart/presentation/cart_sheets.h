#pragma once
// The one door from the cart's views to the sheets and dialogs that edit the
// cart (line editor, notes, customer, delivery, coupon, voucher, discount,
// line price) and to parking. The views ask here; the QML that opens each
// sheet listens to sheetRequested, so no view knows another's file. The
// composition root makes the till's one (QML: CartSheets) and hands it to
// the parking it wires.
#include <QtCore/QObject>
#include <QtCore/QString>

namespace vel {

class CartSheets : public QObject {
  Q_OBJECT

 public:
  explicit CartSheets(QObject* parent = nullptr) : QObject(parent) {}

  // `index`: the cart line the sheet is for; -1 for the cart's own sheets.
  Q_INVOKABLE void openLineEditor(int index) { emit sheetRequested(QStringLiteral("lineEditor"), index); }
  Q_INVOKABLE void openOrderNote() { emit sheetRequested(QStringLiteral("orderNote"), -1); }
  Q_INVOKABLE void openLineNote(int index) { emit sheetRequested(QStringLiteral("lineNote"), index); }
  Q_INVOKABLE void openAttachCustomer() { emit sheetRequested(QStringLiteral("attachCustomer"), -1); }
  Q_INVOKABLE void openDeliveryAddress() { emit sheetRequested(QStringLiteral("deliveryAddress"), -1); }
  Q_INVOKABLE void openCoupon() { emit sheetRequested(QStringLiteral("coupon"), -1); }
  Q_INVOKABLE void openVoucher() { emit sheetRequested(QStringLiteral("voucher"), -1); }
  Q_INVOKABLE void openManualDiscount() { emit sheetRequested(QStringLiteral("manualDiscount"), -1); }
  Q_INVOKABLE void openLinePrice(int index) { emit sheetRequested(QStringLiteral("linePrice"), index); }
  Q_INVOKABLE void openCoursePicker(int index) { emit sheetRequested(QStringLiteral("coursePicker"), index); }
  Q_INVOKABLE void openTablePicker() { emit sheetRequested(QStringLiteral("tablePicker"), -1); }
  Q_INVOKABLE void parkCart() { emit sheetRequested(QStringLiteral("park"), -1); }
  // The host tells when the sheet it opened has closed, so a flow that
  // opened one can go on.
  Q_INVOKABLE void sheetClosed(const QString& name) { emit closed(name); }

 signals:
  void sheetRequested(const QString& name, int index);
  void closed(const QString& name);
};

}  // namespace vel
