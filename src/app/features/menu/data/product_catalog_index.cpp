/*
 * Keeps the catalog feed's product bodies packed in memory, maps their codes to row numbers, and
 * finds a product by scanned code, scale reference or id. A sync loads the saved file, fetches the
 * feed, parses it on a worker, applies each item through put() or remove(), renumbers with
 * settleSynced(), and saves bodies and cursor together. Lookups turn a code into a row, unpack
 * that row's body and lay it over the menu's record of the product; the menu's own codes answer
 * while no feed body is held. Packed bodies, code maps and packer depend on each other and are
 * emptied together. Once the large tier applies, the work goes to the large catalog port.
 */
#include "features/menu/data/product_catalog_index.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFile>
#include <QtCore/QThreadPool>
#include <algorithm>

#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"
#include "features/menu/data/scratch_memory.h"
#include "features/menu/domain/menu_search.h"

namespace vel {

using Json = nlohmann::ordered_json;

// Used when no large catalog port is given: loading and syncing end at once with success, and
// there are no products to show.
QCoro::Task<void> SmallTierOnly::ensureLoaded() { co_return; }
QCoro::Task<Result<Unit>> SmallTierOnly::sync(bool) { co_return Result<Unit>(Unit{}); }
std::shared_ptr<Products> SmallTierOnly::productById(const QString&) { return nullptr; }
CatalogProductList SmallTierOnly::allView() { return {}; }

namespace {

// An empty text is not a number here, and neither are digits of other scripts: just ASCII 0 to 9
// count, since the zero rules for barcodes and scale references are about those.
bool allDigits(const QString& s)
{
  if (s.isEmpty()) return false;
  for (const QChar c : s)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  return true;
}

// A value that cannot be read as text comes out as an empty string, so callers treat it like an
// empty field and test one case.
QString indexText(const Json& obj, std::string_view key) { return coerceString(jsonField(obj, key)).value_or(QString()); }

Json fieldOrNull(const Json& obj, std::string_view key) { return jsonField(obj, key); }

// A price or cost kept as text: integers as their digits, fractions in their
// shortest form with at least one digit after the point, text as it is.
Json priceText(const Json& v)
{
  if (v.is_null() || v.is_string()) return v;
  // dump() keeps the point, so 12.0 becomes "12.0" and 2.5 becomes "2.5", while the integer 12
  // becomes "12" below.
  if (v.is_number_float()) return v.dump();
  return coerceString(v).value_or(QString()).toStdString();
}

// A feed body as the index keeps it: prices and costs as text.
Json keptForm(Json body)
{
  // contains() comes first because operator[] would add a missing key as null and so change the
  // body. Text prices pass through as they are, so a body that already has this form can go
  // through again, as patchSellUnits() does by way of put().
  if (body.contains("price") && !body["price"].is_null()) body["price"] = priceText(body["price"]);
  if (body.contains("cost") && !body["cost"].is_null()) body["cost"] = priceText(body["cost"]);
  return body;
}

// A unit counts as active unless is_active is false or the number 0; a null or a text leaves it
// active.
bool isInactiveUnit(const Json& unit)
{
  const Json& a = jsonField(unit, "is_active");
  if (a.is_boolean()) return !a.get<bool>();
  if (a.is_number()) return a.get<double>() == 0.0;
  return false;
}

// Calls fn(kind, key, match) for every code of the body, in indexing order.
template <typename Fn>
void forEachCode(const Json& body, Fn&& fn)
{
  using K = ProductCatalogIndex::CodeKind;
  // A field that is no array gives nullptr, so its whole group of codes is skipped instead of
  // failing.
  const auto list = [&](std::string_view key) -> const Json* {
    const Json& v = jsonField(body, key);
    return v.is_array() ? &v : nullptr;
  };
  if (const Json* variants = list("variants"))
    for (const Json& v : *variants) {
      if (!v.is_object()) continue;
      const QString bc = withoutBlanks(indexText(v, "barcode"));
      if (bc.isEmpty()) continue;
      Json match = Json::object();
      match["id"] = fieldOrNull(v, "id");
      match["size"] = fieldOrNull(v, "size");
      match["color"] = fieldOrNull(v, "color");
      match["sku"] = fieldOrNull(v, "sku");
      // The entry carries the code as written less its blanks, not the key it is filed under: a
      // 12-digit code keeps its 12 digits here though its key has 13.
      match["barcode"] = bc.toStdString();
      match["price"] = fieldOrNull(v, "price");
      fn(K::variant, ProductCatalogIndex::barcodeKey(bc), std::move(match));
    }
  if (const Json* units = list("sell_units"))
    for (const Json& u : *units) {
      // An inactive unit hands out no code, so scanning its barcode cannot pick that unit.
      if (!u.is_object() || isInactiveUnit(u)) continue;
      const QString bc = withoutBlanks(indexText(u, "barcode"));
      if (bc.isEmpty()) continue;
      Json match = Json::object();
      match["id"] = fieldOrNull(u, "id");
      match["name_ar"] = fieldOrNull(u, "name_ar");
      match["name_en"] = fieldOrNull(u, "name_en");
      match["factor"] = fieldOrNull(u, "factor");
      match["price"] = fieldOrNull(u, "price");
      match["barcode"] = bc.toStdString();
      fn(K::sellUnit, ProductCatalogIndex::barcodeKey(bc), std::move(match));
    }
  const QString main = withoutBlanks(indexText(body, "barcode"));
  if (!main.isEmpty()) fn(K::mainBarcode, ProductCatalogIndex::barcodeKey(main), Json::object());
  if (const Json* extra = list("barcodes"))
    for (const Json& b : *extra) {
      if (!b.is_object()) continue;
      const QString bc = withoutBlanks(indexText(b, "barcode"));
      if (bc.isEmpty()) continue;
      Json match = Json::object();
      const auto id = coerceString(jsonField(b, "id"));
      match["id"] = id ? Json(id->toStdString()) : Json();
      match["barcode"] = bc.toStdString();
      const Json& kind = jsonField(b, "kind");
      // An entry without a kind is reported as "manufacturer".
      match["kind"] = kind.is_null() ? Json("manufacturer") : kind;
      fn(K::extraBarcode, ProductCatalogIndex::barcodeKey(bc), std::move(match));
    }
  const QString code = withoutBlanks(indexText(body, "product_code"));
  if (!code.isEmpty()) fn(K::productCode, ProductCatalogIndex::barcodeKey(code), Json::object());
  // Just products sold by weight get a scale reference. A blank scale_item_ref falls back to the
  // product code, and a reference that is not all digits is left out. With scale_item_ref empty
  // and product_code "00042" the key is "42".
  if (indexText(body, "sell_by") == QLatin1String("weight")) {
    QString ref = indexText(body, "scale_item_ref");
    if (ref.trimmed().isEmpty()) ref = indexText(body, "product_code");
    ref = withoutBlanks(ref);
    if (allDigits(ref)) fn(K::scaleRef, ProductCatalogIndex::bareScaleRef(ref), Json::object());
  }
}

// The catalog feed's answer, read on a worker: its products one at a time,
// each packed as soon as it is read, so that the feed never stands as one
// tree (a full feed's tree is several times the bodies it carries, and the
// room it leaves is not given back).
struct FeedItem {
  bool deleted = false;
  QString id;
  std::string packed;  // the body, when not deleted
};
struct FeedRead {
  // The two flags part three outcomes for runSync(): an unreadable answer is a failure, a readable
  // one without data is a success that changes nothing, and one with data is applied.
  bool readable = true;  // false: the answer is not JSON
  bool hasData = false;  // "data" is an object
  QString syncedAt;
  std::vector<FeedItem> items;
};

// Parses with a callback that watches depth and keys: a top-level key comes at depth 1, a key
// inside "data" at depth 2, and an element of "products" at depth 3. Each finished product is
// packed and then dropped from the tree, so what remains at the end is the small rest, such as
// synced_at.
FeedRead readFeed(const QByteArray& bytes)
{
  FeedRead out;
  // A blank answer stays readable with no data, so it does not fail the sync.
  if (bytes.trimmed().isEmpty()) return out;
  std::string topKey;
  std::string dataKey;
  bool inProducts = false;
  const auto onEvent = [&](int depth, Json::parse_event_t event, Json& parsed) {
    using E = Json::parse_event_t;
    if (event == E::key) {
      if (depth == 1) topKey = parsed.get<std::string>();
      else if (depth == 2) dataKey = parsed.get<std::string>();
      return true;
    }
    if (depth == 2 && topKey == "data" && dataKey == "products") {
      if (event == E::array_start) inProducts = true;
      else if (event == E::array_end) inProducts = false;
      return true;
    }
    // At object_end the product is complete in `parsed`. Objects nested within it end at greater
    // depths and do not come here.
    if (depth == 3 && inProducts && event == E::object_end) {
      FeedItem item;
      const Json& deleted = jsonField(parsed, "deleted");
      // Just a JSON true marks a deletion; a 1 or a "true" leaves the item a body to store.
      item.deleted = deleted.is_boolean() && deleted.get<bool>();
      item.id = indexText(parsed, "id");
      if (!item.deleted) Json::to_msgpack(parsed, item.packed);
      out.items.push_back(std::move(item));
      // Returning false makes the parser discard the product, which is what keeps the whole feed
      // from piling up as a tree.
      return false;
    }
    if (depth == 1 && event == E::object_start) dataKey.clear();
    return true;
  };
  // The last argument turns exceptions off: broken JSON gives a discarded document.
  const Json doc = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), onEvent, false);
  if (doc.is_discarded()) {
    out.readable = false;
    // Products read before the break are dropped too, so a feed cut short is not applied in part.
    out.items.clear();
    return out;
  }
  const Json& data = jsonField(doc, "data");
  out.hasData = data.is_object();
  if (!out.hasData) out.items.clear();
  else out.syncedAt = indexText(data, "synced_at");
  return out;
}

