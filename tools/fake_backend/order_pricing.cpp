// The fake back end's order pricing: see order_pricing.h for the rules.
#include "order_pricing.h"

#include <QtCore/QDate>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <vector>

namespace vtest {
namespace {

using PricingJson = nlohmann::ordered_json;
// Amounts and rates in millionths, as the till's Decimal holds them.
using PricingMicros = long long;
using PricingWide = __int128;

// One whole unit: 12.50 is held as 12500000, and a rate of 15 percent as 15000000.
constexpr PricingMicros kPricingUnit = 1000000;

// Gives ids one form, so 5 and "5" name the same product, branch or option.
std::string pricingText(const PricingJson& v)
{
  if (v.is_string()) return v.get<std::string>();
  if (v.is_null()) return {};
  return v.dump();
}

std::string pricingTrimmed(const std::string& s)
{
  const auto first = s.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Reads never add members: the seed is shared with every route.
const PricingJson& pricingMember(const PricingJson& j, const char* key)
{
  // Static, so the returned reference stays valid after the call. A missing key, a null value and
  // a parent that is no object all read as null, which lets callers chain lookups without testing
  // each step. The result otherwise points into the argument, which must outlive it.
  static const PricingJson none;
  if (!j.is_object()) return none;
  const auto it = j.find(key);
  return it == j.end() ? none : *it;
}

// Missing, null and blank members all come back empty, so callers need only one test.
std::string pricingMemberText(const PricingJson& j, const char* key)
{
  return pricingTrimmed(pricingText(pricingMember(j, key)));
}

// Integer division cuts toward zero, so the remainder decides whether to move one further out: 5 /
// 2 gives 2 rest 1 and becomes 3, -5 / 2 becomes -3, and 7 / 3 stays 2. The divisor must not be 0.
PricingWide pricingDivideHalfAway(PricingWide n, PricingWide d)
{
  PricingWide q = n / d;
  const PricingWide r = n % d;
  if (r != 0) {
    const PricingWide ar = r < 0 ? -r : r;
    const PricingWide ad = d < 0 ? -d : d;
    // Same as asking whether twice the remainder reaches the divisor, without a doubling that
    // could overflow.
    if (ar >= ad - ar) q += ((n < 0) != (d < 0)) ? -1 : 1;
  }
  return q;
}

// A decimal text read exactly ("12.50", "-3", ".5"); more than six places
// are rounded half away from zero.
std::optional<PricingMicros> pricingParseText(const std::string& raw)
{
  const std::string s = pricingTrimmed(raw);
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  PricingWide whole = 0;
  PricingWide part = 0;
  int places = 0;
  bool digits = false;
  bool roundUp = false;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    whole = whole * 10 + (s[i] - '0');
    digits = true;
    // Checked at each digit, so a long text is refused before it can overflow 128 bits, here or
    // when multiplied by the unit below.
    if (whole > PricingWide(1) << 80) return std::nullopt;
  }
  if (i < s.size() && s[i] == '.') {
    for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
      digits = true;
      if (places < 6) {
        part = part * 10 + (s[i] - '0');
        ++places;
      } else if (places == 6) {
        // Only the seventh place decides: "12.3456785" keeps 345678, sees the 5 and ends as
        // 12.345679. Counting on to 7 makes later digits be read but ignored.
        roundUp = s[i] >= '5';
        ++places;
      }
    }
  }
  // Refuses a text with no digit at all, such as "." or "-", and one with anything left over, such
  // as "12a" or "1e3".
  if (!digits || i != s.size()) return std::nullopt;
  // Fills the places up to six: "12.5" has part 5 after one place, which becomes 500000.
  for (int p = std::min(places, 6); p < 6; ++p) part *= 10;
  // Rounded while still without its sign, so a negative amount also moves away from zero.
  PricingWide micros = whole * kPricingUnit + part + (roundUp ? 1 : 0);
  // About 2.3 trillion whole units; the quarter leaves room to add a few such amounts in 64 bits.
  if (micros > PricingWide(std::numeric_limits<PricingMicros>::max() / 4)) return std::nullopt;
  return PricingMicros(negative ? -micros : micros);
}

// A JSON amount: an integer exactly, a real to the nearest millionth (as
// the till reads one), a text exactly; none for anything else.
std::optional<PricingMicros> pricingAmount(const PricingJson& v)
{
  if (v.is_number_integer()) return v.get<PricingMicros>() * kPricingUnit;
  if (v.is_number_unsigned()) return PricingMicros(v.get<unsigned long long>()) * kPricingUnit;
  if (v.is_number_float()) {
    const double d = v.get<double>();
    // Up to 1e12 the scaled value is at most 1e18, which fits the 64 bits that llround returns.
    if (!std::isfinite(d) || std::fabs(d) > 1e12) return std::nullopt;
    return PricingMicros(std::llround(d * double(kPricingUnit)));
  }
  if (v.is_string()) return pricingParseText(v.get<std::string>());
  return std::nullopt;
}

// The smallest amount at that many places, in millionths: 10000 for 2 decimals, 1000 for 3,
// 1000000 for none. Holds for 0 to 6 decimals.
PricingMicros pricingStep(int decimals)
{
  PricingMicros step = 1;
  for (int i = decimals; i < 6; ++i) step *= 10;
  return step;
}

// Half away from zero at `decimals` places.
PricingMicros pricingRound(PricingMicros x, int decimals)
{
  const PricingMicros step = pricingStep(decimals);
  // At 2 decimals 12.345 is 12345000 / 10000 = 1234.5, which rounds to 1235 and gives 12.35.
  return PricingMicros(pricingDivideHalfAway(x, step) * step);
}

// a x b, rounded once to the millionth, as the till multiplies.
PricingMicros pricingTimes(PricingMicros a, PricingMicros b)
{
  // Both factors carry the unit, so one is divided out again: 1.5 x 2.25 is 1500000 x 2250000 /
  // 1000000 = 3375000. The product is taken in 128 bits because it soon outgrows 64.
  return PricingMicros(pricingDivideHalfAway(PricingWide(a) * b, kPricingUnit));
}

// a x b / c as one exact fraction, rounded at `decimals`; 0 when c is 0.
PricingMicros pricingMulDiv(PricingMicros a, PricingMicros b, PricingMicros c, int decimals)
{
  if (c == 0) return 0;
  const PricingMicros step = pricingStep(decimals);
  // The step joins the divisor, so there is one rounding and not two. 15 percent of 33.33 is
  // 4.9995: the quotient in steps of 0.01 is 499.95, rounded to 500, so 5.00.
  return PricingMicros(pricingDivideHalfAway(PricingWide(a) * b, PricingWide(c) * step) * step);
}

PricingMicros pricingAtLeastZero(PricingMicros x) { return x < 0 ? 0 : x; }

// An amount as a back end writes it: fixed at the currency's decimals.
std::string pricingMoney(PricingMicros x, int decimals)
{
  // Rounded before the sign is taken, so -0.004 at 2 decimals is written "0.00" and not "-0.00".
  const PricingMicros rounded = pricingRound(x, decimals);
  const PricingMicros magnitude = rounded < 0 ? -rounded : rounded;
  std::string out = rounded < 0 ? "-" : "";
  out += std::to_string(magnitude / kPricingUnit);
  if (decimals > 0) {
    std::string frac = std::to_string(magnitude % kPricingUnit);
    // Restores the leading zeros a number loses as text: 12.05 leaves 50000, padded to "050000"
    // and cut to "05".
    frac.insert(0, 6 - frac.size(), '0');
    out += "." + frac.substr(0, size_t(decimals));
  }
  return out;
}

// A rate in its shortest exact form ("15", "2.5").
std::string pricingRate(PricingMicros x)
{
  std::string out = pricingMoney(x, 6);
  // Zeros are stripped only behind a point, which also stops the loop: "100.000000" ends as "100",
  // not "1".
  if (out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  return out;
}

// The places of a currency, as the till keeps them.
int pricingDecimalsOf(const std::string& code)
{
  std::string c = pricingTrimmed(code);
  std::transform(c.begin(), c.end(), c.begin(), [](unsigned char ch) { return char(std::toupper(ch)); });
  for (const char* zero : {"JPY", "KRW", "VND", "CLP", "ISK", "XOF", "XAF", "PYG", "RWF", "UGX"})
    if (c == zero) return 0;
  for (const char* three : {"KWD", "BHD", "OMR", "OR", "JOD", "TND", "IQD", "LYD"})
    if (c == three) return 3;
  // Any other code, and a store without a currency, gets two places.
  return 2;
}

// One row of the seed's "tax_rules". The rate is a percentage, and an empty branch id means the
// rule holds for the whole store.
struct PricingRule {
  std::string type;
  PricingMicros rate = 0;
  PricingJson nameAr, nameEn;
  std::string branchId;
  std::string from;  // empty: never in force
  std::string to;    // empty: open-ended
};

struct PricingExtra {
  std::string type;
  PricingJson nameAr, nameEn;
  PricingMicros rate = 0;
};

// The starting values are what an order gets when the seed says nothing: no tax, no service
// charge, prices without tax and two decimals.
struct PricingTaxSettings {
  PricingMicros vatRate = 0;
  PricingJson vatNameAr = "ضريبة القيمة المضافة";
  PricingJson vatNameEn = "VAT";
  std::vector<PricingExtra> extras;
  bool inclusive = false;
  PricingMicros servicePct = 0;
  int decimals = 2;
};

// Keeps the seed's order, which settles ties between rules with the same start.
std::vector<PricingRule> pricingRulesInForce(const PricingJson& seed, const std::string& today)
{
  std::vector<PricingRule> out;
  const PricingJson& rules = pricingMember(seed, "tax_rules");
  if (!rules.is_array()) return out;
  for (const PricingJson& r : rules) {
    if (!r.is_object()) continue;
    const PricingJson& rate = pricingMember(r, "rate");
    const std::optional<PricingMicros> micros = rate.is_number() || rate.is_string() ? pricingAmount(rate) : std::nullopt;
    if (!micros) continue;
    // Rules for one category or product are the catalog's business.
    if (!pricingMemberText(r, "category_id").empty() || !pricingMemberText(r, "product_id").empty()) continue;
    PricingRule rule;
    rule.type = pricingMemberText(r, "tax_type");
    if (rule.type.empty()) rule.type = "vat";
    rule.rate = *micros;
    rule.nameAr = pricingMember(r, "name_ar");
    rule.nameEn = pricingMember(r, "name_en");
    rule.branchId = pricingMemberText(r, "branch_id");
    rule.from = pricingMemberText(r, "effective_from");
    rule.to = pricingMemberText(r, "effective_to");
    // Dates are compared as text, which sorts correctly for plain year-month-day values, and both
    // end days count as in force. A start with a time appended sorts after the bare day, so it
    // begins a day late.
    if (rule.from.empty() || rule.from > today || (!rule.to.empty() && rule.to < today)) continue;
    out.push_back(std::move(rule));
  }
  return out;
}

const PricingJson* pricingBranch(const PricingJson& seed, const std::string& branchId)
{
  const PricingJson& branches = pricingMember(seed, "branches");
  // Without the test for an empty id, a branch that has no id would match an order that has no
  // branch.
  if (!branches.is_array() || branchId.empty()) return nullptr;
  for (const PricingJson& b : branches)
    if (pricingMemberText(b, "id") == branchId) return &b;
  return nullptr;
}

// Accepts true, a number other than 0, "1" and "true" in any case; everything else, null included,
// is false.
bool pricingFlag(const PricingJson& v)
{
  if (v.is_boolean()) return v.get<bool>();
  if (v.is_number()) return pricingAmount(v).value_or(0) != 0;
  std::string t = pricingTrimmed(pricingText(v));
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char ch) { return char(std::tolower(ch)); });
  return t == "true" || t == "1";
}

