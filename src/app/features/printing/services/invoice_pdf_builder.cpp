#include "features/printing/services/invoice_pdf_builder.h"

#include <QCoroTask>

#include <cstring>
#include <optional>
#include <span>

#include "core/i18n/app_i18n.h"
#include "core/i18n/text_tables.h"
#include "features/printing/services/receipt_pdf_renderer.h"

namespace vel {

namespace {

// The receipt's labels in Arabic and English. The screens use some of the
// same keys with their own wording ("Phone", "Discount", "Subtotal (Before
// Tax)"...), and the merged text tables keep whichever registered first, so
// the paper reads these tables itself; the keys the screens hold are not
// registered from here.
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

constexpr TextEntry kScreenKeyLabelsEn[] = {
    {"Customer Name", "Customer Name"},
    {"Phone", "Phone"},
    {"Delivery address", "Delivery address"},
    {"Subtotal (Before Tax)", "Subtotal (Before Tax)"},
    {"Discount", "Discount"},
    {"Note", "Note"},
};
constexpr TextEntry kScreenKeyLabelsAr[] = {
    {"Customer Name", "اسم العميل"},
    {"Phone", "الهاتف"},
    {"Delivery address", "عنوان التوصيل"},
    {"Subtotal (Before Tax)", "الإجمالي الفرعي (قبل الضريبة)"},
    {"Discount", "الخصم"},
    {"Note", "ملاحظة"},
};

std::optional<QString> invoiceLabelIn(std::span<const TextEntry> table, const char* key) {
  for (const TextEntry& e : table)
    if (std::strcmp(e.key, key) == 0) return QString::fromUtf8(e.text);
  return std::nullopt;
}

}  // namespace

ReceiptStrings InvoicePdfBuilder::strings() {
  const QString language = currentUiLanguage();
  const bool arabic = language == u"ar";
  const bool english = language == u"en";
  // Other languages have the keys in their own tables.
  const auto t = [arabic, english](const char* key) {
    if (arabic || english) {
      const auto own = arabic ? invoiceLabelIn(kInvoiceLabelsAr, key) : invoiceLabelIn(kInvoiceLabelsEn, key);
      if (own) return *own;
      const auto shared = arabic ? invoiceLabelIn(kScreenKeyLabelsAr, key) : invoiceLabelIn(kScreenKeyLabelsEn, key);
      if (shared) return *shared;
    }
    return translate(QString::fromUtf8(key));
  };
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