struct FileRead {
  bool exists = false;
  bool failed = false;
  std::optional<CodeIndexSnapshot> snapshot;
};

// Runs on a worker and touches nothing but the path. A file that cannot be opened or decoded is
// reported through `failed`, standard exceptions included, which readFile() answers by starting
// empty.
FileRead readIndexFile(const QString& path)
{
  FileRead out;
  QFile f(path);
  if (!f.exists()) return out;
  out.exists = true;
  if (!f.open(QIODevice::ReadOnly)) {
    out.failed = true;
    return out;
  }
  try {
    out.snapshot = decodeCodeIndex(f.readAll());
    if (!out.snapshot) out.failed = true;
  } catch (const std::exception&) {
    out.failed = true;
  }
  return out;
}

}  // namespace

QString ProductCatalogIndex::writeFailedMessage()
{
  return QStringLiteral("The product catalog could not be saved on this device.");
}

// An empty path means the default one, and a missing port is replaced by SmallTierOnly, so large_
// is always set and the methods below call it without a check.
ProductCatalogIndex::ProductCatalogIndex(HttpHelper& http, CacheHelper& prefs, QString filePath,
                                         std::shared_ptr<LargeCatalogPort> large,
                                         std::shared_ptr<ProductKitchenRoutes> routes)
    : http_(&http),
      prefs_(&prefs),
      filePath_(filePath.isEmpty() ? codeIndexPath() : std::move(filePath)),
      large_(large ? std::move(large) : std::make_shared<SmallTierOnly>()),
      routes_(std::move(routes)),
      writer_(std::make_unique<QThreadPool>())
{
  // One writer, so that file writes land in the order they were asked for.
  writer_->setMaxThreadCount(1);
}