// Gathers all that pricing needs to know about the store and one branch. Without a known branch,
// prices are taken as without tax and no service charge applies; currency and store-wide rules
// still count.
PricingTaxSettings pricingTaxSettings(const PricingJson& seed, const std::string& branchId)
{
  PricingTaxSettings s;
  const PricingJson& store = pricingMember(seed, "store");
  s.decimals = pricingDecimalsOf(pricingMemberText(store, "currency"));
  if (const PricingJson* branch = pricingBranch(seed, branchId)) {
    s.inclusive = pricingFlag(pricingMember(*branch, "vat_inclusive_pricing"));
    const PricingMicros pct = pricingAmount(pricingMember(*branch, "service_charge_pct")).value_or(0);
    // A missing or unreadable percentage counts as 0, and one above 100 as 100.
    s.servicePct = std::clamp<PricingMicros>(pct, 0, 100 * kPricingUnit);
  }
  // The VAT and extra rules chosen below are pointers into this list, so it must not change until
  // their values are copied out.
  const std::vector<PricingRule> rules = pricingRulesInForce(seed, QDate::currentDate().toString(Qt::ISODate).toStdString());

  // VAT: the branch's own rule, else the store-wide one; the latest start
  // wins, the earlier rule on equal starts.
  const auto latestVat = [&rules](bool own, const std::string& branch) -> const PricingRule* {
    const PricingRule* kept = nullptr;
    for (const PricingRule& r : rules) {
      if (r.type != "vat" || (own ? r.branchId != branch : !r.branchId.empty())) continue;
      // The strict comparison leaves the earlier rule in place when starts are equal.
      if (!kept || r.from > kept->from) kept = &r;
    }
    return kept;
  };
  const PricingRule* vat = branchId.empty() ? nullptr : latestVat(true, branchId);
  // Reached only when the branch has no VAT rule in force, so a branch rule wins even over a
  // store-wide one that started later.
  if (!vat) vat = latestVat(false, std::string());
  if (vat) {
    s.vatRate = pricingAtLeastZero(vat->rate);
    if (!pricingTrimmed(pricingText(vat->nameAr)).empty()) s.vatNameAr = vat->nameAr;
    if (!pricingTrimmed(pricingText(vat->nameEn)).empty()) s.vatNameEn = vat->nameEn;
  } else if (const auto fraction = pricingAmount(pricingMember(store, "vat"))) {
    // The store's "vat" is a fraction while rules hold percentages: 0.15 is 150000, times 100
    // gives 15000000, or 15 percent. A VAT rule in force with a rate of 0 still keeps this
    // fallback out.
    s.vatRate = pricingAtLeastZero(*fraction * 100);
  }

  // Extra taxes: one per type, a branch rule before a store-wide one, the
  // latest start first; a rate of 0 takes the type away.
  std::vector<const PricingRule*> extras;
  for (const PricingRule& r : rules)
    if (r.type != "vat") extras.push_back(&r);
  // The stable sort keeps the seed's order among equal starts, so the earlier rule is met first
  // below.
  std::stable_sort(extras.begin(), extras.end(), [](const PricingRule* a, const PricingRule* b) { return a->from > b->from; });
  std::map<std::string, std::pair<int, const PricingRule*>> byType;
  for (const PricingRule* r : extras) {
    int priority = 0;
    if (r->branchId.empty()) priority = 1;
    else if (!branchId.empty() && r->branchId == branchId) priority = 2;
    else continue;
    const auto it = byType.find(r->type);
    // Within one priority the first rule met stays, which after the sort is the latest start. Only
    // a higher priority replaces it, so the branch's rule wins over the store's in whichever order
    // they come.
    if (it == byType.end() || priority > it->second.first) byType[r->type] = {priority, r};
  }
  // Zero rates are dropped only after the choice. Dropped earlier, a branch rule of 0 would vanish
  // and let the store-wide tax of that type back in. The map also puts the extras in order of
  // type.
  for (const auto& [type, kept] : byType)
    if (kept.second->rate > 0) s.extras.push_back({type, kept.second->nameAr, kept.second->nameEn, kept.second->rate});
  return s;
}

