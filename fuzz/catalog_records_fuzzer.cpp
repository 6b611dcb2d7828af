// Product pages, single products and store catalog profiles come from the
// back end and from files the till wrote: whatever they hold, reading must
// give a record (never throw or crash), and what a record writes must read
// back to a record that writes the same text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "features/menu/data/models/catalog_pages.h"
#include "core/models/catalog_profile.h"
#include "features/menu/data/models/size_chart_hints.h"
#include "core/catalog/product_model.h"

namespace {

using Json = nlohmann::ordered_json;

template <class Record>
void writesStably(const Json& input)
{
  const Json once = Record::fromJson(input).toJson();
  const Json twice = Record::fromJson(once).toJson();
  if (once.dump() != twice.dump()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto j = Json::parse(data, data + size, nullptr, false);
  if (j.is_discarded()) return 0;
  writesStably<vel::Products>(j);
  writesStably<vel::ProductsModel>(j);
  writesStably<vel::CategroiesModel>(j);
  writesStably<vel::CatalogProfile>(j);
  writesStably<vel::ProductVariant>(j);
  writesStably<vel::ProductBarcode>(j);

  const vel::Products p = vel::Products::fromJson(j);
  // A variant and an extra barcode read back as themselves.
  for (const vel::ProductVariant& v : p.lists.get().variants)
    if (!(vel::ProductVariant::fromJson(v.toJson()) == v)) std::abort();
  for (const vel::ProductBarcode& b : p.lists.get().barcodes)
    if (!(vel::ProductBarcode::fromJson(b.toJson()) == b)) std::abort();
  (void)p.activeVariants();
  (void)p.tileImage();
  (void)p.hasSellUnits();
  (void)p.detailLine(true);
  (void)p.detailLine(false);
  for (const char* system : {"EU", "us", ""})
    for (const char* size : {"38", "38.0", "M", ""})
      (void)vel::SizeChartHints::hintFor(QString::fromUtf8(system), &j, QString::fromUtf8(size));
  return 0;
}
