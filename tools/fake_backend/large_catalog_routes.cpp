// The large-store catalog feed of the fake back end.
#include <QUrlQuery>
#include <algorithm>

#include "catalog_routes.h"
#include "fake_backend.h"
#include "large_catalog_routes.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

std::string rowId(const Json& row)
{
  const Json& id = row.contains("id") ? row["id"] : Json();
  return id.is_string() ? id.get<std::string>() : id.dump();
}

bool isDeletion(const Json& row)
{
  return row.contains("f") && row["f"].is_number_integer() && (row["f"].get<qint64>() & 1);
}

// "f<offset>@<changes at start>" or "d<change index>"; none for anything else.
struct FeedCursor {
  bool full = false;
  size_t offset = 0;
  size_t base = 0;
};

std::optional<FeedCursor> readCursor(const std::string& c)
{
  if (c.size() < 2) return std::nullopt;
  FeedCursor out;
  try {
    if (c[0] == 'd') {
      out.offset = std::stoul(c.substr(1));
      return out;
    }
    if (c[0] == 'f') {
      const auto at = c.find('@');
      if (at == std::string::npos) return std::nullopt;
      out.full = true;
      out.offset = std::stoul(c.substr(1, at - 1));
      out.base = std::stoul(c.substr(at + 1));
      return out;
    }
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

}  // namespace

LargeCatalogFeed::LargeCatalogFeed(FakeBackend& backend, std::vector<Json> rows)
    : backend_(backend), rows_(std::move(rows))
{
}

void LargeCatalogFeed::install()
{
  backend_.on("GET", "/api/store/product/catalog", [this](const FakeRequest& req) {
    if (req.query.queryItemValue("v") != QLatin1String("2")) return smallCatalogFeed(backend_, req);
    return answer(req);
  });
}

void LargeCatalogFeed::applyToRows(const Json& row)
{
  const std::string id = rowId(row);
  const auto it = std::find_if(rows_.begin(), rows_.end(), [&](const Json& r) { return rowId(r) == id; });
  if (isDeletion(row)) {
    if (it != rows_.end()) rows_.erase(it);
  } else if (it != rows_.end()) {
    *it = row;
  } else {
    rows_.push_back(row);
  }
}

void LargeCatalogFeed::pushChanges(std::vector<Json> rows)
{
  for (Json& row : rows) {
    applyToRows(row);
    changes_.push_back(std::move(row));
  }
}

FakeResponse LargeCatalogFeed::answer(const FakeRequest& req)
{
  ++pagesServed_;
  int limit = req.query.queryItemValue("limit").toInt();
  if (limit <= 0 || limit > kPageRows) limit = kPageRows;
  const std::string asked = req.query.queryItemValue("cursor", QUrl::FullyDecoded).toStdString();

  FeedCursor at{true, 0, changes_.size()};
  if (!asked.empty()) {
    const auto read = readCursor(asked);
    if (!read) return FakeResponse::json(422, {{"message", "bad cursor"}});
    at = *read;
  }
  const std::vector<Json>& source = at.full ? rows_ : changes_;
  const size_t from = std::min(at.offset, source.size());
  const size_t to = std::min(source.size(), from + size_t(limit));
  Json products = Json::array();
  for (size_t i = from; i < to; ++i) products.push_back(source[i]);
  const bool more = to < source.size();
  std::string next = at.full ? (more ? "f" + std::to_string(to) + "@" + std::to_string(at.base)
                                     : "d" + std::to_string(at.base))
                             : "d" + std::to_string(to);
  if (repeatCursor_ && more && !asked.empty()) {
    repeatCursor_ = false;
    next = asked;
  }
  Json data = Json::object();
  data["v"] = 2;
  data["epoch"] = epoch_;
  if (tier_) data["tier"] = *tier_;
  if (imageBase_) data["img_base"] = *imageBase_;
  data["products"] = std::move(products);
  data["has_more"] = more;
  if (dropCursor_) {
    dropCursor_ = false;
    data["next_cursor"] = nullptr;
  } else {
    data["next_cursor"] = next;
  }
  return FakeResponse::json(200, {{"status", 200}, {"data", std::move(data)}});
}

std::vector<Json> simpleFeedRows(int n)
{
  std::vector<Json> out;
  out.reserve(size_t(n));
  for (int i = 1; i <= n; ++i) {
    const std::string id = "L" + std::to_string(i);
    Json row = Json::object();
    row["id"] = id;
    row["n_ar"] = "منتج " + std::to_string(i);
    row["n_en"] = "Item " + std::to_string(i);
    row["p"] = 1 + (i % 97) * 0.25;
    row["c"] = std::to_string(1 + i % 12);
    row["bc"] = std::to_string(6290000000000LL + i);
    row["pc"] = "C" + std::to_string(i);
    row["f"] = i % 7 == 0 ? 2 : 0;
    row["img"] = "/img/" + id + ".png";
    if (i % 7 == 0) row["w"] = Json::array({"weight", "kg", std::to_string(1000 + i)});
    out.push_back(std::move(row));
  }
  return out;
}

}  // namespace vtest