struct PricingTotals {
  PricingMicros serviceCharge = 0;
  PricingMicros tax = 0;
  PricingMicros total = 0;
  PricingMicros vat = 0;
  // One amount for each entry of the settings' extras, in the same order; priceOrder pairs them by
  // index.
  std::vector<PricingMicros> extraAmounts;
};

// The till's tax engine on a base: service charge, then VAT and the extras
// on the gross, each rounded once; with inclusive prices the extras come out
// of the net and VAT keeps the remainder.
PricingTotals pricingEngine(const PricingTaxSettings& s, PricingMicros base)
{
  const int d = s.decimals;
  const PricingMicros hundred = 100 * kPricingUnit;
  PricingTotals t;
  // Discounts above the subtotal give a base of 0, never a negative tax.
  base = pricingAtLeastZero(base);
  t.serviceCharge = pricingMulDiv(s.servicePct, base, hundred, d);
  // Tax is laid on the service charge too: a base of 100 with 10 percent service gives a gross of
  // 110, and VAT of 15 percent is then 16.50, for a total of 126.50.
  const PricingMicros gross = pricingRound(base + t.serviceCharge, d);
  if (!s.inclusive) {
    t.vat = pricingMulDiv(s.vatRate, gross, hundred, d);
    PricingMicros sum = t.vat;
    for (const PricingExtra& e : s.extras) {
      t.extraAmounts.push_back(pricingMulDiv(e.rate, gross, hundred, d));
      sum += t.extraAmounts.back();
    }
    t.tax = pricingRound(sum, d);
    t.total = pricingRound(gross + t.tax, d);
    return t;
  }
  PricingMicros combined = s.vatRate;
  for (const PricingExtra& e : s.extras) combined += e.rate;
  // At least 100 percent, since VAT is never below 0 here and extras are above it, so the division
  // is always possible. With VAT 15 and an extra of 5, a gross of 120 holds 120 x 20 / 120 = 20 of
  // tax: 5 for the extra, 15 left for VAT.
  const PricingMicros divisor = hundred + combined;
  t.tax = pricingMulDiv(gross, combined, divisor, d);
  PricingMicros extrasSum = 0;
  for (const PricingExtra& e : s.extras) {
    t.extraAmounts.push_back(pricingMulDiv(e.rate, gross, divisor, d));
    extrasSum += t.extraAmounts.back();
  }
  // Taken as the remainder so that the separately rounded parts add up to the tax.
  t.vat = pricingRound(t.tax - extrasSum, d);
  // Extras rounded up one by one can exceed the combined tax; VAT then drops to 0 and the tax
  // grows to their sum, so the parts still match it.
  if (t.vat < 0) {
    t.vat = 0;
    t.tax = extrasSum;
  }
  // The tax is already inside the gross, so it is not added again.
  t.total = pricingRound(gross, d);
  return t;
}