ProductCatalogIndex::~ProductCatalogIndex()
{
  *alive_ = false;
  // Writes still queued are finished before the members go, so destruction can block for as long
  // as they take.
  writer_->waitForDone();
}

// ---- codes -----------------------------------------------------------------

QString ProductCatalogIndex::barcodeKey(const QString& code)
{
  // Brings the 12, 13 and 14-digit forms of one barcode to the same 13 digits: 012345678905 gains
  // a zero and 00012345678905 loses one, both giving 0012345678905. Indexing and lookup must both
  // use this key or they would miss each other. Running it on a key changes nothing.
  QString k = withoutBlanks(code);
  if (allDigits(k)) {
    if (k.size() == 12) return QLatin1Char('0') + k;
    if (k.size() == 14 && k.front() == QLatin1Char('0')) return k.mid(1);
  }
  return k;
}

QString ProductCatalogIndex::bareScaleRef(const QString& ref)
{
  // Leading zeros go, so "00042" and "42" meet at the same key; "000" keeps one zero.
  const QString t = ref.trimmed();
  qsizetype i = 0;
  while (i < t.size() && t[i] == QLatin1Char('0')) ++i;
  const QString bare = t.mid(i);
  return bare.isEmpty() ? QStringLiteral("0") : bare;
}

// The bytes can be read with this packer's table alone, so the packer may be reset only when no
// packed body is left.
ProductCatalogIndex::Packed ProductCatalogIndex::pack(const Json& body) { return packer_.pack(body); }

