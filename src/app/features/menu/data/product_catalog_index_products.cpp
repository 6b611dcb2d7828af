// The parts of the code index that speak in product records.
#include "core/catalog/product_model.h"
#include "features/menu/data/product_catalog_index.h"

namespace vel {

using Json = nlohmann::ordered_json;

std::shared_ptr<Products> ProductCatalogIndex::productById(const QString& id) const
{
  if (large_->active()) return large_->productById(id);
  const auto it = synced_.constFind(id);
  if (it == synced_.constEnd()) return nullptr;
  return std::make_shared<Products>(Products::fromJson(unpack(*it), Products::catalogForm, routes_.get()));
}

CatalogProductList ProductCatalogIndex::allProducts() const
{
  if (large_->active()) return large_->allView();
  QList<std::shared_ptr<Products>> out;
  out.reserve(qsizetype(order_.size()));
  for (const QString& id : order_)
    out.append(std::make_shared<Products>(Products::fromJson(unpack(synced_.value(id)), Products::catalogForm, routes_.get())));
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
  clearMenuLayer();
  menuList_ = products;
  for (const auto& p : products)
    if (p && p->id && !p->id->isEmpty()) menuProducts_.insert(*p->id, p);
}

const ProductCatalogIndex::CodeLayer& ProductCatalogIndex::menuCodes() const
{
  if (menuIndexed_) return menu_;
  menuIndexed_ = true;
  const auto text = [](const std::optional<QString>& t) { return t ? Json(t->toStdString()) : Json(); };
  for (const auto& p : menuList_) {
    if (!p || !p->id || p->id->isEmpty()) continue;
    // Only what codes are read from, one product at a time: the menu's
    // bodies as trees at once would make a peak many times what is kept.
    Json codes = menuCodeLists(*p);
    codes["barcode"] = text(p->barcode);
    codes["product_code"] = text(p->productCode);
    codes["sell_by"] = text(p->weighing.get().sellBy);
    codes["scale_item_ref"] = text(p->weighing.get().scaleItemRef);
    indexBody(menu_, *p->id, codes);
  }
  return menu_;
}

}  // namespace vel