// Accepts null or any value that is no list and finds nothing there, so callers can pass a
// lookup's result directly.
const PricingJson* pricingFindById(const PricingJson& list, const std::string& id)
{
  if (!list.is_array()) return nullptr;
  for (const PricingJson& e : list)
    if (e.is_object() && pricingMemberText(e, "id") == id) return &e;
  return nullptr;
}

// Searches the groups in order; an option id used in two groups gives the first.
const PricingJson* pricingFindOption(const PricingJson& product, const std::string& id)
{
  const PricingJson& groups = pricingMember(product, "option_groups");
  if (!groups.is_array()) return nullptr;
  for (const PricingJson& g : groups)
    if (const PricingJson* o = pricingFindById(pricingMember(g, "options"), id)) return o;
  return nullptr;
}

// The product as a placed line names it.
PricingJson pricingProductOf(const PricingJson& product)
{
  PricingJson out = PricingJson::object();
  for (const char* key : {"id", "name", "name_ar", "name_en", "sell_by", "price_unit"}) {
    const PricingJson& v = pricingMember(product, key);
    if (!v.is_null()) out[key] = v;
  }
  return out;
}

// A line is good when refusal is empty; otherwise the item and the amounts are unset and only the
// code and message count.
struct PricingLine {
  std::string refusal;
  std::string message;
  PricingJson item;
  PricingMicros total = 0;
  PricingMicros discount = 0;
};