Json ProductCatalogIndex::unpack(std::string_view packed) const
{
  if (packed.empty()) return Json::object();
  return packer_.unpack(packed);
}

void ProductCatalogIndex::indexBody(CodeLayer& layer, Row row, const Json& body)
{
  forEachCode(body, [&](CodeKind kind, const QString& key, const Json&) { layer.of(kind).insert(ShortKey(key), row); });
}

// The body must be the one the row was indexed from, since its codes are worked out again from it;
// callers therefore do this before they replace or remove the stored body.
void ProductCatalogIndex::unindexBody(CodeLayer& layer, Row row, const Json& body)
{
  forEachCode(body, [&](CodeKind kind, const QString& key, const Json&) {
    auto& map = layer.of(kind);
    const auto it = map.find(ShortKey(key));
    // Two products may carry one code, and the later one indexed holds it. If rows 1 and 2 share a
    // code and row 2 holds it, taking row 1 out leaves the entry alone.
    if (it != map.end() && *it == row) map.erase(it);
  });
}

void ProductCatalogIndex::put(const Json& body)
{
  QString id = indexText(body, "id");
  // A body without an id cannot be filed and is passed over.
  if (id.isEmpty()) return;
  // The menu's record of the product holds the same id: the map by id keeps
  // that text rather than a copy of its own.
  if (const auto m = menuRow(id)) id = menuIdAt(*m);
  const Json copy = keptForm(body);
  // The old body's codes go first, while that body can still be read; after keep() it would be
  // replaced, and codes the new body lacks would stay behind.
  if (const auto held = synced_.find(id)) unindexBody(catalog_, *held, syncedBody(*held));
  const Row row = keep(id, copy);
  indexBody(catalog_, row, copy);
  // With a feed body held, pick() no longer turns to the menu's codes, so their index is let go.
  if (menuIndexed_) {
    menu_.clear();
    menuIndexed_ = false;
  }
}

// Stores just the menu's row number when that row, in kept form, equals the body, and packs the
// body otherwise. A list without sent rows gives nullopt, which equals no body, so packing
// follows.
ProductCatalogIndex::Row ProductCatalogIndex::keep(const QString& id, const Json& body)
{
  if (const auto m = menuRow(id); m && menuFeedBody(menuList_, *m) == body) return synced_.putElsewhere(id, *m);
  return synced_.put(id, pack(body));
}

int ProductCatalogIndex::syncedAsMenuRows() const
{
  int n = 0;
  synced_.forEach([&](Row row) { n += synced_.elsewhere(row) ? 1 : 0; });
  return n;
}

// To be called once menuList_ and menuById_ hold the new menu, with the replaced list as `before`:
// row numbers stored earlier point into that one. A body kept as a row moves to its new row if
// that still matches and is packed if not; a packed body becomes a row number when the new list
// has its equal. The code maps are not touched, which rests on an id keeping its synced row when
// it is put again.
void ProductCatalogIndex::keepAgainst(const MenuList& before)
{
  if (synced_.isEmpty()) return;
  const bool rowsAsSent = !menuList_.isEmpty() && menuList_.sentRowAt(0).has_value();
  static const std::vector<std::string_view> idKey = {"id"};
  // One body at a time: the bodies as trees at once would make a peak many
  // times what is kept.
  std::vector<Row> rows;
  rows.reserve(size_t(synced_.size()));
  // The row numbers are collected first because the loop below writes to synced_ as it goes.
  synced_.forEach([&](Row row) { rows.push_back(row); });
  for (const Row row : rows) {
    const std::optional<std::uint32_t> was = synced_.elsewhere(row);
    // A packed body has nothing to be compared with when the new list cannot give its rows as
    // sent, so it is left without being unpacked.
    if (!was && !rowsAsSent) continue;
    // For a packed body the id alone is read, which spares unpacking bodies the new menu does not
    // have.
    QString id = was ? *before.idAt(qsizetype(*was)) : indexText(packer_.unpackMembers(synced_.body(row), idKey), "id");
    const std::optional<Row> now = menuRow(id);
    if (!was && !now) continue;
    const Json body = was ? menuFeedBody(before, *was).value_or(Json::object()) : unpack(synced_.body(row));
    if (now) id = menuIdAt(*now);
    if (now && menuFeedBody(menuList_, *now) == body) synced_.putElsewhere(id, *now);
    else if (was) synced_.put(id, pack(body));
  }
  synced_.settle();
  packer_.settle();
}

