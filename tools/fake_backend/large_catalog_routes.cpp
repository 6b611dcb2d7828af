// The large-store catalog feed of the fake back end.
#include <QUrlQuery>
#include <algorithm>

#include "catalog_routes.h"
#include "fake_backend.h"
#include "large_catalog_routes.h"

namespace vtest {

namespace {

using Json = nlohmann::ordered_json;

// The key that changes are matched by: 12 and "12" are the same id, and rows without an id share
// the key "null".
std::string rowId(const Json& row)
{
  const auto id = row.find("id");
  if (id == row.end()) return "null";
  return id->is_string() ? id->get<std::string>() : id->dump();
}

// The lowest bit of "f" decides: 1 and 3 delete, 2 does not. A missing or non-integer "f" is no
// deletion.
bool isDeletion(const Json& row)
{
  return row.contains("f") && row["f"].is_number_integer() && (row["f"].get<qint64>() & 1);
}

// "f<offset>@<changes at start>" or "d<change index>"; none for anything else.
struct FeedCursor {
  // True pages through rows_, false through changes_; offset counts within the one chosen.
  bool full = false;
  size_t offset = 0;
  // How many changes existed when the full pass began, carried unchanged from page to page.
  size_t base = 0;
};

// "f2000@3" reads as a full pass at row 2000 with base 3. std::stoul throws when there are no
// digits or the number is too large; the catch turns that into no cursor.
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

LargeCatalogFeed::LargeCatalogFeed(FakeBackend& backend, int rowCount)
    : LargeCatalogFeed(backend, SyntheticCatalog::rows(0, rowCount))
{
}

void LargeCatalogFeed::install()
{
  // The route keeps this pointer, so the feed must stay alive and in place while the backend can
  // serve requests.
  backend_.on("GET", "/api/store/product/catalog", [this](const FakeRequest& req) {
    if (req.query.queryItemValue("v") != QLatin1String("2")) return smallCatalogFeed(backend_, req);
    return answer(req);
  });
}

void LargeCatalogFeed::applyToRows(const Json& row)
{
  // Rebuilt after a deletion moves the rows behind it, or when ids repeat
  // (the first row of an id is the one a change meets).
  if (firstOfId_.size() != rows_.size()) {
    firstOfId_.clear();
    for (size_t i = 0; i < rows_.size(); ++i) firstOfId_.emplace(rowId(rows_[i]), i);
  }
  const std::string id = rowId(row);
  const auto found = firstOfId_.find(id);
  if (isDeletion(row)) {
    if (found == firstOfId_.end()) return;
    rows_.erase(rows_.begin() + std::ptrdiff_t(found->second));
    firstOfId_.clear();
  } else if (found != firstOfId_.end()) {
    rows_[found->second] = row;
  } else {
    rows_.push_back(row);
    firstOfId_.emplace(id, rows_.size() - 1);
  }
}

void LargeCatalogFeed::pushChanges(std::vector<Json> rows)
{
  for (Json& row : rows) {
    // Applied before the move, which leaves the row empty. A deletion of an unknown id changes no
    // row but is still recorded as a change.
    applyToRows(row);
    changes_.push_back(std::move(row));
  }
}

// With 4500 rows, 3 changes and pages of 2000, a full pass hands out "f2000@3", "f4000@3" and then
// "d3". Changes pushed during the pass lie from index 3 on, so the change cursor still delivers
// them.
FakeResponse LargeCatalogFeed::answer(const FakeRequest& req)
{
  ++pagesServed_;
  int limit = req.query.queryItemValue("limit").toInt();
  // A missing or unreadable limit arrives as 0 and gets the full page size.
  if (limit <= 0 || limit > kPageRows) limit = kPageRows;
  const std::string asked = req.query.queryItemValue("cursor", QUrl::FullyDecoded).toStdString();

  FeedCursor at{true, 0, changes_.size()};
  if (!asked.empty()) {
    const auto read = readCursor(asked);
    if (!read) return FakeResponse::json(422, {{"message", "bad cursor"}});
    at = *read;
  }
  const std::vector<Json>& source = at.full ? rows_ : changes_;
  // An offset past the end, possible once rows were deleted, gives an empty last page instead of
  // reading out of range.
  const size_t from = std::min(at.offset, source.size());
  const size_t to = std::min(source.size(), from + size_t(limit));
  Json products = Json::array();
  for (size_t i = from; i < to; ++i) products.push_back(source[i]);
  const bool more = to < source.size();
  std::string next(1, at.full && more ? 'f' : 'd');
  if (at.full && more)
    next.append(std::to_string(to)).append(1, '@').append(std::to_string(at.base));
  else
    next.append(std::to_string(at.full ? at.base : to));
  // Stays armed until a page qualifies; a first page has no cursor to repeat and a last page has
  // nothing more to come.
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
  // Comes after the repeat, so a dropped cursor wins when both apply to one page.
  if (dropCursor_) {
    dropCursor_ = false;
    data["next_cursor"] = nullptr;
  } else {
    data["next_cursor"] = next;
  }
  return FakeResponse::json(200, {{"status", 200}, {"data", std::move(data)}});
}

}  // namespace vtest
