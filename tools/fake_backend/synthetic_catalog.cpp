/*
 * Builds product rows from a small number generator started from the catalog seed and the row
 * index, so a row comes out the same whichever rows were made before it. row() does the work;
 * rows(), page() and firstRows() repeat it over a range, the last one keeping its result. The
 * draws within a row form one sequence, so adding, removing or moving one changes the fields drawn
 * after it. Weighed rows, variants, boxes and extra barcodes follow from the index alone, which
 * lets barcodeOf, isWeighed and scaleRefOf answer without building a row.
 */
#include "synthetic_catalog.h"

#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <mutex>

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

// splitmix64: the same numbers on every platform and compiler, unlike the
// standard distributions.
quint64 mix(quint64 x)
{
  // Relies on unsigned 64-bit arithmetic wrapping on overflow; a signed type would make these
  // steps undefined.
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// A random sequence for one row. Each call replaces the state, even when the bound leaves one
// possible result, and chance(30) is true for the draws 0 to 29.
struct Draw {
  quint64 state;
  quint32 next(quint32 bound) { state = mix(state); return bound ? quint32(state % bound) : 0; }
  bool chance(quint32 percent) { return next(100) < percent; }
};

struct Word {
  const char16_t* ar;  // as usually written
  const char16_t* arAlt;  // another common spelling (hamza, marks, teh marbuta); may equal ar
  const char* en;
};

// Rows pick by remainder of the list's length, so adding a word changes the names of most rows.
// The declared count must match the entries: a shorter list would leave null pointers at the end.
const std::array<Word, 44> kWords = {{
    {u"أرز", u"ارز", "Rice"},
    {u"سكر", u"سُكَّر", "Sugar"},
    {u"شاي", u"شاى", "Tea"},
    {u"قهوة", u"قهوه", "Coffee"},
    {u"حليب", u"حَلِيب", "Milk"},
    {u"زيت", u"زيت", "Oil"},
    {u"ماء", u"مَاء", "Water"},
    {u"عصير", u"عصـــير", "Juice"},
    {u"خبز", u"خُبْز", "Bread"},
    {u"جبنة", u"جبنه", "Cheese"},
    {u"لبن", u"لَبَن", "Yogurt"},
    {u"تمر", u"تَمْر", "Dates"},
    {u"عسل", u"عَسَل", "Honey"},
    {u"دجاج", u"دَجَاج", "Chicken"},
    {u"لحم", u"لحم", "Beef"},
    {u"سمك", u"سمك", "Fish"},
    {u"بيض", u"بَيْض", "Eggs"},
    {u"طماطم", u"طماطم", "Tomato"},
    {u"بطاطس", u"بطاطا", "Potato"},
    {u"بصل", u"بصل", "Onion"},
    {u"تفاح", u"تُفَّاح", "Apple"},
    {u"برتقال", u"برتقال", "Orange"},
    {u"موز", u"موز", "Banana"},
    {u"عنب", u"عنب", "Grape"},
    {u"فراولة", u"فراوله", "Strawberry"},
    {u"شوكولاتة", u"شوكولاته", "Chocolate"},
    {u"بسكويت", u"بسكوت", "Biscuit"},
    {u"كعكة", u"كعكه", "Cake"},
    {u"معكرونة", u"مكرونة", "Pasta"},
    {u"صابون", u"صابون", "Soap"},
    {u"شامبو", u"شامبو", "Shampoo"},
    {u"إسفنج", u"اسفنج", "Sponge"},
    {u"مناديل", u"مناديل", "Tissues"},
    {u"أكياس", u"اكياس", "Bags"},
    {u"مربى", u"مربي", "Jam"},
    {u"زبدة", u"زبده", "Butter"},
    {u"قشطة", u"قشطه", "Cream"},
    {u"فول", u"فول", "Beans"},
    {u"عدس", u"عدس", "Lentils"},
    {u"حمص", u"حمّص", "Chickpeas"},
    {u"أناناس", u"اناناس", "Pineapple"},
    {u"مانجو", u"مانجا", "Mango"},
    {u"ليمون", u"لَيْمُون", "Lemon"},
    {u"مؤونة", u"مئونة", "Pantry Mix"},
}};

struct Modifier {
  const char16_t* ar;
  const char* en;
};

const std::array<Modifier, 10> kModifiers = {{
    {u"كبير", "Large"},
    {u"صغير", "Small"},
    {u"أخضر", "Green"},
    {u"أحمر", "Red"},
    {u"طازج", "Fresh"},
    {u"مجمد", "Frozen"},
    {u"عضوي", "Organic"},
    {u"ممتاز", "Premium"},
    {u"عائلي", "Family"},
    {u"خفيف", "Light"},
}};

// Shares its index with kBrandsAr: one draw picks the brand in both scripts, so the two lists must
// keep the same order and length.
const std::array<const char*, 8> kBrands = {"Velo", "Sahra", "Nakheel", "Bayt", "Rawda", "Qamar", "Dune", "Oasis"};
const std::array<const char16_t*, 8> kBrandsAr = {u"فيلو", u"صحراء", u"نخيل", u"بيت", u"روضة", u"قمر", u"كثبان",
                                                  u"واحة"};
const std::array<const char*, 5> kSizes = {"S", "M", "L", "XL", "XXL"};
const std::array<const char*, 5> kColours = {"Red", "Blue", "Black", "White", ""};

QString arabicDigits(int n)
{
  // Shifts each digit to the Arabic-Indic block, 250 becoming ٢٥٠. n must not be negative, as a
  // minus sign is not a digit.
  QString out;
  for (const QChar c : QString::number(n)) out.append(QChar(char16_t(0x0660 + (c.unicode() - u'0'))));
  return out;
}

QString ean13(quint64 body12)
{
  // Weights run 1, 3, 1, 3 from the left. For 628000000005 the sum is 6 + 6 + 8 + 15 = 35, so the
  // check digit is 5; a sum ending in 0 gives 10, which the last remainder turns into 0. The body
  // must fit in 12 digits.
  QString digits = QString::number(body12).rightJustified(12, QLatin1Char('0'));
  int sum = 0;
  for (int i = 0; i < 12; ++i) sum += (digits[i].unicode() - u'0') * (i % 2 ? 3 : 1);
  return digits + QString::number((10 - sum % 10) % 10);
}

std::string s(const QString& t) { return t.toStdString(); }

}  // namespace

