#pragma once
// The store's receipt template: which blocks a receipt shows, its header and
// footer texts, its invoice title, its QR code, copies, font scale, paper and
// the automatic-print switches. One JSON form serves as the back end's wire
// format and as the cached preference document; reading it never fails
// (every key has a default, counts are clamped), and what the till writes
// reads back to the same value.
#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "features/printing/models/printer_profile.h"

namespace vel {

// The wire value is the name.
enum class ReceiptQrMode { none, landing, order, zatca, review, custom };

struct ReceiptQrModeX {
  // "none", "order", "zatca", "review", "custom" exactly; anything else
  // (null, "landing", other or differently cased texts) is landing.
  static ReceiptQrMode fromWire(const nlohmann::ordered_json& value);
  static QString wire(ReceiptQrMode mode);
};

struct ReceiptSocialHandle {
  QString type;    // "instagram", "tiktok", "facebook", "whatsapp" or "x"
  QString handle;  // trimmed

  // "Instagram", "TikTok", "Facebook", "WhatsApp", "X"; else the type.
  QString label() const;
  // The handle with "@" in front, except for WhatsApp numbers and handles
  // that already start with it.
  QString display() const;
  bool operator==(const ReceiptSocialHandle&) const = default;
};

struct ReceiptFooter {
  // The thank-you texts are ReceiptSettings::footerNoteAr / footerNoteEn.
  bool thanksOn = true;
  // Only on when at least one handle was kept.
  bool socialOn = false;
  std::vector<ReceiptSocialHandle> social;  // at most 2
  bool wifiOn = false;
  QString wifiSsid;
  QString wifiPassword;
  bool promoOn = false;
  QString promoAr;
  QString promoEn;
  bool policyOn = false;
  QString policyAr;
  QString policyEn;
  bool operator==(const ReceiptFooter&) const = default;
};

struct ReceiptSettings {
  static constexpr int kSchema = 2;
  static constexpr int kMaxSocialHandles = 2;
  static constexpr int kMaxQrUrlLength = 200;

  bool showLogo = true;
  bool showStoreName = true;
  bool showBranchName = true;
  bool showAddress = true;
  bool showPhone = true;
  bool showTaxNumber = true;
  bool showCashierName = true;
  bool showCustomer = true;
  bool showOrderType = true;
  bool showItemUnitPrice = true;
  bool showTaxBreakdown = true;
  bool showPaymentBlock = true;
  bool showItemNotes = true;
  bool showItemOptions = true;
  QString headerNoteAr;
  QString headerNoteEn;
  QString footerNoteAr = QStringLiteral("شكرا لزيارتكم");
  QString footerNoteEn = QStringLiteral("Thank you for your visit");
  QString invoiceTitleAr = QStringLiteral("فاتورة ضريبية مبسطة");
  QString invoiceTitleEn = QStringLiteral("Simplified Tax Invoice");
  ReceiptQrMode qrMode = ReceiptQrMode::landing;
  // The owner's own choice, kept when the country rules force the e-invoice QR.
  std::optional<ReceiptQrMode> ownerQrMode;
  QString qrUrl;
  QString qrCaptionAr;
  QString qrCaptionEn;
  QString preset = QStringLiteral("classic");  // "classic", "simple", "detailed"
  QString language = QStringLiteral("store");  // "store", "ar", "en", "both"
  QString logoSize = QStringLiteral("m");      // "s", "m"
  bool showCrNumber = true;
  bool showTable = true;
  ReceiptFooter footer;
  int copies = 1;           // 1..5
  int fontScalePct = 100;   // 85..130
  PrinterPaperSize paperSize = PrinterPaperSize::mm80;
  // None: print when this device has a printer configured.
  std::optional<bool> autoPrintOnOrderCreate;
  bool autoPrintIncomingOrders = false;
  bool invertColors = false;
  std::optional<QDateTime> updatedAt;
  bool brandingPrinted = true;
  // Set by the country rules when they changed the template; never written.
  bool legalLocked = false;

  static ReceiptSettings fromJson(const nlohmann::ordered_json& j);
  // Keys in the document's order, with "schema" 2.
  nlohmann::ordered_json toJson() const;
  QString encode() const;
  // The default value for a blank text, broken JSON or anything but an object.
  static ReceiptSettings decode(const QString& text);

  struct Changes {
    std::optional<bool> autoPrintIncomingOrders;
    std::optional<bool> autoPrintOnOrderCreate;
    std::optional<bool> brandingPrinted;
    std::optional<int> copies;
    std::optional<bool> invertColors;
    std::optional<QString> invoiceTitleAr;
    std::optional<QString> invoiceTitleEn;
    std::optional<bool> legalLocked;
    std::optional<ReceiptQrMode> ownerQrMode;
    std::optional<PrinterPaperSize> paperSize;
    std::optional<ReceiptQrMode> qrMode;
    std::optional<bool> showTaxBreakdown;
    std::optional<bool> showTaxNumber;
  };
  // A field not given keeps its value (so a copy never clears the optional ones).
  ReceiptSettings copyWith(const Changes& c) const;

  // The store's own https link for the link modes, when it is one.
  std::optional<QString> storeQrUrl() const;
  static bool isLinkMode(ReceiptQrMode mode);
  // The text in the receipt's language, else the other one (trimmed; may be empty).
  QString qrCaption(bool arabic) const;
  QString invoiceTitle(bool arabic) const;
  QString footerNote(bool arabic) const;
  double fontScale() const;
  // The printed lines of a bilingual text slot (header note, promotion,
  // return policy): the receipt language's text, then the other one when
  // both are asked for and it differs.
  static QStringList slotLines(const QString& arabic, const QString& english, bool both, bool arabicReceipt);

  bool operator==(const ReceiptSettings&) const = default;
};

}  // namespace vel
