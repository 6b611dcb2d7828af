/*
 * Gives the receipt renderer its labels. buildFromReceipt() passes the receipt on with the result
 * of strings(), which picks one row of kInvoiceLabelTables by the current UI language and looks up
 * each label by its key. A row holds two tables: one that is also registered with the
 * application's texts, and one with six keys that stay private to this code. A key found in
 * neither, or a language without a row, goes to translate(). The tables are constants, so the
 * calls share no changing state and need no order.
 */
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

// The receipt's labels in each UI language. The screens use some of the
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
// The same 24 keys as the English table. Lookup is by key, so the order of entries is free, but
// the spelling is not: a key that differs by one letter is missed here, and that one label then
// comes from translate().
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
// These two objects are built during static initialisation. The arrays they take are constexpr, so
// they are already complete by then. strings() does not depend on the registration for a language
// that has a row in kInvoiceLabelTables, as it reads the arrays directly.
const TextTableRegistrar kInvoiceLabelsEnRegistrar("en", kInvoiceLabelsEn);
const TextTableRegistrar kInvoiceLabelsArRegistrar("ar", kInvoiceLabelsAr);
// Keys are identifiers, not always the wording to print: "Badger" is "Pager" in English and
// "Localizador" here. Changing a label means editing the second string and leaving the first
// alone.
constexpr TextEntry kInvoiceLabelsEs[] = {
    {"Simplified Tax Invoice", "Factura simplificada"},
    {"Order Number", "Número de pedido"},
    {"Date", "Fecha"},
    {"Order Type", "Tipo de pedido"},
    {"Cashier", "Cajero"},
    {"Table", "Mesa"},
    {"Badger", "Localizador"},
    {"Store pickup code", "Código de recogida en tienda"},
    {"Item", "Artículo"},
    {"Quantity", "Cantidad"},
    {"Unit Price", "Precio unitario"},
    {"Total", "Total"},
    {"Service Charge", "Cargo por servicio"},
    {"VAT", "IVA"},
    {"Grand Total", "Total general"},
    {"Method", "Forma de pago"},
    {"Paid", "Pagado"},
    {"Change", "Cambio"},
    {"Items", "Artículos"},
    {"Tax No", "N.º fiscal"},
    {"CR No", "N.º reg. mercantil"},
    {"REPRINT", "REIMPRESIÓN"},
    {"OFFLINE ORDER", "PEDIDO SIN CONEXIÓN"},
    {"Thanks for buying!", "¡Gracias por tu compra!"},
};
// Some labels equal their key, such as "Date", "Table" and "Total". They still need their entries:
// without one, strings() would go on to translate() and could print another wording of that key.
constexpr TextEntry kInvoiceLabelsFr[] = {
    {"Simplified Tax Invoice", "Facture simplifiée"},
    {"Order Number", "Numéro de commande"},
    {"Date", "Date"},
    {"Order Type", "Type de commande"},
    {"Cashier", "Caissier"},
    {"Table", "Table"},
    {"Badger", "Bipeur"},
    {"Store pickup code", "Code de retrait en magasin"},
    {"Item", "Article"},
    {"Quantity", "Quantité"},
    {"Unit Price", "Prix unitaire"},
    {"Total", "Total"},
    {"Service Charge", "Frais de service"},
    {"VAT", "TVA"},
    {"Grand Total", "Total général"},
    {"Method", "Mode de paiement"},
    {"Paid", "Payé"},
    {"Change", "Monnaie"},
    {"Items", "Articles"},
    {"Tax No", "N° fiscal"},
    {"CR No", "N° RC"},
    {"REPRINT", "RÉIMPRESSION"},
    {"OFFLINE ORDER", "COMMANDE HORS LIGNE"},
    {"Thanks for buying!", "Merci pour votre achat !"},
};
// The literals are UTF-8 bytes, which invoiceLabelIn() decodes with fromUtf8. Reading them as
// Latin-1 would turn each of these characters into several wrong ones.
constexpr TextEntry kInvoiceLabelsZh[] = {
    {"Simplified Tax Invoice", "简化税务发票"},
    {"Order Number", "订单号"},
    {"Date", "日期"},
    {"Order Type", "订单类型"},
    {"Cashier", "收银员"},
    {"Table", "桌台"},
    {"Badger", "呼叫器"},
    {"Store pickup code", "到店取货码"},
    {"Item", "商品"},
    {"Quantity", "数量"},
    {"Unit Price", "单价"},
    {"Total", "合计"},
    {"Service Charge", "服务费"},
    {"VAT", "增值税"},
    {"Grand Total", "总计"},
    {"Method", "付款方式"},
    {"Paid", "已付"},
    {"Change", "找零"},
    {"Items", "件数"},
    {"Tax No", "税号"},
    {"CR No", "商业登记号"},
    {"REPRINT", "重印"},
    {"OFFLINE ORDER", "离线订单"},
    {"Thanks for buying!", "感谢惠顾！"},
};
// "Artikel" is both singular and plural in German, so "Items" reads "Anzahl Artikel"; the bare
// plural could not be told apart from the "Item" label.
constexpr TextEntry kInvoiceLabelsDe[] = {
    {"Simplified Tax Invoice", "Vereinfachte Steuerrechnung"},
    {"Order Number", "Bestellnummer"},
    {"Date", "Datum"},
    {"Order Type", "Bestellart"},
    {"Cashier", "Kassierer"},
    {"Table", "Tisch"},
    {"Badger", "Pager"},
    {"Store pickup code", "Abholcode im Geschäft"},
    {"Item", "Artikel"},
    {"Quantity", "Menge"},
    {"Unit Price", "Einzelpreis"},
    {"Total", "Gesamt"},
    {"Service Charge", "Servicegebühr"},
    {"VAT", "MwSt."},
    {"Grand Total", "Gesamtsumme"},
    {"Method", "Zahlungsart"},
    {"Paid", "Bezahlt"},
    {"Change", "Rückgeld"},
    {"Items", "Anzahl Artikel"},
    {"Tax No", "Steuernr."},
    {"CR No", "HR-Nr."},
    {"REPRINT", "NACHDRUCK"},
    {"OFFLINE ORDER", "OFFLINE-BESTELLUNG"},
    {"Thanks for buying!", "Vielen Dank für Ihren Einkauf!"},
};
// Each registrar names its language by the same code as the row in kInvoiceLabelTables. A new
// language needs both: the registrar for lookups through the merged tables, and the row for the
// receipt.
const TextTableRegistrar kInvoiceLabelsEsRegistrar("es", kInvoiceLabelsEs);
const TextTableRegistrar kInvoiceLabelsFrRegistrar("fr", kInvoiceLabelsFr);
const TextTableRegistrar kInvoiceLabelsZhRegistrar("zh", kInvoiceLabelsZh);
const TextTableRegistrar kInvoiceLabelsDeRegistrar("de", kInvoiceLabelsDe);

