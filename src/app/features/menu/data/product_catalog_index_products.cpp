// The parts of the code index that speak in product records.
#include "core/catalog/product_model.h"
#include "features/menu/data/product_catalog_index.h"

#include <algorithm>

namespace vel {

using Json = nlohmann::ordered_json;

std::shared_ptr<Products> ProductCatalogIndex::productById(const QString& id) const
{
  if (large_->active()) return large_->productById(id);
  const auto row = synced_.find(id);
  if (!row) return nullptr;
  return std::make_shared<Products>(Products::fromJson(syncedBody(*row), Products::catalogForm, routes_.get()));
}

CatalogProductList ProductCatalogIndex::allProducts() const
{
  if (large_->active()) return large_->allView();
  QList<std::shared_ptr<Products>> out;
  out.reserve(synced_.size());
  synced_.forEach([&](Row row) {
    out.append(std::make_shared<Products>(Products::fromJson(syncedBody(row), Products::catalogForm, routes_.get())));
  });
  return CatalogProductList(std::move(out));
}

Json ProductCatalogIndex::menuStoredBody(const Products& p)
{
  Json body = p.toJson();
  body["price"] = p.price ? Json(p.price->toStdString()) : Json();
  return body;
}

Json ProductCatalogIndex::menuCodeLists(const Products& p)
{
  Json lists = Json::object();
  if (!p.lists.get().variants.empty()) {
    Json variants = Json::array();
    for (const ProductVariant& v : p.lists.get().variants) variants.push_back(v.toJson());
    lists["variants"] = std::move(variants);
  }
  if (!p.lists.get().sellUnits.empty()) {
    Json units = Json::array();
    for (const ProductSellUnit& u : p.lists.get().sellUnits) {
      Json unit = Json::object();
      unit["id"] = u.id.toStdString();
      unit["name_ar"] = u.nameAr ? Json(u.nameAr->toStdString()) : Json();
      unit["name_en"] = u.nameEn ? Json(u.nameEn->toStdString()) : Json();
      unit["factor"] = u.factor.toJson();
      unit["price"] = u.price.toJson();
      unit["barcode"] = u.barcode ? Json(u.barcode->toStdString()) : Json();
      unit["is_active"] = u.active;
      units.push_back(std::move(unit));
    }
    lists["sell_units"] = std::move(units);
  }
  if (!p.lists.get().barcodes.empty()) {
    Json barcodes = Json::array();
    for (const ProductBarcode& c : p.lists.get().barcodes) barcodes.push_back(c.toJson());
    lists["barcodes"] = std::move(barcodes);
  }
  return lists;
}

void ProductCatalogIndex::absorbMenuProducts(const QList<std::shared_ptr<Products>>& products)
{
  absorbMenu(MenuList(products));
}

void ProductCatalogIndex::absorbMenu(const MenuList& menu)
{
  // The bodies kept as rows of the list held so far are read from it below.
  const MenuList before = menuList_;
  clearMenuLayer();
  menuList_ = menu;
  menuById_.reserve(size_t(menu.size()));
  for (Row row = 0; row < Row(menu.size()); ++row) {
    const OptionalText& id = menu.idAt(row);
    if (!id || id->isEmpty()) continue;
    menuById_.push_back(row);
    // A feed synced before the menu came holds the ids in texts of its own.
    synced_.shareId(*id);
  }
  // Stable, so that of two records with one id the later stays the later.
  std::stable_sort(menuById_.begin(), menuById_.end(), [this](Row a, Row b) { return menuIdAt(a) < menuIdAt(b); });
  keepAgainst(before);
}

const QString& ProductCatalogIndex::menuIdAt(Row row) const { return *menuList_.idAt(row); }

std::optional<ProductCatalogIndex::Row> ProductCatalogIndex::menuRow(const QString& id) const
{
  const auto after = std::upper_bound(menuById_.begin(), menuById_.end(), id,
                                      [this](const QString& wanted, Row row) { return wanted < menuIdAt(row); });
  if (after == menuById_.begin() || menuIdAt(*(after - 1)) != id) return std::nullopt;
  return *(after - 1);
}

const ProductCatalogIndex::CodeLayer& ProductCatalogIndex::menuCodes() const
{
  if (menuIndexed_) return menu_;
  menuIndexed_ = true;
  const auto text = [](const std::optional<QString>& t) { return t ? Json(t->toStdString()) : Json(); };
  for (Row row = 0; row < Row(menuList_.size()); ++row) {
    if (const OptionalText& id = menuList_.idAt(row); !id || id->isEmpty()) continue;
    // Read for this alone: indexing keeps no record the menu did not.
    const ProductRef p = menuList_.peek(row);
    // Only what codes are read from, one product at a time: the menu's
    // bodies as trees at once would make a peak many times what is kept.
    Json codes = menuCodeLists(*p);
    codes["barcode"] = text(p->barcode);
    codes["product_code"] = text(p->productCode);
    codes["sell_by"] = text(p->weighing.get().sellBy);
    codes["scale_item_ref"] = text(p->weighing.get().scaleItemRef);
    indexBody(menu_, row, codes);
  }
  return menu_;
}

}  // namespace vel
