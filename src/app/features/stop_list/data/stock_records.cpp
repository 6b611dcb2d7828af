/*
 * Turns loosely typed server JSON into the rows of the availability screen, and queued changes
 * into JSON and back. A stop-list body is first indexed by id; each product and each of its
 * options then looks up its own entry there, and the entry and the object together give the state
 * and the resume time. The small readers at the top take missing members and values of the wrong
 * type without throwing, and the row building relies on that. Ids are compared as text throughout.
 */
#include "features/stop_list/data/stock_records.h"

#include <QtCore/QDateTime>

#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/time_text.h"

namespace vel {

namespace {

using StockJson = nlohmann::ordered_json;

// The pointer leads into `j` and lasts only as long as `j` is alive and unchanged. A member that
// is present but null still gives a pointer, so a caller that cares must test for null itself.
const StockJson* stockMember(const StockJson& j, const char* key) {
  if (!j.is_object()) return nullptr;
  const auto it = j.find(key);
  return it == j.end() ? nullptr : &*it;
}

QString stockMemberText(const StockJson& j, const char* key) {
  const StockJson* v = stockMember(j, key);
  return v ? stockJsonText(*v) : QString();
}

// A resume time counts when it is there, not blank and not the text "null".
bool stockHasResume(const StockJson& j) {
  const StockJson* v = stockMember(j, "resume_at");
  if (!v || v->is_null()) return false;
  const QString t = stockJsonText(*v).trimmed();
  return !t.isEmpty() && t != QLatin1String("null");
}

// The entry's time comes first, then the object's own. The check before each access is required:
// operator[] on a const JSON object must not be given a missing key.
std::optional<QString> stockResumeOf(const StockJson* entry, const StockJson& object) {
  if (entry && stockHasResume(*entry)) return stockJsonText((*entry)["resume_at"]);
  if (stockHasResume(object)) return stockJsonText(object["resume_at"]);
  return std::nullopt;
}

// A group "Size" with the option "Large" reads "Size · Large"; an empty part is left out together
// with its separator.
QString joinedOptionName(const StockJson& group, const StockJson& option, const char* key) {
  QStringList parts;
  for (const QString& p : {stockMemberText(group, key), stockMemberText(option, key)})
    if (!p.isEmpty()) parts << p;
  return parts.join(QStringLiteral(" · "));
}

void indexEntries(const StockJson& body, const char* list, const char* idKey,
                  std::map<QString, StockJson>& into) {
  const StockJson* arr = stockMember(body, list);
  if (!arr || !arr->is_array()) return;
  for (const StockJson& e : *arr) {
    if (!e.is_object()) continue;
    // The id goes through text, so the number 12 in one body and the string "12" in another meet
    // under the same key.
    into[stockMemberText(e, idKey)] = e;
  }
}

}  // namespace

QString itemStateWire(ItemState state) {
  switch (state) {
    case ItemState::available: return QStringLiteral("available");
    case ItemState::soldOutToday: return QStringLiteral("sold_out_today");
    case ItemState::stopped: return QStringLiteral("stopped");
  }
  return QStringLiteral("available");
}

std::optional<ItemState> itemStateFromWire(const QString& word) {
  // Compares against itemStateWire() so that both directions share one list of words. The match is
  // exact: other spellings or letter case give nothing.
  for (ItemState s : {ItemState::available, ItemState::soldOutToday, ItemState::stopped})
    if (itemStateWire(s) == word) return s;
  return std::nullopt;
}

QString itemStateLabelKey(ItemState state) {
  switch (state) {
    case ItemState::available: return QStringLiteral("Available");
    case ItemState::soldOutToday: return QStringLiteral("Sold out today");
    case ItemState::stopped: return QStringLiteral("Stopped");
  }
  return {};
}

QString itemStateIcon(ItemState state) {
  switch (state) {
    case ItemState::available: return QStringLiteral("check_circle");
    case ItemState::soldOutToday: return QStringLiteral("schedule");
    case ItemState::stopped: return QStringLiteral("cancel");
  }
  return {};
}

// Strings are taken out directly because dump() would put them in quotes. Other values keep their
// JSON form, such as 12.5 or true, and arrays and objects become their JSON text.
QString stockJsonText(const StockJson& value) {
  if (value.is_string()) return QString::fromStdString(value.get<std::string>());
  if (value.is_null() || value.is_discarded()) return {};
  return QString::fromStdString(value.dump());
}

std::optional<QString> cleanStockValue(const StockJson& value) {
  const QString t = stockJsonText(value).trimmed();
  if (t.isEmpty() || t == QLatin1String("null")) return std::nullopt;
  return t;
}

QString StockRow::displayName(bool arabic) const {
  if (arabic) return nameAr.isEmpty() ? nameEn : nameAr;
  return nameEn.isEmpty() ? nameAr : nameEn;
}

StopListIndex StopListIndex::fromBody(const StockJson& body) {
  StopListIndex out;
  if (!body.is_object()) return out;
  indexEntries(body, "data", "product_id", out.products);
  indexEntries(body, "options", "option_id", out.options);
  return out;
}

// Being on the stop list is enough to be unavailable: an entry with a missing or unknown status
// counts as stopped. Without an entry an unknown status means available. In both cases "stopped"
// with a resume time becomes soldOutToday, so `stopped` is left for stops without a time to end.
ItemState stockStateOf(const StockJson* entry, const StockJson& object) {
  if (entry) {
    const QString status = stockMemberText(*entry, "stock_status");
    if (status == QLatin1String("sold_out_today")) return ItemState::soldOutToday;
    if (status == QLatin1String("stopped") && stockHasResume(*entry)) return ItemState::soldOutToday;
    return ItemState::stopped;
  }
  const QString status = stockMemberText(object, "stock_status");
  if (status == QLatin1String("sold_out_today")) return ItemState::soldOutToday;
  if (status == QLatin1String("stopped")) return stockHasResume(object) ? ItemState::soldOutToday : ItemState::stopped;
  return ItemState::available;
}

// Builds one row, with unusable parts left at their defaults. The order matters in two places: the
// id must be set before the stop-list lookup, and the label stock before the label choices that
// take it.
StockRow stockRowFromJson(const StockJson& product, const StopListIndex& stopList) {
  StockRow row;
  if (const StockJson* p = stockMember(product, "price")) {
    const QString t = stockJsonText(*p).trimmed();
    // A blank price leaves the field unset instead of being parsed.
    if (!t.isEmpty()) row.price = Decimal::parse(t);
  }
  if (const StockJson* b = stockMember(product, "barcode")) row.barcode = cleanStockValue(*b);
  if (const StockJson* c = stockMember(product, "product_code")) row.productCode = cleanStockValue(*c);
  row.id = stockMemberText(product, "id");
  row.labelStock = labelStockFromJson(product);
  row.labelChoices = LabelChoice::listFromJson(product, row.labelStock);
  // The plain "name" stands in for each language that has no name of its own, so a product with
  // only "name" shows it in both.
  const QString plain = stockMemberText(product, "name");
  row.nameAr = stockMemberText(product, "name_ar");
  if (row.nameAr.isEmpty()) row.nameAr = plain;
  row.nameEn = stockMemberText(product, "name_en");
  if (row.nameEn.isEmpty()) row.nameEn = plain;
  if (const StockJson* cat = stockMember(product, "category"); cat && cat->is_object())
    row.categoryId = stockMemberText(*cat, "id");

  const auto entryIt = stopList.products.find(row.id);
  // Points into the index, which must outlive this call; the row itself keeps no reference to it.
  const StockJson* entry = entryIt == stopList.products.end() ? nullptr : &entryIt->second;
  row.state = stockStateOf(entry, product);
  row.resumeAt = stockResumeOf(entry, product);

  if (const StockJson* groups = stockMember(product, "option_groups"); groups && groups->is_array()) {
    for (const StockJson& group : *groups) {
      const StockJson* options = stockMember(group, "options");
      if (!group.is_object() || !options || !options->is_array()) continue;
      for (const StockJson& option : *options) {
        if (!option.is_object()) continue;
        StockOptionRow o;
        o.id = stockMemberText(option, "id");
        const auto optIt = stopList.options.find(o.id);
        const StockJson* optEntry = optIt == stopList.options.end() ? nullptr : &optIt->second;
        o.nameAr = joinedOptionName(group, option, "name_ar");
        o.nameEn = joinedOptionName(group, option, "name_en");
        // An option is judged by its own entry and status only; the state of its product is not
        // passed down.
        o.state = stockStateOf(optEntry, option);
        o.resumeAt = stockResumeOf(optEntry, option);
        row.options.push_back(std::move(o));
      }
    }
  }

  // The effective route wins over the product's own. When both are empty the row keeps its
  // default, "kitchen".
  QString route = stockMemberText(product, "kitchen_route_effective");
  if (route.isEmpty()) route = stockMemberText(product, "kitchen_route");
  if (!route.isEmpty()) row.kitchenRoute = route;
  return row;
}

std::vector<StockRow> stockRowsFrom(const std::vector<StockJson>& products, const StockJson& stopListBody) {
  // Indexed once for all rows, so each product costs a map lookup and not a scan of the stop list.
  // There is one row per product, in the order given.
  const StopListIndex index = StopListIndex::fromBody(stopListBody);
  std::vector<StockRow> rows;
  rows.reserve(products.size());
  for (const StockJson& p : products) rows.push_back(stockRowFromJson(p, index));
  return rows;
}

QString stockPriceText(const Decimal& price) { return price.isWhole() ? price.toFixed(0) : price.toFixed(2); }

QString stockResumeText(const QString& resumeAt) { return stockResumeText(resumeAt, I18n::instance().language()); }

QString stockResumeText(const QString& resumeAt, const QString& language) {
  // The form with milliseconds is tried first, then the plain ISO form; only when both fail is the
  // text shown as it came.
  QDateTime at = QDateTime::fromString(resumeAt.trimmed(), Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(resumeAt.trimmed(), Qt::ISODate);
  if (!at.isValid()) return resumeAt;
  return localTimeText(at, QStringLiteral("ddd HH:mm"), language);
}

// A value that is not stored becomes empty text. The rest is trimmed, since scopes are compared
// exactly and a stray space would make one account look like two.
OpScope OpScope::signedIn(const CacheHelper& prefs) {
  OpScope s;
  s.storeId = prefs.getDataString(QStringLiteral("storeId")).value_or(QString()).trimmed();
  s.branchId = prefs.getDataString(QStringLiteral("branchId")).value_or(QString()).trimmed();
  if (auto cached = CachingData::getCachedUserData(prefs); cached && cached->user && cached->user->id)
    s.userId = cached->user->id->trimmed();
  return s;
}

// These key names are the stored format that fromJson() reads back, so renaming one would make
// changes already in the queue unreadable or strip their account.
StockJson PendingOp::toJson() const {
  return StockJson{{"kind", kind.toStdString()},
                   {"id", id.toStdString()},
                   {"state", state.toStdString()},
                   {"store_id", scope.storeId.toStdString()},
                   {"branch_id", scope.branchId.toStdString()},
                   {"user_id", scope.userId.toStdString()}};
}

std::optional<PendingOp> PendingOp::fromJson(const StockJson& j) {
  if (!j.is_object()) return std::nullopt;
  // Only missing and null are refused. Empty text passes, and the state word is not checked
  // against the known states.
  for (const char* key : {"kind", "id", "state"}) {
    const StockJson* v = stockMember(j, key);
    if (!v || v->is_null()) return std::nullopt;
  }
  PendingOp op;
  op.kind = stockMemberText(j, "kind");
  op.id = stockMemberText(j, "id");
  op.state = stockMemberText(j, "state");
  // Written before changes carried their account: they match no account.
  op.scope.storeId = stockMemberText(j, "store_id");
  op.scope.branchId = stockMemberText(j, "branch_id");
  op.scope.userId = stockMemberText(j, "user_id");
  return op;
}

}  // namespace vel
