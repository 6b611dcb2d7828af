#include "features/menu/data/packed_menu_rows.h"

#include "core/catalog/product_model.h"
#include "features/menu/data/scratch_memory.h"

namespace vel {

ProductRef PackedMenuRows::make(qsizetype row) const
{
  auto p = std::make_shared<Products>(Products::fromJson(*sentRow(row)));
  sharing_.share(*p);
  return p;
}

MenuNames PackedMenuRows::names(qsizetype row) const
{
  static const std::vector<std::string_view> keys = {"name", "name_ar", "name_en"};
  // Read by the record's own reader: a name stands in for a missing one the
  // same way.
  Products p = Products::fromJson(shapes_->unpackMembers(pages_.at(places_[size_t(row)]), keys));
  return {std::move(p.name), std::move(p.nameAr), std::move(p.nameEn)};
}

std::optional<nlohmann::ordered_json> PackedMenuRows::sentRow(qsizetype row) const
{
  return shapes_->unpack(pages_.at(places_[size_t(row)]));
}

PackedMenuBuilder::PackedMenuBuilder(ProductKitchenRoutes* routes)
    : routes_(routes), rows_(std::make_shared<PackedMenuRows>())
{
}

void PackedMenuBuilder::reserve(qsizetype rows)
{
  facts_.reserve(rows);
  rows_->places_.reserve(size_t(rows));
}

void PackedMenuBuilder::add(const nlohmann::ordered_json& row)
{
  facts_.add(Products::fromJson(row, Products::catalogForm, routes_));
  rows_->places_.push_back(rows_->pages_.append(packer_.pack(row)));
}

MenuList PackedMenuBuilder::finish()
{
  std::shared_ptr<PackedMenuRows> rows = std::exchange(rows_, std::make_shared<PackedMenuRows>());
  rows->shapes_ = packer_.shapes();
  rows->pages_.settle();
  rows->places_.shrink_to_fit();
  packer_.reset();
  // The trees the rows were read from are gone: their room, merged and
  // given back first, is where the list's ids are written again.
  releaseScratchMemoryNow();
  return facts_.finish(std::move(rows));
}

MenuList packMenuRows(const std::vector<nlohmann::ordered_json>& rows, ProductKitchenRoutes* routes)
{
  PackedMenuBuilder b(routes);
  b.reserve(qsizetype(rows.size()));
  for (const nlohmann::ordered_json& row : rows) b.add(row);
  return b.finish();
}

}  // namespace vel