PricingLine pricingRefused(std::string code, std::string message)
{
  PricingLine l;
  l.refusal = std::move(code);
  l.message = std::move(message);
  return l;
}

// Builds one order line. The unit price starts at the product's, is replaced by a variant's and
// then a sell unit's, grows by the options, and is at last replaced by a captured price or an
// override. With a product at 10, a variant at 12 and an option of 1.50 it is 13.50; a captured 13
// makes it 13, and an override of 9 makes it 9.
PricingLine pricingLine(const PricingJson* catalog, const PricingJson& p, int decimals)
{
  const std::string productId = pricingMemberText(p, "product_id");
  const PricingJson& quantityJson = pricingMember(p, "quantity");
  // A missing quantity means 1, while an unreadable one becomes 0 and is refused just below. 2.5
  // is refused too, as 2500000 leaves a remainder of 500000.
  const PricingMicros quantity = quantityJson.is_null() ? kPricingUnit : pricingAmount(quantityJson).value_or(0);
  if (quantity < kPricingUnit || quantity % kPricingUnit != 0)
    return pricingRefused("invalid_quantity", "The quantity of product " + productId + " is no whole number above 0");

  PricingLine line;
  PricingJson& item = line.item;
  item = {{"product_id", pricingMember(p, "product_id")}, {"quantity", quantity / kPricingUnit}};
  PricingMicros unit = 0;
  const PricingJson* product = catalog ? pricingFindById(*catalog, productId) : nullptr;
  if (catalog && !product) return pricingRefused("unknown_product", "No product " + productId + " in this store");
  // Without a catalog the lookups run on this null and find nothing, so nothing is refused as
  // unknown and the price stays 0 unless the line brings its own.
  const PricingJson none;
  const PricingJson& shown = product ? *product : none;

  unit = pricingAmount(pricingMember(shown, "price")).value_or(0);
  if (const std::string variantId = pricingMemberText(p, "variant_id"); !variantId.empty()) {
    const PricingJson* variant = pricingFindById(pricingMember(shown, "variants"), variantId);
    if (catalog && !variant)
      return pricingRefused("unknown_variant", "Product " + productId + " has no variant " + variantId);
    if (variant)
      if (const auto own = pricingAmount(pricingMember(*variant, "price"))) unit = *own;
    item["variant_id"] = pricingMember(p, "variant_id");
    // The line names what it was sold as, as with a sell unit's name.
    if (variant) {
      PricingJson sold = PricingJson::object();
      for (const char* key : {"id", "size", "color"})
        if (const PricingJson& v = pricingMember(*variant, key); !v.is_null()) sold[key] = v;
      item["variant"] = std::move(sold);
    }
  }
  if (const std::string unitId = pricingMemberText(p, "sell_unit_id"); !unitId.empty()) {
    const PricingJson* sellUnit = pricingFindById(pricingMember(shown, "sell_units"), unitId);
    if (catalog && !sellUnit)
      return pricingRefused("unknown_sell_unit", "Product " + productId + " has no sell unit " + unitId);
    item["sell_unit_id"] = pricingMember(p, "sell_unit_id");
    if (sellUnit) {
      // Replaces even a variant's price. A sell unit without a price gives 0, whereas a variant
      // without one keeps the product's.
      unit = pricingAmount(pricingMember(*sellUnit, "price")).value_or(0);
      const PricingJson& name = pricingMember(*sellUnit, "name_en");
      item["sell_unit_name"] = name.is_null() ? pricingMember(*sellUnit, "name_ar") : name;
      item["unit_factor"] = pricingMember(*sellUnit, "factor");
    }
  }
  PricingJson options = PricingJson::array();
  const PricingJson& chosen = pricingMember(p, "options");
  if (chosen.is_array())
    for (const PricingJson& id : chosen) {
      const std::string optionId = pricingTrimmed(pricingText(id));
      const PricingJson* option = pricingFindOption(shown, optionId);
      if (catalog && !option)
        return pricingRefused("unknown_option", "Product " + productId + " has no option " + optionId);
      const PricingMicros delta = option ? pricingAmount(pricingMember(*option, "price_delta")).value_or(0) : 0;
      // Added to whichever price was chosen above; a negative delta lowers it.
      unit += delta;
      options.push_back({{"id", id},
                         {"name_ar", option ? pricingMember(*option, "name_ar") : PricingJson()},
                         {"name_en", option ? pricingMember(*option, "name_en") : PricingJson()},
                         {"price_delta", pricingMoney(delta, decimals)}});
    }
  // An offline sale keeps the price it was sold at, add-ons included.
  if (const auto captured = pricingAmount(pricingMember(p, "captured_unit_price")); captured && *captured >= 0)
    unit = *captured;
  // Comes last so that it beats the captured price too. A negative value is ignored in both, but 0
  // is accepted.
  if (const auto override = pricingAmount(pricingMember(p, "price_override")); override && *override >= 0)
    unit = *override;

  // The quantity is turned back into a plain count, so the result stays in millionths: 13.50 x 2
  // is 27000000.
  line.total = unit * (quantity / kPricingUnit);
  const PricingJson& weightJson = pricingMember(p, "weight");
  if (!weightJson.is_null()) {
    const std::optional<PricingMicros> weight = pricingAmount(weightJson);
    if (!weight || *weight <= 0)
      return pricingRefused("invalid_weight", "The weight of product " + productId + " is no number above 0");
    // The weight multiplies the whole line: a unit price of 20, quantity 1 and weight 0.35 give
    // 7.00.
    line.total = pricingTimes(line.total, *weight);
  }
  // A discount can at most empty its line. The upper bound is lifted to 0 because options may push
  // a total below it, and clamp needs its bounds in order.
  line.discount = std::clamp<PricingMicros>(pricingAmount(pricingMember(p, "manual_discount")).value_or(0), 0,
                                            pricingAtLeastZero(line.total));

  item["price"] = pricingMoney(unit, decimals);
  item["discount"] = pricingMoney(line.discount, decimals);
  // Written from the unrounded unit price, so 3 units at 0.333333 show a price of "0.33" and a
  // total of "1.00".
  item["total_price"] = pricingMoney(line.total, decimals);
  item["sub_total"] = pricingMoney(line.total, decimals);
  if (!weightJson.is_null()) {
    item["weight"] = weightJson;
    const std::string unitName = pricingMemberText(shown, "price_unit");
    item["weight_unit"] = unitName.empty() ? "kg" : unitName;
  }
  if (p.contains("note")) item["note"] = pricingMember(p, "note");
  // A pharmacy's line keeps the box it was sold from and its prescription.
  for (const char* key : {"product_batch_id", "rx"})
    if (p.contains(key)) item[key] = pricingMember(p, key);
  if (!options.empty()) item["options"] = options;
  if (product) item["product"] = pricingProductOf(*product);
  return line;
}

