#pragma once
// A small store's menu as the till keeps it: each row packed as the back end
// sent it, and a product's record made from its row only when the list is
// asked for it. The rows' search texts and filters are prepared from the
// record read as the row comes, which then goes.
#include <QtCore/QList>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "features/menu/data/byte_pages.h"
#include "features/menu/data/menu_record_sharing.h"
#include "features/menu/data/packed_bodies.h"
#include "features/menu/domain/menu_list.h"

namespace vel {

class ProductKitchenRoutes;

class PackedMenuRows final : public MenuRecordSource {
 public:
  ProductRef make(qsizetype row) const override;
  MenuNames names(qsizetype row) const override;
  std::optional<nlohmann::ordered_json> sentRow(qsizetype row) const override;

 private:
  friend class PackedMenuBuilder;
  std::shared_ptr<const BodyShapes> shapes_;
  BytePages pages_;
  std::vector<BytePages::Place> places_;
  // Records made later share their category and repeated texts as those
  // read at once did; the list calls make() one row at a time.
  mutable MenuRecordSharing sharing_;
};

// Reads a menu's rows into a list one row at a time.
class PackedMenuBuilder {
 public:
  // A row's record notes its kitchen route in `routes` as it is read (none:
  // nowhere; give it on the interface thread only).
  explicit PackedMenuBuilder(ProductKitchenRoutes* routes = nullptr);
  void reserve(qsizetype rows);
  void add(const nlohmann::ordered_json& row);
  MenuList finish();

 private:
  ProductKitchenRoutes* routes_;
  MenuList::Builder facts_;
  BodyPacker packer_;
  std::shared_ptr<PackedMenuRows> rows_;
};

// The whole list of rows read at once.
MenuList packMenuRows(const std::vector<nlohmann::ordered_json>& rows, ProductKitchenRoutes* routes = nullptr);

}  // namespace vel
