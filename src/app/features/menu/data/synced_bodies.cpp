/*
 * Finds a packed body in two steps: the id gives a row number, and the row gives the page, offset
 * and size of the bytes. Replacing or removing a body only counts its bytes as dead; put(),
 * putElsewhere() and remove() then copy the live bodies to fresh pages once the dead bytes weigh
 * too much. Row numbers survive that copying and change only in dropRemovedRows(), or go
 * altogether with clear().
 */
#include "features/menu/data/synced_bodies.h"

#include <algorithm>

namespace vel {

std::optional<SyncedBodies::Row> SyncedBodies::find(const QString& id) const
{
  const auto it = byId_.constFind(id);
  if (it == byId_.constEnd()) return std::nullopt;
  return *it;
}

std::string_view SyncedBodies::body(Row row) const
{
  const Place& p = rows_[row];
  if (!p.here()) return {};
  return pages_.at(p.page, p.offset, p.size);
}

std::optional<std::uint32_t> SyncedBodies::elsewhere(Row row) const
{
  const Place& p = rows_[row];
  if (p.page != Place::kElsewhere) return std::nullopt;
  return p.offset;
}

void SyncedBodies::store(Place& place, std::string_view bytes)
{
  const BytePages::Place at = pages_.append(bytes);
  place.page = at.page;
  place.offset = at.offset;
  place.size = at.size;
  liveBytes_ += bytes.size();
}

SyncedBodies::Row SyncedBodies::rowFor(const QString& id)
{
  if (const auto it = byId_.constFind(id); it != byId_.constEnd()) {
    const Row row = *it;
    // The row keeps its old size here, so the caller must overwrite the row, or the same bytes
    // would count as dead twice.
    liveBytes_ -= rows_[row].size;
    deadBytes_ += rows_[row].size;
    return row;
  }
  const Row row = Row(rows_.size());
  rows_.emplace_back();
  byId_.insert(id, row);
  return row;
}

SyncedBodies::Row SyncedBodies::put(const QString& id, std::string_view packed)
{
  const Row row = rowFor(id);
  store(rows_[row], packed);
  // With four pages of live bytes, compaction starts once more than two pages are dead; a small
  // table waits for at least one full dead page.
  if (deadBytes_ > kPageBytes && deadBytes_ > liveBytes_ / 2) compactPages();
  return row;
}

SyncedBodies::Row SyncedBodies::putElsewhere(const QString& id, std::uint32_t elsewhere)
{
  const Row row = rowFor(id);
  // Overwritten before the compaction check, so that a body the row held here is not copied along.
  rows_[row] = Place{Place::kElsewhere, elsewhere, 0};
  if (deadBytes_ > kPageBytes && deadBytes_ > liveBytes_ / 2) compactPages();
  return row;
}

void SyncedBodies::remove(const QString& id)
{
  const auto it = byId_.find(id);
  if (it == byId_.end()) return;
  Place& p = rows_[*it];
  byId_.erase(it);
  if (byId_.isEmpty()) {
    clear();
    return;
  }
  liveBytes_ -= p.size;
  deadBytes_ += p.size;
  p = Place{};
  ++emptyRows_;
  if (deadBytes_ > kPageBytes && deadBytes_ > liveBytes_ / 2) compactPages();
}

void SyncedBodies::shareId(const QString& id)
{
  const auto it = byId_.find(id);
  if (it == byId_.end() || it.key().isSharedWith(id)) return;
  const Row row = *it;
  byId_.erase(it);
  byId_.insert(id, row);
}

void SyncedBodies::clear()
{
  rows_ = {};
  byId_ = {};
  pages_.clear();
  liveBytes_ = deadBytes_ = emptyRows_ = 0;
}

void SyncedBodies::compactPages()
{
  BytePages old;
  // The old pages must last until the loop ends: store() reads each body from them while it
  // appends to the new ones and counts liveBytes_ up from zero.
  old.swap(pages_);
  liveBytes_ = deadBytes_ = 0;
  for (Place& p : rows_)
    if (p.here()) store(p, old.at(p.page, p.offset, p.size));
}

std::optional<std::vector<SyncedBodies::Row>> SyncedBodies::dropRemovedRows()
{
  // A few empty rows cost less than numbering every code again.
  if (emptyRows_ <= 64 || emptyRows_ < rows_.size() / 4) return std::nullopt;
  std::vector<Row> renumbered(rows_.size(), kNoRow);
  std::vector<Place> kept;
  kept.reserve(rows_.size() - emptyRows_);
  // Rows held, removed, held give 0, kNoRow, 1. Held rows keep their relative order, which
  // forEach() relies on.
  for (Row r = 0; r < Row(rows_.size()); ++r) {
    if (!rows_[r].held()) continue;
    renumbered[r] = Row(kept.size());
    kept.push_back(std::move(rows_[r]));
  }
  rows_ = std::move(kept);
  emptyRows_ = 0;
  for (auto it = byId_.begin(); it != byId_.end(); ++it) *it = renumbered[*it];
  return renumbered;
}

void SyncedBodies::settle()
{
  pages_.settle();
  rows_.shrink_to_fit();
}

size_t SyncedBodies::pageBytes() const { return pages_.bytes(); }

}  // namespace vel