// The offers answer the back end gave the till for this store (the seed's
// "offers"."evaluate"), when it took something off: lines, free items or a
// delivery discount. Null otherwise.
const PricingJson* pricingOffersAnswer(const PricingJson& seed)
{
  const PricingJson& evaluate = pricingMember(pricingMember(seed, "offers"), "evaluate");
  const PricingJson& status = pricingMember(evaluate, "status");
  // A missing status counts as success; any other than 200 means the till got no offers.
  if (!status.is_null() && status != 200) return nullptr;
  const PricingJson& answer = pricingMember(evaluate, "answer");
  const PricingJson& data = pricingMember(answer, "data");
  // The answer may be wrapped in "data" or stand bare; both are read alike.
  const PricingJson& e = data.is_object() ? data : answer;
  if (!e.is_object() || pricingMember(e, "enabled") == false) return nullptr;
  const auto some = [&](const char* key) {
    const PricingJson& list = pricingMember(e, key);
    return list.is_array() && std::any_of(list.begin(), list.end(), [](const PricingJson& x) { return x.is_object(); });
  };
  const bool delivery = pricingAmount(pricingMember(pricingMember(e, "delivery"), "discount")).value_or(0) > 0;
  return some("lines") || some("free_items") || delivery ? &e : nullptr;
}

