#pragma once
// The thirty labels a receipt page prints, in one of the fixed Arabic,
// English or bilingual sets, or translated for the user-interface language.
#include <QtCore/QString>

namespace vel {

struct ReceiptStrings {
  QString invoiceTitle, orderNo, date, orderType, cashier, table, badger, customer, phone, deliveryAddress, pickupCode,
      item, quantity, price, total, subtotal, discount, serviceCharge, vat, totalDue, payment, paid, change, note, items,
      vatNo, crNo, reprint, offlineOrder, thanks;

  static ReceiptStrings arabic();
  static ReceiptStrings english();
  static ReceiptStrings bilingual();
  bool operator==(const ReceiptStrings&) const = default;
};

}  // namespace vel
