/*
 * Keeps one store's tax rules and picks from them the rates that apply today. Rules enter memory
 * either from the server through refresh() or, on the first question asked before that, from the
 * preference through load(); both paths read them with PosTaxRule::fromJson(). vatRate() and
 * extraTaxes() get the list from rulesFor(), which withholds it when it belongs to another store.
 * They then filter by date and scope, without changing the rules.
 */
#include "core/tax/pos_tax_rules.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QMap>

#include <algorithm>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

// Absent stays absent; anything else as text, trimmed; empty counts as absent.
std::optional<QString> cleanStr(const Json& v)
{
  const auto s = coerceString(v);
  if (!s) return std::nullopt;
  const QString t = s->trimmed();
  if (t.isEmpty()) return std::nullopt;
  return t;
}

Json posTaxRulesTextOrNull(const std::optional<QString>& s) { return s ? Json(s->toStdString()) : Json(nullptr); }

bool posTaxRulesNonEmpty(const std::optional<QString>& s) { return s && !s->isEmpty(); }

// A number as it is; anything else read as the text it writes as, so a
// boolean or an object gives no rate.
std::optional<Decimal> readRate(const Json& v)
{
  if (v.is_number()) return coerceDecimal(v);
  if (v.is_string()) return Decimal::parse(QString::fromStdString(v.get<std::string>()));
  return std::nullopt;
}

}  // namespace

std::optional<PosTaxRule> PosTaxRule::fromJson(const Json& v)
{
  if (!v.is_object()) return std::nullopt;
  const auto rate = readRate(jsonField(v, "rate"));
  // A rule without a readable rate is dropped as a whole, while the other fields may be missing.
  if (!rate) return std::nullopt;
  PosTaxRule r;
  // A missing or blank type counts as VAT, so such a rule competes in vatRate() and stays out of
  // extraTaxes().
  r.taxType = cleanStr(jsonField(v, "tax_type")).value_or(QStringLiteral("vat"));
  r.rate = *rate;
  r.nameAr = cleanStr(jsonField(v, "name_ar"));
  r.nameEn = cleanStr(jsonField(v, "name_en"));
  r.branchId = cleanStr(jsonField(v, "branch_id"));
  r.categoryId = cleanStr(jsonField(v, "category_id"));
  r.productId = cleanStr(jsonField(v, "product_id"));
  r.effectiveFrom = cleanStr(jsonField(v, "effective_from"));
  r.effectiveTo = cleanStr(jsonField(v, "effective_to"));
  return r;
}

Json PosTaxRule::toJson() const
{
  Json j = Json::object();
  j["tax_type"] = taxType.toStdString();
  j["rate"] = rate.toJson();
  j["name_ar"] = posTaxRulesTextOrNull(nameAr);
  j["name_en"] = posTaxRulesTextOrNull(nameEn);
  j["branch_id"] = posTaxRulesTextOrNull(branchId);
  j["category_id"] = posTaxRulesTextOrNull(categoryId);
  j["product_id"] = posTaxRulesTextOrNull(productId);
  j["effective_from"] = posTaxRulesTextOrNull(effectiveFrom);
  j["effective_to"] = posTaxRulesTextOrNull(effectiveTo);
  return j;
}

// Both ends are inclusive: a rule from "2025-01-01" to "2025-01-31" is active on "2025-01-31" and
// no longer on "2025-02-01". An end with a time part still covers its day, because the longer text
// sorts after the bare date.
bool PosTaxRule::activeOn(const QString& date) const
{
  if (!effectiveFrom || *effectiveFrom > date) return false;
  return !effectiveTo || *effectiveTo >= date;
}

QString PosTaxRules::today()
{
  const QDate d = Clock::now().toLocalTime().date();
  // Month and day are padded to two digits so that text order is date order; unpadded,
  // "2025-10-01" would sort before "2025-9-01".
  return QStringLiteral("%1-%2-%3")
      .arg(d.year())
      .arg(d.month(), 2, 10, QLatin1Char('0'))
      .arg(d.day(), 2, 10, QLatin1Char('0'));
}

QCoro::Task<void> PosTaxRules::refresh(std::optional<QString> storeId, QString token)
{
  if (!storeId || storeId->isEmpty()) co_return;
  try {
    const HttpResult reply = co_await http_.getDataWithToken(token, QStringLiteral("/store/tax-rules"));
    if (!reply.ok()) co_return;
    const Json& body = reply.data();
    if (!body.is_object()) co_return;
    const auto data = body.find("data");
    // An empty list passes this check and replaces the held rules; only a reply without a list
    // leaves them alone.
    if (data == body.end() || !data->is_array()) co_return;
    QList<PosTaxRule> fresh;
    for (const auto& e : *data)
      if (auto r = PosTaxRule::fromJson(e)) fresh.append(std::move(*r));

    // Set here as well, so that a later load() does not put the stored copy over the fresh rules.
    // Memory changes before the write below is awaited, so prices asked for in the meantime
    // already use the new list.
    loaded_ = true;
    storeId_ = storeId;
    rules_ = fresh;

    Json stored = Json::object();
    stored["store_id"] = storeId->toStdString();
    Json list = Json::array();
    for (const auto& r : fresh) list.push_back(r.toJson());
    stored["rules"] = std::move(list);
    co_await prefs_.putString(kPrefKey, QString::fromStdString(stored.dump()));
  } catch (...) {
    // The rules held before stay in use.
    reportCaught(u"refreshing the tax rules");
  }
}