struct PricingOffered {
  PricingMicros total = 0, tax = 0, discount = 0;
};

// The order priced by an offers answer, as the till prices it: the answer's
// total and tax, less the cart's manual discount (capped at what the offers
// left) with its service charge and tax, as one exact fraction rounded once.
PricingOffered pricingByOffers(const PricingJson& e, const PricingTaxSettings& s, PricingMicros manual)
{
  const int d = s.decimals;
  const PricingWide hundred = 100 * kPricingUnit;
  const PricingMicros subtotal = pricingAmount(pricingMember(e, "subtotal")).value_or(0);
  const PricingMicros offered = pricingAmount(pricingMember(e, "discount_total")).value_or(0);
  const PricingMicros total = pricingAmount(pricingMember(e, "total")).value_or(0);
  const PricingMicros tax = pricingAmount(pricingMember(pricingMember(e, "tax"), "amount")).value_or(0);
  PricingMicros combined = s.vatRate;
  for (const PricingExtra& x : s.extras) combined += x.rate;
  // The manual discount can only take what the offers left: with a subtotal of 100, offers of 30
  // and a manual 80, the share is 70.
  const PricingWide share = manual > 0 ? std::min(manual, pricingAtLeastZero(subtotal - offered)) : 0;
  // y, the share with its service charge, is share x (100 + svc) / 100.
  const PricingWide y = share * (hundred + s.servicePct);
  // Kept as numerator and denominator so nothing is rounded yet. For a share of 10 with 10 percent
  // service and 15 percent tax on top, 11 becomes 12.65 off the total and 1.65 off the tax; with
  // inclusive prices, 11 off the total and 11 x 15 / 115 off the tax.
  PricingWide grossNum, grossDen, taxNum, taxDen;
  if (s.inclusive) {
    grossNum = y;
    grossDen = hundred;
    taxNum = y * combined;
    taxDen = hundred * (hundred + combined);
  } else {
    grossNum = y * (hundred + combined);
    grossDen = hundred * hundred;
    taxNum = y * combined;
    taxDen = hundred * hundred;
  }
  const PricingWide step = pricingStep(d);
  const auto less = [&](PricingMicros from, PricingWide num, PricingWide den) {
    // Brings the amount to the same denominator, subtracts, and rounds once to the currency's
    // step: 100 less 12.65 is 87.35. A result below 0 becomes 0.
    return pricingAtLeastZero(PricingMicros(pricingDivideHalfAway(PricingWide(from) * den - num, den * step) * step));
  };
  PricingOffered out;
  out.total = less(total, grossNum, grossDen);
  out.tax = combined > 0 ? less(tax, taxNum, taxDen) : pricingAtLeastZero(pricingRound(tax, d));
  out.discount = offered + manual;
  return out;
}

}  // namespace

