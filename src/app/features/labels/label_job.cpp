/*
 * Turns loosely typed product JSON into printable label choices, works out what each sticker says,
 * and expands the copies into a flat list for one run. Small readers at the top accept numbers,
 * texts, nulls and missing fields without throwing, and the choice lists are built on them. A
 * chosen variant or pack then overrides the product's own code, SKU, name and price through the
 * item's methods. The template and content settings make a round trip through one JSON text in the
 * preferences.
 */
#include "features/labels/label_job.h"

#include <QtCore/QList>

#include <algorithm>
#include <cmath>

#include "core/helpers/cache_helper.h"

namespace vel {

namespace {

using LabelJson = nlohmann::ordered_json;

// The text form of a JSON value: a text as it stands, a number as written,
// null as "null"; absent (or a list or map) gives "".
QString labelJsonText(const LabelJson& j, const char* key)
{
  if (!j.is_object()) return {};
  const auto it = j.find(key);
  if (it == j.end()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_null()) return QStringLiteral("null");
  if (it->is_number() || it->is_boolean()) return QString::fromStdString(it->dump());
  return {};
}

// Trimmed text; empty or "null" counts as absent.
std::optional<QString> labelJsonPresent(const LabelJson& j, const char* key)
{
  const QString t = labelJsonText(j, key).trimmed();
  if (t.isEmpty() || t == QLatin1String("null")) return std::nullopt;
  return t;
}

// The same rule for a text that is already optional; pack barcodes pass through it so that a blank
// one counts as none.
std::optional<QString> labelPresent(const std::optional<QString>& v)
{
  if (!v) return std::nullopt;
  const QString t = v->trimmed();
  if (t.isEmpty() || t == QLatin1String("null")) return std::nullopt;
  return t;
}

// A number, or a text that reads as one, rounded down.
std::optional<qint64> labelFloorOf(const LabelJson& v)
{
  double d = 0;
  if (v.is_number()) {
    d = v.get<double>();
  } else if (v.is_string()) {
    bool ok = false;
    d = QString::fromStdString(v.get<std::string>()).trimmed().toDouble(&ok);
    if (!ok) return std::nullopt;
  } else {
    return std::nullopt;
  }
  if (!std::isfinite(d)) return std::nullopt;
  const double f = std::floor(d);
  // The limits are applied before the cast because converting a double outside the target's range
  // is undefined. Two billion also fits an int, so labelStockOf can narrow the result without
  // overflow.
  if (f > 2e9) return qint64(2'000'000'000);
  if (f < -2e9) return qint64(-2'000'000'000);
  return qint64(f);
}

// Rounds down and then lifts negatives to zero: 2.7 gives 2, and -0.5 becomes -1 and then 0. A
// value that is no number stays empty, which keeps unknown stock apart from sold out.
std::optional<int> labelStockOf(const LabelJson& v)
{
  const std::optional<qint64> n = labelFloorOf(v);
  if (!n) return std::nullopt;
  return int(std::max<qint64>(*n, 0));
}

// The text comparison is exact and case-sensitive. A value of any other type, such as a list, does
// not switch the variant off.
bool labelIsOff(const LabelJson& v)
{
  if (v.is_boolean()) return !v.get<bool>();
  if (v.is_number()) return v.get<double>() == 0;
  if (v.is_string()) {
    const std::string s = v.get<std::string>();
    return s == "0" || s == "inactive";
  }
  return false;
}

bool labelIsDefault(const LabelJson& v)
{
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return v.get<double>() == 1;
  return false;
}

// Gives nothing for a variant that should not be offered. The caller must pass an object, as
// listFrom checks.
std::optional<LabelChoice> labelVariantChoice(const LabelJson& v)
{
  // The first of these fields that is present and not null decides alone. With is_active null,
  // active true and status "inactive", the variant is kept, because the loop stops at active.
  for (const char* key : {"is_active", "active", "status"}) {
    const auto it = v.find(key);
    if (it == v.end() || it->is_null()) continue;
    if (labelIsOff(*it)) return std::nullopt;
    break;
  }
  if (const auto it = v.find("is_default"); it != v.end() && labelIsDefault(*it)) return std::nullopt;
  // A numeric id 17 becomes "17". A null id reads as the text "null", so it is refused here along
  // with a missing one; key() would otherwise give such variants the same key.
  const QString id = labelJsonText(v, "id");
  if (id.isEmpty() || id == QLatin1String("null")) return std::nullopt;

  QStringList parts;
  for (const char* key : {"size", "color"})
    if (const std::optional<QString> p = labelJsonPresent(v, key)) parts << *p;
  const std::optional<QString> sku = labelJsonPresent(v, "sku");
  // Size "L" and color "Red" give "L / Red", and one of them alone stands without the slash. With
  // neither, the SKU is the name, and failing that the id, as "#17". Both languages get this same
  // text.
  const QString name = !parts.isEmpty() ? parts.join(QStringLiteral(" / ")) : sku ? *sku : QStringLiteral("#") + id;

  LabelChoice c;
  c.kind = LabelChoiceKind::variant;
  c.id = id;
  c.nameAr = name;
  c.nameEn = name;
  if (const auto it = v.find("stock"); it != v.end()) c.stock = labelStockOf(*it);
  if (const auto it = v.find("price"); it != v.end() && (it->is_number() || it->is_string()))
    c.price = coerceDecimal(*it);
  c.barcode = labelJsonPresent(v, "barcode");
  c.sku = sku;
  return c;
}

// A whole factor loses its decimals, so 12.00 reads "12", while 2.5 keeps its fraction.
QString labelFactorText(const Decimal& f)
{
  return f.isWhole() ? f.toFixed(0) : f.toString();
}

}  // namespace

// ------------------------------------------------------------- the template

LabelTemplate LabelTemplateX::fromKey(const std::optional<QString>& key)
{
  const QString k = key.value_or(QString());
  if (k == QLatin1String("gap50x30")) return LabelTemplate::gap50x30;
  if (k == QLatin1String("roll58")) return LabelTemplate::roll58;
  if (k == QLatin1String("roll80")) return LabelTemplate::roll80;
  return LabelTemplate::gap40x30;
}

// These names are what the preferences store and what fromKey matches. Changing one here alone
// would make a saved choice fall back to gap40x30.
QString LabelTemplateX::key(LabelTemplate t)
{
  switch (t) {
    case LabelTemplate::gap40x30: return QStringLiteral("gap40x30");
    case LabelTemplate::gap50x30: return QStringLiteral("gap50x30");
    case LabelTemplate::roll58: return QStringLiteral("roll58");
    case LabelTemplate::roll80: return QStringLiteral("roll80");
  }
  return QStringLiteral("gap40x30");
}

double LabelTemplateX::paperWidthMm(PrinterPaperSize paper) { return PrinterPaperSizeX::dotsWidth(paper) / 8.0; }

// The sticker is never wider than the printable row. On 48 mm paper gap50x30 shrinks to 48, while
// on 72 mm paper it keeps its 50; roll80 takes the full row on either.
double LabelTemplateX::widthMm(LabelTemplate t, PrinterPaperSize paper)
{
  const double paperMm = paperWidthMm(paper);
  switch (t) {
    case LabelTemplate::gap40x30: return std::min(40.0, paperMm);
    case LabelTemplate::gap50x30: return std::min(50.0, paperMm);
    case LabelTemplate::roll58: return std::min(48.0, paperMm);
    case LabelTemplate::roll80: return paperMm;
  }
  return paperMm;
}

double LabelTemplateX::heightMm(LabelTemplate t) { return isGap(t) ? 30.0 : 46.0; }

// For three roll pages the caller passes last as false twice and then true, so just the third gets
// three feed lines and the cut. The default is true, so leaving it out while sending several pages
// would cut after each.
PrintPdfOptions LabelTemplateX::printOptions(LabelTemplate t, PrinterPaperSize paper, bool last)
{
  const bool roll = !isGap(t);
  PrintPdfOptions o;
  o.pageGapLines = roll ? 1 : 0;
  o.paperSize = paper;
  o.threshold = 0.55;
  o.invert = false;
  o.trim = roll;
  o.feedLines = roll && last ? 3 : 0;
  o.cut = roll && last;
  o.chunkSize = 1024;
  o.timeout = std::chrono::seconds(20);
  return o;
}

// -------------------------------------------------------------- the content

LabelContent LabelContent::fromJson(const nlohmann::ordered_json& j)
{
  // Anything that is not a real boolean comes back empty. The comparisons below then settle the
  // default: empty differs from false, so "price": 0 leaves the price on, and empty does not equal
  // true, so "qr": 1 leaves the QR off.
  const auto flag = [&j](const char* key) -> std::optional<bool> {
    if (!j.is_object()) return std::nullopt;
    const auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return std::nullopt;
    return it->get<bool>();
  };
  LabelContent c;
  c.nameAr = flag("nameAr") != std::optional<bool>(false);
  c.nameEn = flag("nameEn") == std::optional<bool>(true);
  c.price = flag("price") != std::optional<bool>(false);
  c.barcode = flag("barcode") != std::optional<bool>(false);
  c.qr = flag("qr") == std::optional<bool>(true);
  c.storeName = flag("storeName") == std::optional<bool>(true);
  const auto src = j.is_object() ? j.find("qrSource") : j.end();
  c.qrSource = j.is_object() && src != j.end() && src->is_string() && src->get<std::string>() == "sku"
                   ? LabelQrSource::sku
                   : LabelQrSource::barcode;
  return c;
}

nlohmann::ordered_json LabelContent::toJson() const
{
  return LabelJson{{"nameAr", nameAr},         {"nameEn", nameEn}, {"price", price},
                   {"barcode", barcode},       {"qr", qr},         {"storeName", storeName},
                   {"qrSource", qrSource == LabelQrSource::sku ? "sku" : "barcode"}};
}

// ---------------------------------------------------------------- a choice

QString LabelChoice::key() const
{
  return (kind == LabelChoiceKind::unit ? QStringLiteral("unit:") : QStringLiteral("variant:")) + id;
}

// The factor is added for packs above one base unit, so a unit with factor 1 shows its plain name.
QString LabelChoice::pickerLabel(bool arabic) const
{
  QString name = arabic ? (nameAr.isEmpty() ? nameEn : nameAr) : (nameEn.isEmpty() ? nameAr : nameEn);
  if (kind == LabelChoiceKind::unit && factor && *factor > Decimal(1))
    name += QStringLiteral(" ×") + labelFactorText(*factor);
  return name;
}

// Missing or wrongly typed lists count as empty, and entries that are not objects are skipped, so
// one bad entry does not lose the rest.
std::vector<LabelChoice> LabelChoice::listFromJson(const nlohmann::ordered_json& product, std::optional<int> baseStock)
{
  std::vector<ProductSellUnit> units;
  LabelJson variants = LabelJson::array();
  if (product.is_object()) {
    if (const auto it = product.find("variants"); it != product.end() && it->is_array()) variants = *it;
    if (const auto it = product.find("sell_units"); it != product.end() && it->is_array())
      for (const LabelJson& u : *it)
        if (u.is_object()) units.push_back(ProductSellUnit::fromJson(u));
  }
  return listFrom(baseStock, units, variants);
}

std::vector<LabelChoice> LabelChoice::listFrom(std::optional<int> baseStock,
                                               const std::vector<ProductSellUnit>& sellUnits,
                                               const nlohmann::ordered_json& variants)
{
  std::vector<LabelChoice> out;
  if (variants.is_array())
    for (const LabelJson& v : variants)
      if (v.is_object())
        if (std::optional<LabelChoice> c = labelVariantChoice(v)) out.push_back(std::move(*c));
  for (const ProductSellUnit& u : sellUnits) {
    if (!u.active || u.id.isEmpty()) continue;
    LabelChoice c;
    c.kind = LabelChoiceKind::unit;
    c.id = u.id;
    // The other language steps in when a name is absent; one that is present but blank stays empty
    // here, and pickerLabel and the item's name methods make the switch later.
    c.nameAr = (u.nameAr ? *u.nameAr : u.nameEn.value_or(QString())).trimmed();
    c.nameEn = (u.nameEn ? *u.nameEn : u.nameAr.value_or(QString())).trimmed();
    // The factor test also prevents a division by zero. Stock counts full packs: 25 base units at
    // 12 a pack give 2. Without a known base stock or a positive factor it stays empty.
    if (baseStock && u.factor > Decimal(0)) {
      const std::optional<qint64> packs = (Decimal(qint64(*baseStock)) / u.factor).truncate(0).toInt();
      c.stock = int(std::max<qint64>(packs.value_or(0), 0));
    }
    c.price = u.price;
    c.factor = u.factor;
    c.barcode = labelPresent(u.barcode);
    out.push_back(std::move(c));
  }
  return out;
}

std::optional<int> labelStockFromJson(const nlohmann::ordered_json& product)
{
  if (!product.is_object()) return std::nullopt;
  // The first holder that is an object decides. If its servings_left is missing or not a number
  // the stock is unknown, and neither the next holder nor stock_quantity is asked.
  for (const char* holder : {"branch_availability", "availability"}) {
    const auto it = product.find(holder);
    if (it == product.end() || !it->is_object()) continue;
    const auto left = it->find("servings_left");
    if (left == it->end()) return std::nullopt;
    return labelStockOf(*left);
  }
  if (const auto it = product.find("stock_quantity"); it != product.end() && it->is_number()) return labelStockOf(*it);
  return std::nullopt;
}

// ------------------------------------------------------------------ an item

QString LabelItem::code() const
{
  // Once a choice is set, the product's barcode is out of play: a choice without one gives an
  // empty code, and hasBarcode() is then false.
  const std::optional<QString>& b = choice ? choice->barcode : barcode;
  return b.value_or(QString()).trimmed();
}

QString LabelItem::nameAr() const
{
  if (!choice) return baseNameAr;
  const QString extra = choice->nameAr.isEmpty() ? choice->nameEn : choice->nameAr;
  return extra.isEmpty() ? baseNameAr : baseNameAr + QStringLiteral(" · ") + extra;
}

QString LabelItem::nameEn() const
{
  // An empty English base name stays empty even with a choice, so no line starts with the
  // separator. Otherwise "Tea" with the choice "L / Red" gives "Tea · L / Red".
  if (!choice || baseNameEn.isEmpty()) return baseNameEn;
  const QString extra = choice->nameEn.isEmpty() ? choice->nameAr : choice->nameEn;
  return extra.isEmpty() ? baseNameEn : baseNameEn + QStringLiteral(" · ") + extra;
}

std::optional<Decimal> LabelItem::effectivePrice() const
{
  if (!choice) return basePrice;
  if (choice->price) return choice->price;
  // A pack holds a different quantity, so the product's price would mislead: twelve pieces would
  // show the price of one.
  return choice->kind == LabelChoiceKind::variant ? basePrice : std::nullopt;
}

QString LabelItem::skuText() const
{
  // Packs from listFrom carry no SKU, so choosing one gives an empty text here even when the
  // product has its own.
  const std::optional<QString>& s = choice ? choice->sku : sku;
  return s.value_or(QString()).trimmed();
}

QString LabelItem::qrData(LabelQrSource source) const
{
  const QString s = skuText();
  const QString c = code();
  // With both texts empty the result is empty too, so a caller has to expect a QR without data.
  if ((source == LabelQrSource::sku && !s.isEmpty()) || c.isEmpty()) return s;
  return c;
}

LabelItem LabelItem::frozen(std::optional<int> newCopies) const
{
  LabelItem out = *this;
  if (newCopies) out.copies = *newCopies;
  if (out.stock && *out.stock < 0) out.stock = 0;
  return out;
}

std::vector<LabelItem> flattenLabels(const std::vector<LabelItem>& items)
{
  std::vector<LabelItem> out;
  for (const LabelItem& item : items) {
    // Negative copies become 0 and the item is skipped. The limit covers the whole run as well:
    // two items of 300 copies give 300 of the first and 200 of the second, and the rest is dropped
    // without a signal to the caller.
    const int n = std::clamp(item.copies, 0, kMaxLabelsPerRun);
    if (n == 0) continue;
    const LabelItem one = item.frozen(1);
    for (int i = 0; i < n; ++i) {
      if (int(out.size()) >= kMaxLabelsPerRun) return out;
      out.push_back(one);
    }
  }
  return out;
}

BarcodeSymbology symbologyFor(const QString& code)
{
  if (code.size() != 13) return BarcodeSymbology::code128;
  int sum = 0;
  for (int i = 0; i < 13; ++i) {
    const QChar c = code.at(i);
    // The range test admits ASCII digits alone; digits of other scripts, which QChar::isDigit
    // would accept, go to Code 128.
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return BarcodeSymbology::code128;
    // Weights run 1, 3, 1, 3 over the first twelve digits. For 1234567890128 that is 26 + 3 × 22 =
    // 92, so the check digit is 10 - 2 = 8, which matches the last one.
    if (i < 12) sum += (c.unicode() - '0') * (i % 2 == 0 ? 1 : 3);
  }
  // The outer remainder turns 10 into 0 when the sum already ends in 0.
  const int check = (10 - sum % 10) % 10;
  return code.at(12).unicode() - '0' == check ? BarcodeSymbology::ean13 : BarcodeSymbology::code128;
}

// ---------------------------------------------------------------- the prefs

LabelPrintPrefs LabelPrintPrefs::fromText(const std::optional<QString>& text)
{
  LabelPrintPrefs p;
  if (!text || text->isEmpty()) return p;
  // The last argument turns exceptions off: broken text yields a discarded value, which is not an
  // object, so the defaults are returned.
  const LabelJson j = LabelJson::parse(text->toStdString(), nullptr, false);
  if (!j.is_object()) return p;
  const auto t = j.find("template");
  // A template that is missing or not a string still goes through fromKey, matches no name and
  // ends as gap40x30.
  p.labelTemplate = LabelTemplateX::fromKey(t != j.end() && t->is_string()
                                                ? std::optional<QString>(QString::fromStdString(t->get<std::string>()))
                                                : std::optional<QString>(labelJsonText(j, "template")));
  if (const auto c = j.find("content"); c != j.end() && c->is_object()) p.content = LabelContent::fromJson(*c);
  return p;
}

// Writes just these two fields, so saving drops any others the stored text had. fromText reads the
// result back to an equal value.
QString LabelPrintPrefs::toText() const
{
  const LabelJson j{{"template", LabelTemplateX::key(labelTemplate).toStdString()}, {"content", content.toJson()}};
  return QString::fromStdString(j.dump());
}

LabelPrintPrefs LabelPrintPrefs::read(const CacheHelper& prefs) { return fromText(prefs.getDataString(kKey)); }

void LabelPrintPrefs::write(CacheHelper& prefs) const { prefs.putString(kKey, toText()); }

}  // namespace vel
