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

void ProductCatalogIndex::absorbMenuProducts(const QList<std::shared_ptr<Products>>& products)
{
  // One body at a time: the bodies of a whole menu as trees at once would
  // make a peak many times the size of what is kept.
  clearMenuLayer();
  for (const auto& p : products) {
    if (!p || !p->id || p->id->isEmpty()) continue;
    MenuBody b;
    b.body = p->toJson();
    b.body["price"] = p->price ? Json(p->price->toStdString()) : Json();
    b.indexed = b.body;
    Json variants = Json::array();
    for (const ProductVariant& v : p->variants) variants.push_back(v.toJson());
    b.indexed["variants"] = std::move(variants);
    Json units = Json::array();
    for (const ProductSellUnit& u : p->sellUnits) {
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
    b.indexed["sell_units"] = std::move(units);
    Json barcodes = Json::array();
    for (const ProductBarcode& c : p->barcodes) barcodes.push_back(c.toJson());
    b.indexed["barcodes"] = std::move(barcodes);
    absorbMenuBody(b);
  }
}

}  // namespace vel
