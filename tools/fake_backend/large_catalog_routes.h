#pragma once
// The large-store catalog feed of the fake back end: GET
// "/store/product/catalog" with "v" = 2, paged by cursor, with an epoch.
//
// A full pass (no cursor) pages through every row; its last page hands out a
// change cursor. A change cursor pages through the changes pushed after it.
// The epoch is reported on every page; changing it tells the till that its
// cursors mean nothing any more. Requests without "v" = 2 get the small-store
// feed.
//
// Knobs for the till's error paths: a page that repeats the cursor it was
// asked for, a page without a next cursor, a page sent as text of another
// kind.
#include <QString>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "synthetic_catalog.h"

namespace vtest {

class FakeBackend;
struct FakeRequest;
struct FakeResponse;

class LargeCatalogFeed {
 public:
  static constexpr int kPageRows = 2000;

  // rows: feed-form product rows, by default those of SyntheticCatalog.
  LargeCatalogFeed(FakeBackend& backend, std::vector<nlohmann::ordered_json> rows);
  // The first rowCount rows of the synthetic catalog.
  LargeCatalogFeed(FakeBackend& backend, int rowCount);
  // Registers the route (replacing any earlier one on the path).
  void install();

  // The reported epoch (1 at first). Old cursors stay readable, so only the
  // epoch on the page tells the till.
  void setEpoch(qint64 epoch) { epoch_ = epoch; }
  qint64 epoch() const { return epoch_; }
  // The "tier" every page reports; none leaves it out.
  void setTier(std::optional<std::string> tier) { tier_ = std::move(tier); }
  // The "img_base" every page carries (SyntheticCatalog's at first); none
  // leaves it out.
  void setImageBase(std::optional<std::string> base) { imageBase_ = std::move(base); }

  // A change set: rows replace the rows of their id (or are added); a row
  // whose "f" has bit 1 set deletes its id.
  void pushChanges(std::vector<nlohmann::ordered_json> rows);
  // The next page asked with a cursor that has more to come gives that
  // cursor again as its next one.
  void repeatCursorOnce() { repeatCursor_ = true; }
  // The next page gives no next cursor.
  void dropNextCursorOnce() { dropCursor_ = true; }

  // The rows a full pass would give now, in feed order.
  const std::vector<nlohmann::ordered_json>& rows() const { return rows_; }
  int pagesServed() const { return pagesServed_; }

 private:
  FakeResponse answer(const FakeRequest& req);
  void applyToRows(const nlohmann::ordered_json& row);

  FakeBackend& backend_;
  std::vector<nlohmann::ordered_json> rows_;
  // Where each id's row lies in rows_, for change sets against a large feed.
  std::unordered_map<std::string, size_t> firstOfId_;
  // Every change in push order; the change cursor is an index into it.
  std::vector<nlohmann::ordered_json> changes_;
  qint64 epoch_ = 1;
  std::optional<std::string> tier_ = std::string("large");
  std::optional<std::string> imageBase_ = std::string(SyntheticCatalog::kImageBase);
  bool repeatCursor_ = false;
  bool dropCursor_ = false;
  int pagesServed_ = 0;
};

}  // namespace vtest
