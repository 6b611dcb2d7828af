#include "features/menu/data/menu_record_sharing.h"

#include "core/catalog/product_model.h"
#include "core/models/text_block.h"

namespace vel {

void MenuRecordSharing::shareText(OptionalText& text)
{
  if (!text || text->isEmpty()) return;
  const auto seen = texts_.constFind(*text);
  if (seen != texts_.cend()) {
    *text = *seen;
    return;
  }
  if (texts_.size() < kMaxTexts) texts_.insert(*text);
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

void MenuRecordSharing::share(Products& p)
{
  shareText(p.price);
  // The plain name is most often one of the other two over again: it is
  // held once, and the record's other texts of its own beside it.
  OptionalText* sameAsName = nullptr;
  if (p.name) {
    if (p.nameEn && *p.nameEn == *p.name) sameAsName = &p.nameEn;
    else if (p.nameAr && *p.nameAr == *p.name) sameAsName = &p.nameAr;
  }
  packTexts({&p.id, &p.name, sameAsName == &p.nameAr ? nullptr : &p.nameAr,
             sameAsName == &p.nameEn ? nullptr : &p.nameEn, &p.price, &p.productCode, &p.barcode, &p.photo,
             &p.thumbUrl});
  if (sameAsName) *sameAsName = p.name;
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
