// The label job model: template sizes, content switches read tolerantly,
// choices and stock from a product's JSON, the derived names, price and QR
// text, flattening to single stickers, the symbology rule and the saved
// preferences.
#include <gtest/gtest.h>

#include "features/labels/label_job.h"
#include "memory_prefs.h"

namespace vel {
namespace {

using LabelJobJson = nlohmann::ordered_json;

TEST(LabelTemplateTest, KeysSizesAndReceiptPrintOptions)
{
  EXPECT_EQ(LabelTemplateX::fromKey(QStringLiteral("roll80")), LabelTemplate::roll80);
  // An empty key, a missing one and an unknown one all fall back to the 40x30 template, so a
  // damaged setting still gives a printable label.
  for (const std::optional<QString>& k : {std::optional<QString>(QString()), std::optional<QString>(),
                                         std::optional<QString>(QStringLiteral("a4"))})
    EXPECT_EQ(LabelTemplateX::fromKey(k), LabelTemplate::gap40x30);
  struct Size {
    LabelTemplate t;
    PrinterPaperSize paper;
    double w, h;
  };
  // The paper matters for roll80: its width is 72 mm on mm80 but drops to 48 on mm58, while the
  // height stays 46. The 40x30 label keeps its 40 mm even on the wider paper.
  for (const Size& s : {Size{LabelTemplate::gap50x30, PrinterPaperSize::mm58, 48, 30},
                        Size{LabelTemplate::roll80, PrinterPaperSize::mm80, 72, 46},
                        Size{LabelTemplate::roll80, PrinterPaperSize::mm58, 48, 46},
                        Size{LabelTemplate::gap40x30, PrinterPaperSize::mm80, 40, 30}}) {
    EXPECT_EQ(LabelTemplateX::widthMm(s.t, s.paper), s.w) << LabelTemplateX::key(s.t).toStdString();
    EXPECT_EQ(LabelTemplateX::heightMm(s.t), s.h);
    EXPECT_EQ(LabelTemplateX::fromKey(LabelTemplateX::key(s.t)), s.t);
  }
  const PrintPdfOptions rollLast = LabelTemplateX::printOptions(LabelTemplate::roll58, PrinterPaperSize::mm58);
  EXPECT_TRUE(rollLast.cut);
  EXPECT_TRUE(rollLast.trim);
  EXPECT_EQ(rollLast.feedLines, 3);
  EXPECT_EQ(rollLast.pageGapLines, 1);
  // The last argument says whether the job ends here. Left out, the roll is fed 3 lines and cut;
  // with false it does neither, so a job sent in parts stays in one strip.
  const PrintPdfOptions rollMid = LabelTemplateX::printOptions(LabelTemplate::roll58, PrinterPaperSize::mm58, false);
  EXPECT_FALSE(rollMid.cut);
  EXPECT_EQ(rollMid.feedLines, 0);
  const PrintPdfOptions gap = LabelTemplateX::printOptions(LabelTemplate::gap40x30, PrinterPaperSize::mm80);
  EXPECT_FALSE(gap.cut) << "die-cut stock is never cut";
  EXPECT_FALSE(gap.trim);
  EXPECT_EQ(gap.pageGapLines, 0);
  EXPECT_EQ(gap.paperSize, PrinterPaperSize::mm80);
}

TEST(LabelContentTest, ReadsTolerantlyAndRoundTrips)
{
  const LabelContent empty = LabelContent::fromJson(LabelJobJson::object());
  EXPECT_TRUE(empty.nameAr && empty.price && empty.barcode);
  EXPECT_FALSE(empty.nameEn || empty.qr || empty.storeName);
  EXPECT_EQ(empty.qrSource, LabelQrSource::barcode);
  // Only the exact booleans switch; the text "false" or 1 changes nothing.
  const LabelContent odd = LabelContent::fromJson(
      {{"nameAr", "false"}, {"nameEn", 1}, {"price", false}, {"qr", true}, {"qrSource", "SKU"}});
  EXPECT_TRUE(odd.nameAr);
  EXPECT_FALSE(odd.nameEn);
  EXPECT_FALSE(odd.price);
  EXPECT_TRUE(odd.qr);
  // The source key is matched exactly, so "SKU" in capitals is unknown and the default barcode
  // stays.
  EXPECT_EQ(odd.qrSource, LabelQrSource::barcode);
  // Each value is the opposite of its default. A key lost in writing or reading would come back as
  // the default and break the equality below.
  LabelContent all{false, true, false, false, true, true, LabelQrSource::sku};
  EXPECT_EQ(LabelContent::fromJson(all.toJson()), all);
  // The text is compared as a whole, so the key names and their order are fixed too, not just the
  // values.
  EXPECT_EQ(all.toJson().dump(),
            R"({"nameAr":false,"nameEn":true,"price":false,"barcode":false,"qr":true,"storeName":true,"qrSource":"sku"})");
}

TEST(LabelChoiceTest, VariantsThenPacksFromProductJson)
{
  // Of the variants, 1, 9 and 10 remain. Dropped are 2 (inactive), 3 (the default), 4 (is_active
  // is null, so active: 0 decides), the one with an empty id and the entry that is no object. Of
  // the packs, 4 is inactive, while 5 stays in spite of its factor of 0.
  const LabelJobJson product = LabelJobJson::parse(R"({
    "variants": [
      {"id": 1, "size": "L", "color": " Red ", "price": "12.5", "stock": -3, "barcode": " 111 ", "sku": "S-1"},
      {"id": 2, "is_active": "inactive", "size": "M"},
      {"id": 3, "is_default": 1, "size": "S"},
      {"id": 4, "is_active": null, "active": 0},
      {"id": 9, "size": "null", "sku": "null", "stock": "7.9"},
      {"id": 10, "sku": "SKU-10", "price": null},
      {"id": "", "size": "XL"},
      "not a map"
    ],
    "sell_units": [
      {"id": "3", "name_ar": " علبة ", "name_en": "Box", "factor": 6, "price": 60, "barcode": "null"},
      {"id": "4", "name_en": "Tray", "factor": 2.5, "price": 20, "is_active": false},
      {"id": "5", "name_en": "Crate", "factor": 0, "price": 90}
    ]})");
  const std::vector<LabelChoice> c = LabelChoice::listFromJson(product, 20);
  ASSERT_EQ(c.size(), 5u);
  // The kind is part of the key, because variants and packs are numbered separately and both may
  // use the same id.
  EXPECT_EQ(c[0].key(), QStringLiteral("variant:1"));
  EXPECT_EQ(c[0].nameAr, QStringLiteral("L / Red"));
  EXPECT_EQ(c[0].price, Decimal::parse("12.5"));
  EXPECT_EQ(c[0].stock, 0) << "a negative stock is raised to 0";
  EXPECT_EQ(c[0].barcode, QStringLiteral("111"));
  EXPECT_EQ(c[1].nameEn, QStringLiteral("#9")) << "no size, colour or SKU: the id";
  // The text "7.9" is read as a number and cut to whole pieces, not rounded up to 8.
  EXPECT_EQ(c[1].stock, 7);
  EXPECT_EQ(c[2].nameAr, QStringLiteral("SKU-10"));
  EXPECT_EQ(c[2].price, std::nullopt);
  EXPECT_EQ(c[3].key(), QStringLiteral("unit:3"));
  EXPECT_EQ(c[3].nameAr, QStringLiteral("علبة"));
  EXPECT_EQ(c[3].stock, 3) << "20 base units make 3 packs of 6";
  EXPECT_EQ(c[3].barcode, std::nullopt);
  EXPECT_EQ(c[3].pickerLabel(false), QStringLiteral("Box ×6"));
  EXPECT_EQ(c[4].nameAr, QStringLiteral("Crate")) << "no Arabic name: the English one";
  ProductSellUnit zero;
  zero.id = QStringLiteral("z");
  zero.factor = Decimal(0);
  EXPECT_EQ(LabelChoice::listFrom(20, {zero}, LabelJobJson::array()).at(0).stock, std::nullopt)
      << "a factor of 0 gives no stock";
  // Without a base stock there is nothing to divide by 6, so the pack's stock is unknown and not
  // 0.
  EXPECT_EQ(LabelChoice::listFromJson(product, std::nullopt).at(3).stock, std::nullopt);

