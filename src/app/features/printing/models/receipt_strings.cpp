/*
 * Builds the fixed label sets for receipts as plain values, with no state kept between calls. The
 * two single-language sets are filled by position, in the order the struct declares its fields.
 * The bilingual set calls both of them and joins them field by field by name, so a wording changed
 * in either language carries over to it.
 */
#include "features/printing/models/receipt_strings.h"

namespace vel {

ReceiptStrings ReceiptStrings::arabic() {
  // The initialisers match the fields by position alone: the first goes to invoiceTitle, the
  // second to orderNo, the last to thanks. All the fields are QString, so two swapped entries
  // still compile and simply print under the wrong heading. A field added to the struct needs its
  // text at the same place here and in english().
  return {QStringLiteral("فاتورة ضريبية مبسطة"), QStringLiteral("رقم الطلب"), QStringLiteral("التاريخ"), QStringLiteral("نوع الطلب"), QStringLiteral("الكاشير"),
          QStringLiteral("الطاولة"), QStringLiteral("رقم النداء"), QStringLiteral("العميل"), QStringLiteral("الجوال"), QStringLiteral("عنوان التوصيل"),
          QStringLiteral("رمز الاستلام"), QStringLiteral("الصنف"), QStringLiteral("الكمية"), QStringLiteral("السعر"), QStringLiteral("الإجمالي"),
          QStringLiteral("المجموع قبل الضريبة"), QStringLiteral("الخصم"), QStringLiteral("رسوم الخدمة"), QStringLiteral("ضريبة القيمة المضافة"),
          QStringLiteral("الإجمالي المستحق"), QStringLiteral("طريقة الدفع"), QStringLiteral("المدفوع"), QStringLiteral("الباقي"), QStringLiteral("ملاحظة"),
          QStringLiteral("عدد الأصناف"), QStringLiteral("الرقم الضريبي"), QStringLiteral("السجل التجاري"), QStringLiteral("إعادة طباعة"),
          QStringLiteral("طلب غير متزامن"), QStringLiteral("شكرا لزيارتكم")};
}

ReceiptStrings ReceiptStrings::english() {
  return {QStringLiteral("Simplified Tax Invoice"), QStringLiteral("Order No"), QStringLiteral("Date"), QStringLiteral("Order Type"), QStringLiteral("Cashier"), QStringLiteral("Table"),
          QStringLiteral("Badger"), QStringLiteral("Customer"), QStringLiteral("Phone"), QStringLiteral("Delivery Address"), QStringLiteral("Pickup Code"), QStringLiteral("Item"),
          QStringLiteral("Qty"), QStringLiteral("Price"), QStringLiteral("Total"), QStringLiteral("Subtotal"), QStringLiteral("Discount"), QStringLiteral("Service Charge"), QStringLiteral("VAT"),
          QStringLiteral("Total Due"), QStringLiteral("Payment"), QStringLiteral("Paid"), QStringLiteral("Change"), QStringLiteral("Note"), QStringLiteral("Items"), QStringLiteral("VAT No"),
          QStringLiteral("CR No"), QStringLiteral("REPRINT"), QStringLiteral("OFFLINE ORDER"), QStringLiteral("Thank you for your visit")};
}

ReceiptStrings ReceiptStrings::bilingual() {
  const ReceiptStrings a = arabic();
  const ReceiptStrings e = english();
  // Arabic comes first, then the separator, then English: for the order type the result ends in "
  // / Order Type".
  const auto both = [](const QString& x, const QString& y) { return x + QStringLiteral(" / ") + y; };
  // Starts with thirty empty strings, so a field that gets no assignment below would print as an
  // empty label.
  ReceiptStrings b;
  b.invoiceTitle = a.invoiceTitle;
  b.orderNo = both(a.orderNo, e.orderNo);
  b.date = both(a.date, e.date);
  b.orderType = both(a.orderType, e.orderType);
  b.cashier = both(a.cashier, e.cashier);
  b.table = both(a.table, e.table);
  b.badger = both(a.badger, e.badger);
  b.customer = both(a.customer, e.customer);
  b.phone = both(a.phone, e.phone);
  b.deliveryAddress = both(a.deliveryAddress, e.deliveryAddress);
  b.pickupCode = both(a.pickupCode, e.pickupCode);
  // The four item headings stay in Arabic only, as do the invoice title and the closing thanks;
  // the other twenty-four fields carry both languages.
  b.item = a.item;
  b.quantity = a.quantity;
  b.price = a.price;
  b.total = a.total;
  b.subtotal = both(a.subtotal, e.subtotal);
  b.discount = both(a.discount, e.discount);
  b.serviceCharge = both(a.serviceCharge, e.serviceCharge);
  b.vat = both(a.vat, e.vat);
  b.totalDue = both(a.totalDue, e.totalDue);
  b.payment = both(a.payment, e.payment);
  b.paid = both(a.paid, e.paid);
  b.change = both(a.change, e.change);
  b.note = both(a.note, e.note);
  b.items = both(a.items, e.items);
  b.vatNo = both(a.vatNo, e.vatNo);
  b.crNo = both(a.crNo, e.crNo);
  b.reprint = both(a.reprint, e.reprint);
  b.offlineOrder = both(a.offlineOrder, e.offlineOrder);
  b.thanks = a.thanks;
  return b;
}

}  // namespace vel
