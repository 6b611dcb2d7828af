#pragma once
// What one label run is made of: the label stock, which parts a sticker
// shows, the variant or pack a sticker stands for, the sticker itself with
// its copies, and the list of single stickers a run sends. Plain values;
// the page builder, the TSPL stream and the print service all read them, so
// the derived values below are the one place their rules live.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/barcode/barcode_bars.h"
#include "core/catalog/product_model.h"
#include "core/money/decimal.h"
#include "features/printing/models/printer_profile.h"
#include "features/printing/services/print_pdf_options.h"

namespace vel {

class CacheHelper;

enum class LabelTemplate { gap40x30, gap50x30, roll58, roll80 };

struct LabelTemplateX {
  // The template of that name; anything else is gap40x30.
  static LabelTemplate fromKey(const std::optional<QString>& key);
  static QString key(LabelTemplate t);
  // The paper is the printer's dot row at 8 dots a millimetre: 48 or 72 mm.
  static double paperWidthMm(PrinterPaperSize paper);
  static double widthMm(LabelTemplate t, PrinterPaperSize paper);
  static double heightMm(LabelTemplate t);
  static bool isGap(LabelTemplate t) { return t == LabelTemplate::gap40x30 || t == LabelTemplate::gap50x30; }
  // How label pages go through the receipt printer's raster path: rolls are
  // trimmed, fed and cut after the last page; die-cut stock is never cut.
  static PrintPdfOptions printOptions(LabelTemplate t, PrinterPaperSize paper, bool last = true);
};

enum class LabelQrSource { barcode, sku };

// Which parts a sticker shows.
struct LabelContent {
  bool nameAr = true;
  bool nameEn = false;
  bool price = true;
  bool barcode = true;
  bool qr = false;
  bool storeName = false;
  LabelQrSource qrSource = LabelQrSource::barcode;

  // Tolerant: a switch that is on by default stays on unless it is exactly
  // false, one that is off stays off unless it is exactly true.
  static LabelContent fromJson(const nlohmann::ordered_json& j);
  nlohmann::ordered_json toJson() const;
  bool operator==(const LabelContent&) const = default;
};

enum class LabelChoiceKind { unit, variant };

// A variant or a sell-unit pack of a product, printable instead of the
// product itself.
struct LabelChoice {
  LabelChoiceKind kind = LabelChoiceKind::variant;
  QString id;
  QString nameAr;
  QString nameEn;
  std::optional<Decimal> price;
  std::optional<QString> barcode;
  std::optional<QString> sku;  // variants only
  std::optional<int> stock;    // never negative
  std::optional<Decimal> factor;  // base units in one pack (units only)

  // "variant:17", "unit:3": two stickers are one design only when equal.
  QString key() const;
  // The name in the asked language (the other when empty); a pack of more
  // than one base unit adds " ×" and its factor ("Box ×12", "Tray ×2.5").
  QString pickerLabel(bool arabic) const;

  // Variants first (the active ones that are not the default), then the
  // active sell units, each in list order.
  static std::vector<LabelChoice> listFromJson(const nlohmann::ordered_json& product, std::optional<int> baseStock);
  static std::vector<LabelChoice> listFrom(std::optional<int> baseStock, const std::vector<ProductSellUnit>& sellUnits,
                                           const nlohmann::ordered_json& variants);
  bool operator==(const LabelChoice&) const = default;
};

// The stock a product's JSON reports for its labels: the branch's servings
// left, else the availability's, else "stock_quantity"; never negative.
std::optional<int> labelStockFromJson(const nlohmann::ordered_json& product);

// One sticker design with its copies.
struct LabelItem {
  QString productId;
  QString baseNameAr;
  QString baseNameEn;
  std::optional<Decimal> basePrice;
  std::optional<QString> sku;
  std::optional<int> stock;
  std::optional<QString> barcode;
  int copies = 1;
  std::vector<LabelChoice> choices;
  std::optional<LabelChoice> choice;

  // The chosen choice's barcode, else the item's; trimmed.
  QString code() const;
  bool hasBarcode() const { return !code().isEmpty(); }
  // The base names, with the chosen choice's name after " · ".
  QString nameAr() const;
  QString nameEn() const;
  // A variant without a price of its own costs what the product costs; a
  // pack without one has none.
  std::optional<Decimal> effectivePrice() const;
  // The chosen choice's SKU, else the item's; trimmed.
  QString skuText() const;
  // What the QR holds: the SKU when asked for and known, or when there is
  // no code; else the code.
  QString qrData(LabelQrSource source) const;

  // A copy (copies replaced when given); a negative stock becomes 0.
  LabelItem frozen(std::optional<int> copies = std::nullopt) const;
  bool operator==(const LabelItem&) const = default;
};

// One single-copy entry per sticker, in order: each item's copies clamped to
// 0..500, and never more than 500 entries in all (one run's limit).
std::vector<LabelItem> flattenLabels(const std::vector<LabelItem>& items);
inline constexpr int kMaxLabelsPerRun = 500;

// EAN-13 for exactly 13 digits with a valid check digit, else Code 128.
BarcodeSymbology symbologyFor(const QString& code);

// The label sheet's saved choices: the stock and what prints.
struct LabelPrintPrefs {
  static inline const QString kKey = QStringLiteral("label_print_prefs_v1");

  LabelTemplate labelTemplate = LabelTemplate::gap40x30;
  LabelContent content;

  // The saved value; an unreadable one keeps the defaults (and whatever was
  // read before the fault).
  static LabelPrintPrefs read(const CacheHelper& prefs);
  static LabelPrintPrefs fromText(const std::optional<QString>& text);
  QString toText() const;
  void write(CacheHelper& prefs) const;
  bool operator==(const LabelPrintPrefs&) const = default;
};

}  // namespace vel