// Prices each line first, then the sum, and reads the seed without changing it. Line discounts
// come off before service charge and tax; the delivery fee is added after them.
OrderPricing priceOrder(const PricingJson& seed, const PricingJson& body, const std::string& branchId)
{
  OrderPricing out;
  const PricingTaxSettings settings = pricingTaxSettings(seed, branchId);
  const int d = settings.decimals;
  const PricingJson& products = pricingMember(seed, "products");
  // A seed without a product list is priced with no catalog, but an empty list is a catalog, and
  // every product is then unknown.
  const PricingJson* catalog = products.is_array() ? &products : nullptr;

  PricingMicros subtotal = 0;
  PricingMicros discount = 0;
  const PricingJson& lines = pricingMember(body, "products");
  if (lines.is_array())
    for (const PricingJson& p : lines) {
      if (!p.is_object()) continue;
      PricingLine line = pricingLine(catalog, p, d);
      if (!line.refusal.empty()) {
        out.refusal = line.refusal;
        out.message = line.message;
        // One refused line refuses the order, so the lines already priced are thrown away and no
        // totals are set.
        out.items = PricingJson::array();
        return out;
      }
      subtotal += line.total;
      discount += line.discount;
      out.items.push_back(std::move(line.item));
    }

  const PricingTotals t = pricingEngine(settings, subtotal - discount);
  PricingMicros total = t.total;
  // Added after the engine, so the fee carries neither service charge nor tax. The offers branch
  // below uses the answer's total and not this one.
  if (pricingMemberText(body, "order_type") == "delivery")
    total += pricingAtLeastZero(pricingAmount(pricingMember(body, "delivery_fee")).value_or(0));

  PricingJson taxLines = PricingJson::array();
  // The VAT line comes first and is written even at a rate of 0.
  taxLines.push_back({{"type", "vat"},
                      {"name_ar", settings.vatNameAr},
                      {"name_en", settings.vatNameEn},
                      {"rate", pricingRate(settings.vatRate)},
                      {"amount", pricingMoney(t.vat, d)}});
  for (size_t i = 0; i < settings.extras.size(); ++i)
    taxLines.push_back({{"type", settings.extras[i].type},
                        {"name_ar", settings.extras[i].nameAr},
                        {"name_en", settings.extras[i].nameEn},
                        {"rate", pricingRate(settings.extras[i].rate)},
                        {"amount", pricingMoney(t.extraAmounts[i], d)}});
  // An order placed with the offers the till applied is priced by the same
  // answer, so the till, its receipt and the back end agree.
  if (const PricingJson* offers = pricingMember(body, "apply_offers") == true ? pricingOffersAnswer(seed) : nullptr) {
    const PricingOffered o = pricingByOffers(*offers, settings, discount);
    // The answer's own tax lines are preferred; ours stand in when it has none.
    const PricingJson& lines = pricingMember(pricingMember(*offers, "tax"), "lines");
    out.totals = {{"sub_total", pricingMoney(subtotal, d)},
                  {"discount", pricingMoney(o.discount, d)},
                  {"tax_rate", pricingRate(settings.vatRate)},
                  {"tax_amount", pricingMoney(o.tax, d)},
                  {"tax_lines", lines.is_array() && !lines.empty() ? lines : taxLines},
                  {"total_price", pricingMoney(o.total, d)}};
    return out;
  }
  out.totals = {{"sub_total", pricingMoney(subtotal, d)},
                {"discount", pricingMoney(discount, d)},
                {"tax_rate", pricingRate(settings.vatRate)},
                {"tax_amount", pricingMoney(pricingAtLeastZero(t.tax), d)},
                {"tax_lines", taxLines},
                {"total_price", pricingMoney(pricingAtLeastZero(pricingRound(total, d)), d)}};
  return out;
}

}  // namespace vtest
