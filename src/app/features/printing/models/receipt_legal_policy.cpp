/*
 * Decides from the store's country and VAT number which template fields are forced, which QR mode
 * applies and which settings are locked. The two inputs are normalised first, then three methods
 * branch on the same cases, so a change to one country's rule has to be made in each of them. No
 * state is kept between calls.
 */
#include "features/printing/models/receipt_legal_policy.h"

namespace vel {

namespace {
// A missing country becomes an empty key, which matches neither "SA" nor "EG"; " sa " becomes
// "SA".
QString countryKey(const std::optional<QString>& country) { return country ? country->trimmed().toUpper() : QString(); }
}  // namespace

bool ReceiptLegalPolicy::isSaudi(const std::optional<QString>& country) { return countryKey(country) == u"SA"; }

bool ReceiptLegalPolicy::isEgypt(const std::optional<QString>& country) { return countryKey(country) == u"EG"; }

bool ReceiptLegalPolicy::hasVatNumber(const std::optional<QString>& vatNumber) {
  if (!vatNumber) return false;
  const QString v = vatNumber->trimmed();
  // Placeholder texts count as no number: " 0 " and "NULL" give false, while "00" gives true.
  return !v.isEmpty() && v != u"0" && v.compare(u"null", Qt::CaseInsensitive) != 0;
}

ReceiptSettings ReceiptLegalPolicy::apply(const ReceiptSettings& settings, const std::optional<QString>& country,
                                          const std::optional<QString>& vatNumber) {
  const bool vat = hasVatNumber(vatNumber);
  ReceiptSettings::Changes c;
  // Without a VAT number the breakdown and the QR mode stay as the store set them.
  if (isSaudi(country) && !vat) {
    c.showTaxNumber = true;
    c.invoiceTitleAr = QStringLiteral("فاتورة");
    c.invoiceTitleEn = QStringLiteral("Invoice");
    c.legalLocked = true;
  } else if (isSaudi(country)) {
    c.showTaxNumber = true;
    c.showTaxBreakdown = true;
    c.invoiceTitleAr = QStringLiteral("فاتورة ضريبية مبسطة");
    c.invoiceTitleEn = QStringLiteral("Simplified Tax Invoice");
    // With qrMode review, a first pass stores review as the owner's mode and sets zatca; a second
    // pass sees zatca and keeps review.
    c.qrMode = ReceiptQrMode::zatca;
    // The owner's own choice survives, so a link mode still prints beside
    // the e-invoice code; applying twice keeps it.
    c.ownerQrMode = settings.qrMode == ReceiptQrMode::zatca ? settings.ownerQrMode : settings.qrMode;
    c.legalLocked = true;
  } else if (isEgypt(country) && vat) {
    c.showTaxNumber = true;
    c.showTaxBreakdown = true;
    c.invoiceTitleAr = QStringLiteral("فاتورة ضريبية");
    c.invoiceTitleEn = QStringLiteral("Tax Invoice");
    c.legalLocked = true;
  } else {
    return settings;
  }
  return settings.copyWith(c);
}

ReceiptQrMode ReceiptLegalPolicy::effectiveQrMode(ReceiptQrMode mode, const std::optional<QString>& country,
                                                  const std::optional<QString>& vatNumber) {
  // Unlike apply, this needs no settings object and leaves the owner's choice unrecorded.
  return isSaudi(country) && hasVatNumber(vatNumber) ? ReceiptQrMode::zatca : mode;
}

// Mirrors the branches of apply; "invoice_title" stands for both the Arabic and the English title.
QSet<QString> ReceiptLegalPolicy::lockedKeys(const std::optional<QString>& country,
                                             const std::optional<QString>& vatNumber) {
  const bool vat = hasVatNumber(vatNumber);
  if (isSaudi(country) && !vat) return {QStringLiteral("show_tax_number"), QStringLiteral("invoice_title")};
  if (isSaudi(country))
    return {QStringLiteral("show_tax_number"), QStringLiteral("invoice_title"), QStringLiteral("show_tax_breakdown"),
            QStringLiteral("qr_mode")};
  if (isEgypt(country) && vat)
    return {QStringLiteral("show_tax_number"), QStringLiteral("show_tax_breakdown"), QStringLiteral("invoice_title")};
  return {};
}

}  // namespace vel