// Main barcodes start at 628, variants at 629, boxes at 627 and extra ones at 626, so the groups
// stay apart while the index is below a billion.
QString SyntheticCatalog::barcodeOf(int index) { return ean13(628000000000ull + quint64(index)); }

bool SyntheticCatalog::isWeighed(int index) { return index % 10 == 3; }

// Meant for weighed rows, which are ten apart, so dividing by ten gives each its own number: row 3
// has "010000" and row 13 "010001".
QString SyntheticCatalog::scaleRefOf(int index) { return QString::number(10000 + index / 10).rightJustified(6, QLatin1Char('0')); }

Json SyntheticCatalog::row(int index, quint32 seed)
{
  // The seed fills the upper half and the index the lower, so two different pairs do not start
  // from the same number.
  Draw d{mix((quint64(seed) << 32) ^ quint64(index))};
  const Word& w = kWords[d.next(kWords.size())];
  const Modifier& m = kModifiers[d.next(kModifiers.size())];
  const int brand = int(d.next(kBrands.size()));
  const int grams = int(50 * (1 + d.next(40)));

  // Names: most rows carry both; a tenth only Arabic, a tenth only English.
  const quint32 nameShape = d.next(10);
  // Both names are built even when nameShape drops one, which keeps the later draws in step. No
  // expression here makes two draws, as the order of operands could then differ between compilers.
  QString ar = QString::fromUtf16(d.chance(30) ? w.arAlt : w.ar) + QLatin1Char(' ') + QString::fromUtf16(m.ar) +
               QLatin1Char(' ') + QString::fromUtf16(kBrandsAr[size_t(brand)]);
  ar += QLatin1Char(' ') + (d.chance(20) ? arabicDigits(grams) : QString::number(grams)) + QString::fromUtf16(u" غ");
  QString en = QString::fromLatin1(kBrands[size_t(brand)]) + QLatin1Char(' ') + QString::fromLatin1(m.en) +
               (d.chance(10) ? QStringLiteral("  ") : QStringLiteral(" ")) + QString::fromLatin1(w.en) +
               QLatin1Char(' ') + QString::number(grams) + QLatin1Char('g');
  if (d.chance(15)) en = en.toUpper();

  Json r = Json::object();
  r["id"] = s(QStringLiteral("sp%1").arg(index + 1));
  // Shape 0 drops the Arabic name and shape 1 the English one, so a row has at least one name.
  r["n_ar"] = nameShape == 0 ? Json() : Json(s(ar));
  r["n_en"] = nameShape == 1 ? Json() : Json(s(en));
  // Between 1.00 and 200.99. About one row in twenty sends it as text, so readers meet both types;
  // variants and boxes below use the number.
  const double price = double(100 + d.next(20000)) / 100.0;
  if (d.chance(5))
    r["p"] = s(QString::number(price, 'f', 2));
  else
    r["p"] = price;
  r["c"] = s(QStringLiteral("cat%1").arg(1 + d.next(kCategories)));
  r["bc"] = s(barcodeOf(index));
  r["pc"] = s(QStringLiteral("SKU-%1").arg(index + 1, 6, 10, QLatin1Char('0')));
  // Bit 2 agrees with isWeighed and bit 8 with the "sp" details further down; both pairs must be
  // changed together.
  qint64 flags = 0;
  const bool weighed = isWeighed(index);
  if (weighed) flags |= 2;
  if (d.chance(50)) flags |= 4;
  const bool rx = d.chance(3);
  if (rx) flags |= 8;
  r["f"] = flags;
  r["img"] = d.chance(80) ? Json(s(QStringLiteral("/p/%1.jpg").arg(index + 1))) : Json();
  r["u"] = 0;
  if (d.chance(4)) r["s"] = 2;
  if (weighed) {
    r["un"] = "kg";
    r["w"] = Json::array({"weight", d.chance(80) ? "kg" : "g", s(scaleRefOf(index))});
  }
  // Weighed rows get neither variants nor boxes: row 33 fits this remainder but is weighed. Row 26
  // fits both rules and has both.
  if (!weighed && index % 7 == 5) {
    Json va = Json::array();
    // Two to four variants. Their barcodes leave ten numbers per row, so row 5 uses 629000000050
    // upwards and cannot run into row 12.
    const int count = 2 + int(d.next(3));
    for (int v = 0; v < count; ++v)
      va.push_back(Json::array({s(QStringLiteral("sp%1-v%2").arg(index + 1).arg(v + 1)), kSizes[size_t(v % 5)],
                                kColours[size_t(d.next(kColours.size()))],
                                s(QStringLiteral("SKU-%1-%2").arg(index + 1).arg(v + 1)),
                                s(ean13(629000000000ull + quint64(index) * 10 + quint64(v))),
                                price + v, true}));
    r["va"] = std::move(va);
  }
  if (!weighed && index % 11 == 4) {
    // A box holds 6, 12, 18 or 24 pieces at 5 percent below their single price: 12 pieces at 10.00
    // cost 114.00.
    const int factor = 6 * (1 + int(d.next(4)));
    r["su"] = Json::array({Json::array({s(QStringLiteral("sp%1-box").arg(index + 1)), s(QStringLiteral(u"كرتون")),
                                        "Box", factor, price * factor * 0.95,
                                        s(ean13(627000000000ull + quint64(index))), true})});
  }
  if (index % 13 == 6) r["a"] = Json::array({s(ean13(626000000000ull + quint64(index)))});
  if (rx) r["sp"] = Json::array({"500 mg", s(QStringLiteral(u"أقراص")), "Tablets", "20"});
  // A row without a photo gets no thumbnail and makes no draw. This is the last draw, so skipping
  // it shifts nothing.
  if (r["img"].is_string() && d.chance(50)) r["th"] = s(QStringLiteral("/t/%1.jpg").arg(index + 1));
  return r;
}

std::vector<Json> SyntheticCatalog::rows(int first, int count, quint32 seed)
{
  std::vector<Json> out;
  out.reserve(size_t(std::max(count, 0)));
  for (int i = 0; i < count; ++i) out.push_back(row(first + i, seed));
  return out;
}

const std::vector<Json>& SyntheticCatalog::firstRows(int count)
{
  // The lock is held while the rows are built, so a second caller waits for them instead of
  // building its own. Entries are not erased and map nodes do not move, so the returned reference
  // stays good. Each count is kept separately: 1000 and 2000 make two full sets.
  static std::mutex lock;
  static std::map<int, std::vector<Json>> made;
  const std::lock_guard<std::mutex> hold(lock);
  auto it = made.find(count);
  if (it == made.end()) it = made.emplace(count, rows(0, count)).first;
  return it->second;
}

Json SyntheticCatalog::page(int first, int count, quint32 seed)
{
  Json out = Json::array();
  for (int i = 0; i < count; ++i) out.push_back(row(first + i, seed));
  return out;
}

}  // namespace vtest