// The six receipt keys that get no registrar, here or in the other languages. They are reached
// only through kInvoiceLabelTables, so a change to them alters the paper and leaves the screens as
// they are. None of them occurs in the first table, so which table is searched first does not
// matter.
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
constexpr TextEntry kScreenKeyLabelsEs[] = {
    {"Customer Name", "Nombre del cliente"},
    {"Phone", "Teléfono"},
    {"Delivery address", "Dirección de entrega"},
    {"Subtotal (Before Tax)", "Subtotal (sin impuestos)"},
    {"Discount", "Descuento"},
    {"Note", "Nota"},
};
constexpr TextEntry kScreenKeyLabelsFr[] = {
    {"Customer Name", "Nom du client"},
    {"Phone", "Téléphone"},
    {"Delivery address", "Adresse de livraison"},
    {"Subtotal (Before Tax)", "Sous-total (hors taxes)"},
    {"Discount", "Remise"},
    {"Note", "Note"},
};
constexpr TextEntry kScreenKeyLabelsZh[] = {
    {"Customer Name", "顾客姓名"},
    {"Phone", "电话"},
    {"Delivery address", "配送地址"},
    {"Subtotal (Before Tax)", "小计（税前）"},
    {"Discount", "折扣"},
    {"Note", "备注"},
};
constexpr TextEntry kScreenKeyLabelsDe[] = {
    {"Customer Name", "Kundenname"},
    {"Phone", "Telefon"},
    {"Delivery address", "Lieferadresse"},
    {"Subtotal (Before Tax)", "Zwischensumme (vor Steuer)"},
    {"Discount", "Rabatt"},
    {"Note", "Notiz"},
};

