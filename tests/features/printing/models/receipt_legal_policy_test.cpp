// The country rules over the receipt template.
#include "features/printing/models/receipt_legal_policy.h"

#include <gtest/gtest.h>

namespace vel {

namespace {

std::optional<QString> legalText(const char* s) { return s ? std::optional<QString>(QString::fromUtf8(s)) : std::nullopt; }

TEST(ReceiptLegalPolicy, CountriesAndVatNumbers)
{
  EXPECT_TRUE(ReceiptLegalPolicy::isSaudi(QString(" sa ")));
  EXPECT_FALSE(ReceiptLegalPolicy::isSaudi(QString("SAU")));
  EXPECT_FALSE(ReceiptLegalPolicy::isSaudi(std::nullopt));
  EXPECT_TRUE(ReceiptLegalPolicy::isEgypt(QString("eg")));
  const struct {
    const char* vat;
    bool present;
  } cases[] = {{"0", false}, {"NULL", false}, {"  ", false}, {nullptr, false}, {" 0 ", false},
               {"310000000000003", true}, {"abc", true}, {"00", true}};
  for (const auto& c : cases) EXPECT_EQ(ReceiptLegalPolicy::hasVatNumber(legalText(c.vat)), c.present) << (c.vat ? c.vat : "none");
}

TEST(ReceiptLegalPolicy, ApplyAndLockedKeys)
{
  ReceiptSettings base;
  base.showTaxNumber = false;
  base.showTaxBreakdown = false;
  base.invoiceTitleAr = "عنوان";
  base.invoiceTitleEn = "Title";
  base.qrMode = ReceiptQrMode::landing;

  const ReceiptSettings saudiNoVat = ReceiptLegalPolicy::apply(base, QString("SA"), QString("0"));
  EXPECT_TRUE(saudiNoVat.showTaxNumber);
  EXPECT_FALSE(saudiNoVat.showTaxBreakdown);
  EXPECT_EQ(saudiNoVat.invoiceTitleAr, "فاتورة");
  EXPECT_EQ(saudiNoVat.invoiceTitleEn, "Invoice");
  EXPECT_EQ(saudiNoVat.qrMode, ReceiptQrMode::landing);
  EXPECT_TRUE(saudiNoVat.legalLocked);

  const ReceiptSettings saudi = ReceiptLegalPolicy::apply(base, QString(" sa"), QString("310000000000003"));
  EXPECT_TRUE(saudi.showTaxNumber && saudi.showTaxBreakdown && saudi.legalLocked);
  EXPECT_EQ(saudi.invoiceTitleAr, "فاتورة ضريبية مبسطة");
  EXPECT_EQ(saudi.invoiceTitleEn, "Simplified Tax Invoice");
  EXPECT_EQ(saudi.qrMode, ReceiptQrMode::zatca);
  EXPECT_EQ(saudi.ownerQrMode, ReceiptQrMode::landing);
  EXPECT_EQ(ReceiptLegalPolicy::apply(saudi, QString("SA"), QString("310000000000003")), saudi);

  ReceiptSettings already = base;
  already.qrMode = ReceiptQrMode::zatca;
  already.ownerQrMode = ReceiptQrMode::review;
  EXPECT_EQ(ReceiptLegalPolicy::apply(already, QString("SA"), QString("1")).ownerQrMode, ReceiptQrMode::review);
  already.ownerQrMode.reset();
  EXPECT_FALSE(ReceiptLegalPolicy::apply(already, QString("SA"), QString("1")).ownerQrMode);

  const ReceiptSettings egypt = ReceiptLegalPolicy::apply(base, QString("EG"), QString("123"));
  EXPECT_TRUE(egypt.showTaxNumber && egypt.showTaxBreakdown && egypt.legalLocked);
  EXPECT_EQ(egypt.invoiceTitleAr, "فاتورة ضريبية");
  EXPECT_EQ(egypt.invoiceTitleEn, "Tax Invoice");
  EXPECT_EQ(egypt.qrMode, ReceiptQrMode::landing);

  EXPECT_EQ(ReceiptLegalPolicy::apply(base, QString("EG"), QString("null")), base);
  EXPECT_EQ(ReceiptLegalPolicy::apply(base, QString("AE"), QString("123")), base);

  const struct {
    const char* country;
    const char* vat;
    QSet<QString> keys;
  } locks[] = {
      {"SA", nullptr, {"show_tax_number", "invoice_title"}},
      {"SA", "1", {"show_tax_number", "invoice_title", "show_tax_breakdown", "qr_mode"}},
      {"EG", "1", {"show_tax_number", "show_tax_breakdown", "invoice_title"}},
      {"EG", "", {}},
      {"KW", "1", {}},
  };
  for (const auto& l : locks)
    EXPECT_EQ(ReceiptLegalPolicy::lockedKeys(legalText(l.country), legalText(l.vat)), l.keys) << l.country;

  EXPECT_EQ(ReceiptLegalPolicy::effectiveQrMode(ReceiptQrMode::none, QString("SA"), QString("1")), ReceiptQrMode::zatca);
  EXPECT_EQ(ReceiptLegalPolicy::effectiveQrMode(ReceiptQrMode::none, QString("SA"), QString("0")), ReceiptQrMode::none);
  EXPECT_EQ(ReceiptLegalPolicy::effectiveQrMode(ReceiptQrMode::order, QString("EG"), QString("1")), ReceiptQrMode::order);
}

}  // namespace

}  // namespace vel
