#include "features/printing/services/invoice_pdf_builder.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/i18n/text_tables.h"
#include "features/printing/services/receipt_pdf_renderer.h"

namespace vel {

namespace {

// Keys other tables already hold ("Customer Name", "Phone", "Delivery
// address", "Subtotal (Before Tax)", "Discount", "Note") keep their texts.
constexpr TextEntry kInvoiceLabelsEn[] = {
    {"Simplified Tax Invoice", "Simplified Tax Invoice"},
    {"Order Number", "Order Number"},
    {"Date", "Date"},
    {"Order Type", "Order Type"},
    {"Cashier", "Cashier"},
    {"Table", "Table"},
    {"Badger", "Pager"},
    {"Store pickup code", "Store pickup code"},
    {"Item", "Item"},
    {"Quantity", "Quantity"},
    {"Unit Price", "Unit Price"},
    {"Total", "Total"},
    {"Service Charge", "Service Charge"},
    {"VAT", "VAT"},
    {"Grand Total", "Grand Total"},
    {"Method", "Method"},
    {"Paid", "Paid"},
    {"Change", "Change"},
    {"Items", "Items"},
    {"Tax No", "Tax No"},
    {"CR No", "CR No"},
    {"REPRINT", "REPRINT"},
    {"OFFLINE ORDER", "OFFLINE ORDER"},
    {"Thanks for buying!", "Thanks for buying!"},
};
constexpr TextEntry kInvoiceLabelsAr[] = {
    {"Simplified Tax Invoice", "فاتورة ضريبية مبسطة"},
    {"Order Number", "رقم الطلب"},
    {"Date", "التاريخ"},
    {"Order Type", "نوع الطلب"},
    {"Cashier", "الكاشير"},
    {"Table", "الترابيزة"},
    {"Badger", "جهاز النداء"},
    {"Store pickup code", "رمز الاستلام من المتجر"},
    {"Item", "الصنف"},
    {"Quantity", "الكمية"},
    {"Unit Price", "سعر الوحدة"},
    {"Total", "الاجمالي"},
    {"Service Charge", "رسوم الخدمة"},
    {"VAT", "ضريبة القيمة المضافة"},
    {"Grand Total", "الإجمالي الكلي"},
    {"Method", "طريقة"},
    {"Paid", "مدفوع"},
    {"Change", "الباقي"},
    {"Items", "العناصر"},
    {"Tax No", "الرقم الضريبي"},
    {"CR No", "السجل التجاري"},
    {"REPRINT", "إعادة طباعة"},
    {"OFFLINE ORDER", "طلب غير متزامن"},
    {"Thanks for buying!", "شكرا لتسوقكم!"},
};
const TextTableRegistrar kInvoiceLabelsEnRegistrar("en", kInvoiceLabelsEn);
const TextTableRegistrar kInvoiceLabelsArRegistrar("ar", kInvoiceLabelsAr);

}  // namespace

ReceiptStrings InvoicePdfBuilder::strings() {
  const auto t = [](const char* key) { return translate(QString::fromUtf8(key)); };
  return {t("Simplified Tax Invoice"), t("Order Number"), t("Date"), t("Order Type"), t("Cashier"), t("Table"),
          t("Badger"), t("Customer Name"), t("Phone"), t("Delivery address"), t("Store pickup code"), t("Item"),
          t("Quantity"), t("Unit Price"), t("Total"), t("Subtotal (Before Tax)"), t("Discount"), t("Service Charge"),
          t("VAT"), t("Grand Total"), t("Method"), t("Paid"), t("Change"), t("Note"), t("Items"), t("Tax No"),
          t("CR No"), t("REPRINT"), t("OFFLINE ORDER"), t("Thanks for buying!")};
}

QCoro::Task<QByteArray> InvoicePdfBuilder::buildFromReceipt(bool callerArabic, ReceiptData data,
                                                            ReceiptSettings settings, double paperWidthMm) {
  co_return co_await ReceiptPdfRenderer::build(std::move(data), callerArabic, std::move(settings), strings(),
                                               paperWidthMm);
}

}  // namespace vel