  LabelChoice tray;
  tray.kind = LabelChoiceKind::unit;
  tray.nameEn = QStringLiteral("Tray");
  tray.factor = Decimal::parse("2.5");
  // The Arabic label is asked for, but this pack has just an English name, so that one is used. A
  // factor of 1 adds no suffix, as the last check shows.
  EXPECT_EQ(tray.pickerLabel(true), QStringLiteral("Tray ×2.5"));
  tray.factor = Decimal(1);
  EXPECT_EQ(tray.pickerLabel(true), QStringLiteral("Tray"));
}

TEST(LabelChoiceTest, StockFigureFromTheFirstSourcePresent)
{
  // Branch availability comes first: 4.7 becomes 4 and the 99 is ignored. Servings may be text, so
  // "11" gives 11 and "-2" is raised to 0. An availability that is a list is skipped and 5.5
  // becomes 5. A stock_quantity given as text is not accepted and leaves the stock unknown.
  const std::pair<const char*, std::optional<int>> cases[] = {
      {R"({"branch_availability": {"servings_left": 4.7}, "stock_quantity": 99})", 4},
      {R"({"branch_availability": {"servings_left": "-2"}})", 0},
      {R"({"availability": {"servings_left": "11"}})", 11},
      {R"({"availability": [], "stock_quantity": 5.5})", 5},
      {R"({"stock_quantity": "5"})", std::nullopt},
      {R"({})", std::nullopt},
  };
  for (const auto& [json, stock] : cases) EXPECT_EQ(labelStockFromJson(LabelJobJson::parse(json)), stock) << json;
}

LabelItem labelJobItem()
{
  LabelItem item;
  item.productId = QStringLiteral("p1");
  item.baseNameAr = QStringLiteral("قهوة");
  item.baseNameEn = QStringLiteral("Coffee");
  item.basePrice = Decimal::parse("15");
  // The spaces are deliberate: code() must trim them, or the symbology check would not see
  // thirteen digits.
  item.barcode = QStringLiteral(" 4006381333931 ");
  item.sku = QStringLiteral("A-1");
  return item;
}

TEST(LabelItemTest, DerivedNamesPriceCodeAndQr)
{
  LabelItem item = labelJobItem();
  EXPECT_EQ(item.code(), QStringLiteral("4006381333931"));
  EXPECT_EQ(item.qrData(LabelQrSource::barcode), QStringLiteral("4006381333931"));
  EXPECT_EQ(item.qrData(LabelQrSource::sku), QStringLiteral("A-1"));

  LabelChoice variant;
  variant.kind = LabelChoiceKind::variant;
  variant.id = QStringLiteral("7");
  variant.nameAr = QStringLiteral("كبير");
  variant.nameEn = QStringLiteral("Large");
  // From here the code comes from the choice alone. The base barcode and the base SKU "A-1" are
  // not used as a fallback, since they would make the sticker scan as the plain product.
  item.choice = variant;
  EXPECT_EQ(item.nameAr(), QStringLiteral("قهوة · كبير"));
  EXPECT_EQ(item.nameEn(), QStringLiteral("Coffee · Large"));
  EXPECT_EQ(item.effectivePrice(), Decimal::parse("15")) << "a variant without a price costs the product's";
  EXPECT_EQ(item.code(), QString()) << "the choice's barcode, none here";
  EXPECT_EQ(item.qrData(LabelQrSource::barcode), QString()) << "no code and no variant SKU";

  LabelChoice pack;
  pack.kind = LabelChoiceKind::unit;
  pack.id = QStringLiteral("3");
  pack.nameEn = QStringLiteral("Box");
  // A pack is priced unlike a variant: falling back to the base price of 15 would sell a whole box
  // for the price of one piece.
  item.choice = pack;
  item.baseNameEn.clear();
  EXPECT_EQ(item.effectivePrice(), std::nullopt) << "a pack without a price has none";
  EXPECT_EQ(item.nameAr(), QStringLiteral("قهوة · Box"));
  EXPECT_EQ(item.nameEn(), QString()) << "an empty English base name stays empty";

  LabelItem bare;
  EXPECT_EQ(bare.qrData(LabelQrSource::sku), QString());
  bare.sku = QStringLiteral("A-1");
  // With no choice and no barcode, the QR text falls back to the product's SKU even though the
  // barcode was asked for.
  EXPECT_EQ(bare.qrData(LabelQrSource::barcode), QStringLiteral("A-1"));
}

TEST(LabelItemTest, FlattensToAtMostFiveHundredSingleStickers)
{
  LabelItem a = labelJobItem();
  a.copies = 300;
  a.stock = -5;
  LabelItem b = a;
  b.productId = QStringLiteral("p2");
  LabelItem c = a;
  c.productId = QStringLiteral("p3");
  c.copies = 5;
  LabelItem none = a;
  none.copies = -4;
  // The -4 copies count as none. The first product takes 300 of the 500 places, the second gets
  // the remaining 200 of its 300, and the third gets nothing. The order of the input thus decides
  // who is cut off.
  const std::vector<LabelItem> flat = flattenLabels({none, a, b, c});
  ASSERT_EQ(flat.size(), 500u);
  EXPECT_EQ(std::count_if(flat.begin(), flat.end(), [](const LabelItem& i) { return i.productId == "p1"; }), 300);
  EXPECT_EQ(std::count_if(flat.begin(), flat.end(), [](const LabelItem& i) { return i.productId == "p2"; }), 200);
  // Each sticker stands for itself, so its copies become 1. Leaving 300 there would multiply the
  // print again.
  EXPECT_EQ(flat.front().copies, 1);
  EXPECT_EQ(flat.front().stock, 0);
  EXPECT_TRUE(flattenLabels({none}).empty());
}

TEST(LabelItemTest, SymbologyNeedsThirteenDigitsWithTheirCheckDigit)
{
  // The first twelve digits, weighted 1 and 3 in turn, add up to 20 + 3 × 23 = 89. The check digit
  // fills this up to 90, which is the 1 at the end.
  EXPECT_EQ(symbologyFor(QStringLiteral("4006381333931")), BarcodeSymbology::ean13);
  // In turn: a wrong check digit, twelve digits, a letter at the end, fourteen digits and an empty
  // text. Each falls back to Code 128, which is not bound to thirteen digits.
  for (const char* code : {"4006381333932", "400638133393", "400638133393X", "40063813339310", ""})
    EXPECT_EQ(symbologyFor(QString::fromLatin1(code)), BarcodeSymbology::code128) << code;
}

TEST(LabelPrintPrefsTest, SavedChoicesRoundTripAndBadValuesKeepDefaults)
{
  vtest::MemoryPrefs prefs;
  prefs.initInMemory();
  EXPECT_EQ(LabelPrintPrefs::read(prefs), LabelPrintPrefs{});
  LabelPrintPrefs p;
  p.labelTemplate = LabelTemplate::roll58;
  p.content.qr = true;
  p.write(prefs);
  EXPECT_EQ(LabelPrintPrefs::read(prefs), p);
  EXPECT_EQ(LabelPrintPrefs::fromText(QStringLiteral("not json")), LabelPrintPrefs{});
  EXPECT_EQ(LabelPrintPrefs::fromText(QStringLiteral("[1]")), LabelPrintPrefs{});
  // The fields are read one by one. The 7 is no object, so the content keeps its defaults, while
  // the valid template beside it is still taken.
  const LabelPrintPrefs partial = LabelPrintPrefs::fromText(QStringLiteral(R"({"template":"gap50x30","content":7})"));
  EXPECT_EQ(partial.labelTemplate, LabelTemplate::gap50x30);
  EXPECT_EQ(partial.content, LabelContent{});
}

}  // namespace
}  // namespace vel