Json ProductCatalogIndex::syncedBody(Row row) const
{
  if (const auto m = synced_.elsewhere(row)) {
    // Made only from a row of the list held now (absorbMenu moves them).
    if (auto body = menuFeedBody(menuList_, *m)) return std::move(*body);
    return Json::object();
  }
  return unpack(synced_.body(row));
}

std::optional<Json> ProductCatalogIndex::menuFeedBody(const MenuList& list, Row row)
{
  std::optional<Json> sent = list.sentRowAt(qsizetype(row));
  if (sent) *sent = keptForm(std::move(*sent));
  return sent;
}

void ProductCatalogIndex::remove(const QString& id)
{
  const auto held = synced_.find(id);
  if (!held) return;
  // The codes come from the stored body, so this has to precede its removal.
  unindexBody(catalog_, *held, syncedBody(*held));
  synced_.remove(id);
  if (synced_.isEmpty()) packer_.reset();
}

// Closes a run of put() and remove() calls. Dropping removed rows may renumber the others, and
// each code entry must follow: if row 2 becomes row 1, a code left at 2 would lead to another
// product or none. Row numbers and picks taken before this call no longer hold.
void ProductCatalogIndex::settleSynced()
{
  if (const auto renumbered = synced_.dropRemovedRows()) {
    for (CodeMap& map : catalog_.maps)
      for (auto it = map.begin(); it != map.end(); ++it) *it = (*renumbered)[*it];
  }
  synced_.settle();
  packer_.settle();
}

// The row in the answer counts in synced_ or in menuList_ depending on the flag, so the two must
// travel together.
ProductCatalogIndex::Pick ProductCatalogIndex::pick(CodeKind kind, const QString& key) const
{
  const ShortKey code(key);
  const auto& cat = catalog_.of(kind);
  if (const auto it = cat.constFind(code); it != cat.constEnd()) return {*it, false};
  // With bodies in the feed, a product only the menu has is not answered.
  if (!synced_.isEmpty()) return {};
  const auto& menu = menuCodes().of(kind);
  if (const auto it = menu.constFind(code); it != menu.constEnd()) return {*it, true};
  return {};
}

// The entry the code belongs to, read again from the body it was indexed
// from: of that body's codes of the kind with this key, the last one, which
// is the one indexing kept.
Json ProductCatalogIndex::matchOf(CodeKind kind, const QString& key, const Pick& picked) const
{
  const Json indexed = picked.fromMenu ? menuCodeLists(*menuList_.peek(picked.row)) : syncedBody(picked.row);
  Json match = Json::object();
  forEachCode(indexed, [&](CodeKind k, const QString& code, Json m) {
    if (k == kind && code == key) match = std::move(m);
  });
  return match;
}

std::optional<Json> ProductCatalogIndex::productBody(const QString& id) const
{
  const auto s = synced_.find(id);
  const auto m = menuRow(id);
  // Follows the rule of pick(): the menu alone answers while the feed has no bodies, and after
  // that an id the feed lacks is not found.
  if (!s && (!synced_.isEmpty() || !m)) return std::nullopt;
  return mergedBody(s ? std::optional<Json>(syncedBody(*s)) : std::nullopt, m);
}

std::optional<Json> ProductCatalogIndex::pickedBody(const Pick& picked) const
{
  if (picked.fromMenu) return productBody(menuIdAt(picked.row));
  // The id as put() read it from the same body.
  Json synced = syncedBody(picked.row);
  const auto m = menuRow(indexText(synced, "id"));
  return mergedBody(std::move(synced), m);
}

