#include "features/menu/data/menu_record_sharing.h"

#include "core/catalog/product_model.h"
#include "core/models/text_block.h"

#include <vector>

namespace vel {

void MenuRecordSharing::shareText(OptionalText& text)
{
  if (!shareSeen(text)) remember(text);
}

void MenuRecordSharing::shareText(SharedText& text)
{
  if (!text) return;
  const auto seen = sharedTexts_.constFind(*text);
  if (seen != sharedTexts_.cend()) {
    text = *seen;
    return;
  }
  if (sharedTexts_.size() < kMaxTexts) sharedTexts_.insert(*text, text);
}

bool MenuRecordSharing::shareSeen(OptionalText& text) const
{
  if (!text || text->isEmpty()) return false;
  const auto seen = texts_.constFind(*text);
  if (seen == texts_.cend()) return false;
  *text = *seen;
  return true;
}

void MenuRecordSharing::remember(const OptionalText& text)
{
  if (text && !text->isEmpty() && texts_.size() < kMaxTexts) texts_.insert(*text);
}

void MenuRecordSharing::packOwnTexts(Products& p)
{
  const auto add = [](std::vector<QString*>& to, auto&... texts) {
    (to.push_back(texts ? &*texts : nullptr), ...);
  };
  std::vector<QString*> own;
  add(own, p.id, p.name, p.nameAr, p.nameEn, p.price, p.productCode, p.barcode, p.photo, p.thumbUrl);
  if (p.lists) {
    ProductLists& lists = p.lists.edit();
    for (ProductVariant& v : lists.variants) add(own, v.id, v.size, v.color, v.sku, v.barcode, v.price);
    for (ProductSellUnit& u : lists.sellUnits) {
      own.push_back(&u.id);
      add(own, u.nameAr, u.nameEn, u.barcode);
    }
    for (ProductBarcode& b : lists.barcodes) add(own, b.barcode, b.kind);
    for (ProductAddonGroup& g : lists.optionGroups) {
      own.push_back(&g.id);
      add(own, g.nameAr, g.nameEn);
      for (ProductAddonOption& o : g.options) {
        own.push_back(&o.id);
        add(own, o.nameAr, o.nameEn);
      }
    }
  }
  packTexts(own);
}

void MenuRecordSharing::share(Products& p)
{
  // A price seen before is held once; one not seen yet lies with the
  // record's own texts, and later records share it from there.
  const bool priceSeen = shareSeen(p.price);
  // The plain name is most often one of the other two over again: it is
  // held once, and packed once.
  OptionalText* sameAsName = nullptr;
  if (p.name) {
    if (p.nameEn && *p.nameEn == *p.name) sameAsName = &p.nameEn;
    else if (p.nameAr && *p.nameAr == *p.name) sameAsName = &p.nameAr;
  }
  if (sameAsName) sameAsName->reset();
  packOwnTexts(p);
  if (sameAsName) *sameAsName = p.name;
  if (!priceSeen) remember(p.price);
  for (SharedText* text : {&p.pricingMethod, &p.taxGroup, &p.costCalculationMethod, &p.cost, &p.sellingUnit,
                           &p.createdAt, &p.updatedAt, &p.imageFallback})
    shareText(*text);
  if (p.stock) {
    ProductStock& s = p.stock.edit();
    shareText(s.availabilityStatus);
    shareText(s.stockStatus);
  }
  if (p.weighing) {
    ProductWeighing& w = p.weighing.edit();
    shareText(w.sellBy);
    shareText(w.priceUnit);
  }
  if (p.pharmacy) {
    ProductPharmacyDetails& d = p.pharmacy.edit();
    for (OptionalText* text : {&d.strength, &d.dosageFormAr, &d.dosageFormEn, &d.packSize}) shareText(*text);
  }
  if (!p.category) return;
  // Keyed by id; a product whose category differs from the one held under
  // its id keeps its own.
  const QString id = p.category->id.value_or(QString());
  const auto held = categories_.constFind(id);
  if (held == categories_.cend()) {
    if (categories_.size() < kMaxTexts) categories_.insert(id, p.category);
  } else if (*held == p.category) {
    p.category = *held;
  }
}

}  // namespace vel