void PosTaxRules::load()
{
  if (loaded_) return;
  // Set before the read, so the preference is tried once per object, whether or not it yields
  // rules.
  loaded_ = true;
  try {
    const auto text = prefs_.getDataString(kPrefKey);
    if (!text || text->isEmpty()) return;
    // With exceptions turned off, malformed text parses to a discarded value, which the
    // is_object() test below turns away.
    const Json j = Json::parse(text->toStdString(), nullptr, false);
    if (!j.is_object()) return;
    storeId_ = coerceString(jsonField(j, "store_id"));
    const Json& list = jsonField(j, "rules");
    if (!list.is_array()) return;
    QList<PosTaxRule> read;
    for (const auto& e : list)
      if (auto r = PosTaxRule::fromJson(e)) read.append(std::move(*r));
    rules_ = std::move(read);
  } catch (...) {
    // Unreadable: no rules, as for a list never stored.
    rules_.reset();
    reportCaught(u"reading the kept tax rules");
  }
}

// Returns nullptr when no rules are held or they belong to another store; callers treat that like
// an empty list. The pointer leads into rules_, which refresh() replaces, so use it at once and do
// not keep it across a co_await.
const QList<PosTaxRule>* PosTaxRules::rulesFor(const std::optional<QString>& storeId)
{
  load();
  if (!posTaxRulesNonEmpty(storeId) || !storeId_ || *storeId != *storeId_ || !rules_) return nullptr;
  return &*rules_;
}

Decimal PosTaxRules::vatRate(const std::optional<QString>& branchId, const std::optional<QString>& storeId,
                             const Decimal& fallback)
{
  const QList<PosTaxRule>* rules = rulesFor(storeId);
  if (!rules || rules->isEmpty()) return fallback;
  const QString d = today();

  // Latest start wins; on equal starts the earlier rule in server order.
  const auto pick = [&](auto&& filter) -> const PosTaxRule* {
    const PosTaxRule* kept = nullptr;
    for (const auto& r : *rules) {
      if (!r.isVat() || !r.activeOn(d) || !filter(r)) continue;
      // The strict comparison keeps the first of two equal starts. effectiveFrom can be
      // dereferenced because activeOn() is false for a rule without one.
      if (!kept || *r.effectiveFrom > *kept->effectiveFrom) kept = &r;
    }
    return kept;
  };

  // Scope outranks date: an active branch rule of 5 from "2024-01-01" wins over a store-wide 15
  // from "2025-01-01". A branch rate of 0 is returned too, not passed over for the store-wide
  // rate.
  if (posTaxRulesNonEmpty(branchId)) {
    const PosTaxRule* own = pick([&](const PosTaxRule& r) {
      return r.branchId == branchId && !r.categoryId && !r.productId;
    });
    if (own) return own->rate;
  }
  const PosTaxRule* storeWide = pick([](const PosTaxRule& r) { return !r.branchId && !r.categoryId && !r.productId; });
  return storeWide ? storeWide->rate : fallback;
}

QList<PosExtraTax> PosTaxRules::extraTaxes(const std::optional<QString>& branchId,
                                           const std::optional<QString>& storeId)
{
  QList<PosExtraTax> out;
  const QList<PosTaxRule>* rules = rulesFor(storeId);
  if (!rules || rules->isEmpty()) return out;
  const QString d = today();

  QList<const PosTaxRule*> active;
  for (const auto& r : *rules)
    if (!r.isVat() && r.activeOn(d)) active.append(&r);
  // Puts the latest start first. The sort must be stable so that rules with equal starts stay in
  // server order, since the loop below lets the first one seen win.
  std::stable_sort(active.begin(), active.end(), [](const PosTaxRule* a, const PosTaxRule* b) {
    return a->effectiveFrom.value_or(QString()) > b->effectiveFrom.value_or(QString());
  });

  // Per type: a branch rule (2) beats a store-wide one (1); on equal
  // priority the first seen, which after the sort is the latest start.
  QMap<QString, std::pair<int, const PosTaxRule*>> kept;
  for (const PosTaxRule* r : active) {
    if (r->categoryId || r->productId) continue;
    int priority = 0;
    if (!r->branchId)
      priority = 1;
    else if (posTaxRulesNonEmpty(branchId) && *r->branchId == *branchId)
      priority = 2;
    else
      continue;
    const auto it = kept.find(r->taxType);
    // A later rule of the same type gets in only with a higher priority, so a branch rule replaces
    // a store-wide one even if it started earlier, and never the other way round.
    if (it == kept.end() || priority > it->first) kept.insert(r->taxType, {priority, r});
  }

  // QMap orders its keys by QString's operator<, code unit by code unit.
  for (auto it = kept.cbegin(); it != kept.cend(); ++it) {
    const PosTaxRule* r = it->second;
    // Zero rates are dropped only after the choice per type. With a store-wide 2 and a branch rule
    // of 0 for one type, the branch rule is kept and then skipped here, so the branch pays
    // nothing; filtering earlier would bring the 2 back.
    if (r->rate <= Decimal()) continue;
    out.append(PosExtraTax{r->taxType, r->nameAr, r->nameEn, r->rate});
  }
  return out;
}

}  // namespace vel