// Starts from the menu's body and lets each feed field replace the menu's, nulls included. The
// three selling fields are the exception: a null from the feed gives way to the menu, so
// "sell_by": null over the menu's "weight" stays "weight".
Json ProductCatalogIndex::mergedBody(std::optional<Json> synced, std::optional<Row> menuRow) const
{
  const Json menu = menuRow ? menuStoredBody(*menuList_.peek(*menuRow)) : Json::object();
  if (!synced) return menu;
  if (!menuRow) return std::move(*synced);
  Json out = menu;
  for (auto it = synced->begin(); it != synced->end(); ++it) out[it.key()] = std::move(it.value());
  for (const char* k : {"sell_by", "price_unit", "scale_item_ref"})
    if (out.contains(k) && out[k].is_null() && menu.contains(k)) out[k] = menu[k];
  return out;
}

std::optional<Json> ProductCatalogIndex::lookup(const QString& code) const
{
  if (large_->active()) return large_->lookup(code);
  const QString key = barcodeKey(code.trimmed());
  if (key.isEmpty()) return std::nullopt;
  struct Step {
    CodeKind kind;
    const char* marker;
  };
  // The order settles a code that is filed under several kinds: one that is a variant's barcode
  // and also another product's code finds the variant. Steps with a marker add the matching entry
  // to the returned body, which is a copy, so the index is unchanged.
  static constexpr Step steps[] = {{CodeKind::variant, "_matched_variant"},
                                   {CodeKind::sellUnit, "_matched_sell_unit"},
                                   {CodeKind::mainBarcode, nullptr},
                                   {CodeKind::extraBarcode, "_matched_barcode"},
                                   {CodeKind::productCode, nullptr}};
  for (const Step& step : steps) {
    const Pick picked = pick(step.kind, key);
    if (!picked.found()) continue;
    auto body = pickedBody(picked);
    if (!body) continue;
    if (step.marker) (*body)[step.marker] = matchOf(step.kind, key, picked);
    return body;
  }
  return std::nullopt;
}

std::optional<Json> ProductCatalogIndex::scaleProduct(const QString& ref) const
{
  if (large_->active()) return large_->scaleProduct(ref);
  const Pick picked = pick(CodeKind::scaleRef, bareScaleRef(ref));
  return picked.found() ? pickedBody(picked) : std::nullopt;
}

std::optional<Json> ProductCatalogIndex::productBodyById(const QString& id) const
{
  if (large_->active()) return large_->productBodyById(id);
  return productBody(id);
}

// loaded_ is set before the file has been read, so the test for bodies is what keeps this false in
// the meantime.
bool ProductCatalogIndex::isReady() const { return large_->active() || (loaded_ && !synced_.isEmpty()); }

// ---- menu layer --------------------------------------------------------------

void ProductCatalogIndex::clearMenuLayer()
{
  // Bodies kept as menu rows can be read just through menuList_, which is why dropSecondCopy()
  // empties the synced bodies before coming here.
  menu_.clear();
  menuIndexed_ = false;
  menuList_ = MenuList();
  menuById_ = {};
}

void ProductCatalogIndex::patchSellUnits(const QString& productId, const Json& sellUnits)
{
  const auto held = synced_.find(productId);
  if (!held) return;
  // Works on a copy because put() needs the stored body unchanged to take its old codes out.
  Json copy = syncedBody(*held);
  copy["sell_units"] = sellUnits;
  put(copy);
  settleSynced();
  // The cursor stays where it was: this change did not come from the feed, so the next sync must
  // still ask from the same point.
  persist(cursor_);  // not awaited: the write is queued behind any other
}

// ---- state -------------------------------------------------------------------

void ProductCatalogIndex::emptySynced()
{
  synced_.clear();
  catalog_.clear();
  packer_.reset();
}

// Frees the small tier's copy once the large tier serves the catalog; the file stays on disk. With
// loaded_ false, a return to the small tier reads it again, and the new generation makes a file
// read still under way discard its result.
void ProductCatalogIndex::dropSecondCopy()
{
  if (synced_.isEmpty() && menuById_.empty()) return;
  emptySynced();
  clearMenuLayer();
  cursor_.clear();
  dataScope_.reset();
  loaded_ = false;
  ++generation_;
}

// Names whose data the bodies are: store 12 with branch 3 gives "12|3", and neither gives "|".
// runSync() compares it to notice a change of store or branch.
QString ProductCatalogIndex::currentScope() const
{
  if (!prefs_) return QStringLiteral("|");
  return prefs_->getDataString("storeId").value_or(QString()) + QLatin1Char('|') +
         prefs_->getDataString("branchId").value_or(QString());
}