// One language's pair of tables. The spans own nothing; they point at the constexpr arrays above,
// which live as long as the program.
struct InvoiceLabelTables {
  const char* language;
  std::span<const TextEntry> own;
  std::span<const TextEntry> screenKeys;
};
// The languages whose receipt labels bypass the merged tables. The code must equal what
// currentUiLanguage() returns, character for character, or the row is never chosen.
constexpr InvoiceLabelTables kInvoiceLabelTables[] = {
    {"ar", kInvoiceLabelsAr, kScreenKeyLabelsAr}, {"en", kInvoiceLabelsEn, kScreenKeyLabelsEn},
    {"es", kInvoiceLabelsEs, kScreenKeyLabelsEs}, {"fr", kInvoiceLabelsFr, kScreenKeyLabelsFr},
    {"zh", kInvoiceLabelsZh, kScreenKeyLabelsZh}, {"de", kInvoiceLabelsDe, kScreenKeyLabelsDe},
};

// Compares the characters with strcmp, as == on two const char* would compare addresses. The whole
// key must match, case included, so "Item" does not find "Items". An empty result means the key is
// absent, which lets the caller try the next table.
std::optional<QString> invoiceLabelIn(std::span<const TextEntry> table, const char* key) {
  for (const TextEntry& e : table)
    if (std::strcmp(e.key, key) == 0) return QString::fromUtf8(e.text);
  return std::nullopt;
}

}  // namespace

ReceiptStrings InvoicePdfBuilder::strings() {
  const QString language = currentUiLanguage();
  // Stays null when the language has no row. Otherwise it points into the static array, so the
  // lambda below can hold a copy of the pointer.
  const InvoiceLabelTables* tables = nullptr;
  for (const InvoiceLabelTables& l : kInvoiceLabelTables)
    if (language == QLatin1String(l.language)) tables = &l;
  // Any other language has the keys in its own tables.
  const auto t = [tables](const char* key) {
    // With the UI in Spanish, "Phone" is missing from the first table and found in the second as
    // "Teléfono", so translate() is never asked and a screen's wording of "Phone" cannot reach the
    // paper.
    if (tables) {
      if (const auto own = invoiceLabelIn(tables->own, key)) return *own;
      if (const auto shared = invoiceLabelIn(tables->screenKeys, key)) return *shared;
    }
    return translate(QString::fromUtf8(key));
  };
  // Filled by position: the 30 labels must stand in the order in which ReceiptStrings takes them.
  // They are all QStrings, so two swapped entries would still compile and print under each other's
  // heading.
  return {t("Simplified Tax Invoice"), t("Order Number"), t("Date"), t("Order Type"), t("Cashier"), t("Table"),
          t("Badger"), t("Customer Name"), t("Phone"), t("Delivery address"), t("Store pickup code"), t("Item"),
          t("Quantity"), t("Unit Price"), t("Total"), t("Subtotal (Before Tax)"), t("Discount"), t("Service Charge"),
          t("VAT"), t("Grand Total"), t("Method"), t("Paid"), t("Change"), t("Note"), t("Items"), t("Tax No"),
          t("CR No"), t("REPRINT"), t("OFFLINE ORDER"), t("Thanks for buying!")};
}

// The receipt and settings are taken by value, so they live in the coroutine's frame and can be
// moved on to the renderer without depending on the caller's objects. The renderer takes the data
// first and callerArabic second, the reverse of this signature.
QCoro::Task<QByteArray> InvoicePdfBuilder::buildFromReceipt(bool callerArabic, ReceiptData data,
                                                            ReceiptSettings settings, double paperWidthMm) {
  co_return co_await ReceiptPdfRenderer::build(std::move(data), callerArabic, std::move(settings), strings(),
                                               paperWidthMm);
}

}  // namespace vel
