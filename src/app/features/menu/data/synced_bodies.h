#pragma once
// The code index's synced bodies: each product's packed body, in feed order,
// found by its product id. The bodies lie end to end in a few large pages
// (BytePages), and a row is three numbers: a string per body,
// its node in a map by id and a separate order list took about a hundred
// bytes a product beside the body itself. A row does not name its id (the
// map by id does, and the body itself).
//
// A row keeps its number while its product stays (a new body for the same id
// takes the same row), so the code maps can name rows. A removed product
// leaves an empty row until dropRemovedRows() numbers the rows again.
#include <QtCore/QHash>
#include <QtCore/QString>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "features/menu/data/byte_pages.h"

namespace vel {

class SyncedBodies {
 public:
  using Row = std::uint32_t;
  static constexpr Row kNoRow = ~Row(0);
  static constexpr size_t kPageBytes = BytePages::kPageBytes;

  int size() const { return int(byId_.size()); }
  bool isEmpty() const { return byId_.isEmpty(); }
  std::optional<Row> find(const QString& id) const;
  std::string_view body(Row row) const;

  // Keeps the body under the id, in the row the id has or in a new last one.
  // The id must not be empty.
  Row put(const QString& id, std::string_view packed);
  // Keeps, as put() does, a body that another store holds the same (the
  // menu's row of the product): only its number there.
  Row putElsewhere(const QString& id, std::uint32_t elsewhere);
  // The number put by putElsewhere(); none for a body held here. body() of
  // such a row is empty.
  std::optional<std::uint32_t> elsewhere(Row row) const;
  // Empties the id's row; nothing when the id is not held. The last removal
  // empties the table, rows and pages too.
  void remove(const QString& id);
  void clear();
  // The map by id holds this text of the id, an equal one held elsewhere,
  // rather than a copy of its own.
  void shareId(const QString& id);

  // Calls fn(row) for every held row, in feed order.
  template <typename Fn>
  void forEach(Fn&& fn) const
  {
    for (Row r = 0; r < Row(rows_.size()); ++r)
      if (rows_[r].held()) fn(r);
  }

  // Once the empty rows are many, numbers the held rows again without them
  // and gives each old row's new number (kNoRow for an empty one); none when
  // the rows kept their numbers.
  std::optional<std::vector<Row>> dropRemovedRows();
  // Called when no more bodies come for a while: the last page gives back
  // the room it kept for them.
  void settle();

  // For tests: the bytes the pages hold, counting those of replaced and
  // removed bodies that were not yet given back.
  size_t pageBytes() const;

 private:
  struct Place {
    static constexpr std::uint32_t kRemoved = ~std::uint32_t(0);
    // The body lies elsewhere, its number there in `offset`.
    static constexpr std::uint32_t kElsewhere = kRemoved - 1;
    std::uint32_t page = kRemoved;  // kRemoved for a removed product
    std::uint32_t offset = 0;
    std::uint32_t size = 0;
    bool held() const { return page != kRemoved; }
    bool here() const { return page < kElsewhere; }
  };

  void store(Place& place, std::string_view bytes);
  // The row of the id, a new last one when it has none; the bytes of the
  // body it held count as given up.
  Row rowFor(const QString& id);
  void compactPages();

  std::vector<Place> rows_;
  QHash<QString, Row> byId_;
  BytePages pages_;
  size_t liveBytes_ = 0;
  size_t deadBytes_ = 0;
  size_t emptyRows_ = 0;
};

}  // namespace vel