PackedCodeIndex ProductCatalogIndex::snapshot(const QString& cursor) const
{
  // A body kept as the menu's row goes to the writer as that row's number,
  // after a byte no packed body starts with.
  constexpr char kMenuRow = char(0xff);
  PackedCodeIndex s;
  s.scope = dataScope_.value_or(currentScope());
  s.cursor = cursor;
  s.bodies.reserve(size_t(synced_.size()));
  synced_.forEach([&](Row row) {
    // Row 42 of the menu goes out as the marker byte followed by "42", and the unpack function
    // below turns that back into the row's body.
    if (const auto m = synced_.elsewhere(row)) s.bodies.push_back(kMenuRow + std::to_string(*m));
    else s.bodies.emplace_back(synced_.body(row));
  });
  // The writer reads the bodies on its worker with the table as it is now,
  // which the packer no longer changes, and the menu's rows as this list
  // holds them, which never change.
  s.unpack = [shapes = packer_.shapes(), menu = menuList_](const std::string& body) {
    if (body.empty() || body.front() != kMenuRow) return shapes->unpack(body);
    return menuFeedBody(menu, Row(std::stoul(body.substr(1)))).value_or(Json::object());
  };
  return s;
}

QCoro::Task<bool> ProductCatalogIndex::persist(QString cursor)
{
  // The snapshot is taken before the first suspension, so later changes to the index do not reach
  // this write.
  PackedCodeIndex snap = snapshot(cursor);
  const QString path = filePath_;
  QFuture<bool> write = QtConcurrent::run(writer_.get(), [snap = std::move(snap), path]() mutable {
    const bool written = writeFileAtomically(path, [&snap](QIODevice& out) { return writeCodeIndex(out, snap); });
    // Emptied on the worker, before scratch memory is given back, so that the room it took can be
    // part of that.
    snap = {};
    releaseScratchMemoryNow();
    return written;
  });
  // Noted before waiting, so that flushWrites() sees a write nobody awaits.
  lastWrite_ = write;
  co_return co_await write;
}

// Waiting for the newest write is enough, as the single writer thread has finished the earlier
// ones by then.
QCoro::Task<void> ProductCatalogIndex::flushWrites()
{
  QFuture<bool> last = lastWrite_;
  if (last.isValid()) co_await last;
}

QCoro::Task<bool> ProductCatalogIndex::readFile()
{
  const quint64 generation = generation_;
  const QString path = filePath_;
  const auto job = [path] { return readIndexFile(path); };
  const FileRead read = co_await QtConcurrent::run(job);
  // clear() or dropSecondCopy() ran while the file was being read: its bodies belong to a state
  // that is gone and must not come back.
  if (generation != generation_) co_return false;
  if (read.failed || !read.snapshot) {
    emptySynced();
    co_return read.exists;
  }
  emptySynced();
  for (const Json& b : read.snapshot->bodies) put(b);
  settleSynced();
  if (read.snapshot->hasCursor) {
    cursor_ = read.snapshot->cursor;
    dataScope_ = read.snapshot->scope;
  } else {
    // An older file carries no cursor that is known to match its bodies:
    // fetch the full feed once rather than risk skipping changes.
    cursor_.clear();
    dataScope_.reset();
  }
  co_return true;
}

QCoro::Task<void> ProductCatalogIndex::load()
{
  if (large_->isLargeTierNow()) {
    dropSecondCopy();
    co_await large_->ensureLoaded();
    co_return;
  }
  const auto read = [this] { return readFile(); };
  // Tested before loaded_, which is already true during the read; the other way round a second
  // caller would go on before the bodies are there.
  if (loadFlight_.isRunning()) {
    co_await loadFlight_.run(read);
    co_return;
  }
  if (loaded_) co_return;
  loaded_ = true;  // a failed read is not retried
  co_await loadFlight_.run(read);
  // The file was read as one tree.
  releaseScratchMemory();
}

QCoro::Task<void> ProductCatalogIndex::clear()
{
  const QPointer<CacheHelper> prefs = prefs_;
  emptySynced();
  // The empty index counts as loaded, so a later load() does not read a file.
  loaded_ = true;
  cursor_.clear();
  dataScope_.reset();
  // Makes a file read that is still running drop its result.
  ++generation_;
  const QString path = filePath_;
  // Through the writer, so that no write queued earlier brings the file back.
  QFuture<bool> removal = QtConcurrent::run(writer_.get(), [path] { return !QFile::exists(path) || QFile::remove(path); });
  lastWrite_ = removal;
  co_await removal;
  if (prefs) co_await prefs->removeData(QString::fromLatin1(kCursorPref));
}

QCoro::Task<Result<Unit>> ProductCatalogIndex::sync(bool force)
{
  if (large_->isLargeTierNow()) {
    dropSecondCopy();
    co_return co_await large_->sync(force);
  }
  // A call soon after the last sync started is answered with success without asking the server. A
  // forced call skips this, and so does a call made while a sync runs, which goes on to
  // syncFlight_.
  if (!syncFlight_.isRunning() && !force && lastSync_ && lastSync_->msecsTo(Clock::now()) < kSyncSpacingMs)
    co_return Result<Unit>(Unit{});
  const auto run = [this] { return runSync(); };
  const Result<Unit> synced = co_await syncFlight_.run(run);
  // The feed was read as one tree.
  releaseScratchMemory();
  co_return synced;
}

QCoro::Task<Result<Unit>> ProductCatalogIndex::runSync()
{
  lastSync_ = Clock::now();  // a failing sync counts too
  // The file comes first because it brings the cursor and scope that the request below depends on.
  co_await load();

  const QString scope = currentScope();
  const QString storedScope = dataScope_.value_or(
      prefs_ ? prefs_->getDataString(QString::fromLatin1(kScopePref)).value_or(QString()) : QString());
  // The bodies belong to another store or branch. Clearing them also empties the cursor, so the
  // request below asks for the full feed; the new scope is set afterwards because clear() resets
  // it.
  if (scope != storedScope) {
    co_await clear();
    dataScope_ = scope;
    if (prefs_) prefs_->putString(QString::fromLatin1(kScopePref), scope);
  } else if (!dataScope_) {
    dataScope_ = scope;
  }

  HttpQuery query;
  // The cursor goes along just when bodies are held: changes alone would leave an empty index
  // without the products that did not change.
  if (!cursor_.isEmpty() && !synced_.isEmpty()) query.append({QStringLiteral("updated_since"), cursor_});
  HttpCallOptions options;
  options.receiveTimeoutMs = kSyncReceiveTimeoutMs;
  options.responseType = ResponseType::bytes;
  const HttpResult r = co_await HttpHelper::getIfThere(http_, QStringLiteral("/store/product/catalog"), query, options);
  if (!r) co_return Result<Unit>(r.failure());
  QByteArray bytes = r.response().bytes;
  // When the answer came parsed instead of as bytes, it is written out as JSON again so that
  // readFeed() has one kind of input.
  if (bytes.isEmpty() && !r.data().is_null()) bytes = QByteArray::fromStdString(r.data().dump());
  const auto job = [bytes = std::move(bytes)] { return readFeed(bytes); };
  FeedRead feed = co_await QtConcurrent::run(job);
  if (!feed.readable) co_return Result<Unit>(LocalFailures(QStringLiteral("the answer is not JSON")));
  if (!feed.hasData) co_return Result<Unit>(Unit{});
  // Items apply in feed order, so the later of two with the same id stands.
  for (FeedItem& item : feed.items) {
    if (item.deleted) remove(item.id);
    else put(Json::from_msgpack(item.packed.begin(), item.packed.end(), true, false));
    item.packed = {};
  }
  feed.items = {};
  settleSynced();
  const QString syncedAt = feed.syncedAt;
  // A feed without a time stamp leaves the cursor where it was, and the next sync covers the same
  // span again.
  const QString nextCursor = syncedAt.isEmpty() ? cursor_ : syncedAt;
  // The cursor moves only once the bodies it describes are on disk with it.
  const bool written = co_await persist(nextCursor);
  // The new bodies stay in memory but the cursor does not move, so the next sync fetches the same
  // changes again; putting a body twice just replaces it.
  if (!written) co_return Result<Unit>(LocalFailures(writeFailedMessage()));
  cursor_ = nextCursor;
  if (!cursor_.isEmpty() && prefs_) prefs_->putString(QString::fromLatin1(kCursorPref), cursor_);
  co_return Result<Unit>(Unit{});
}

}  // namespace vel
