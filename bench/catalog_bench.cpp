// The small-store catalog's hot paths, each beside a plain baseline measured
// in the same run:
// - code lookup per kind (variant, pack, main and extra barcode, product
//   code, scale reference) over 5,000 products, against one QHash read of the
//   code that copies the body;
// - filterMenu per keystroke over 5,000 products, against a naive scan that
//   folds every name again and compares case-insensitively.
#include <QCoreApplication>
#include <QCoroTask>
#include <QHash>
#include <functional>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "features/menu/data/catalog_files.h"
#include "core/catalog/product_model.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "features/menu/data/product_catalog_index.h"
#include "features/menu/domain/menu_list.h"
#include "bench_main.h"

namespace vbench_catalog_bench {

using namespace vel;
using json = nlohmann::ordered_json;

namespace {

// The barcode bases below lie 10^12 apart, so product numbers under 5,000 can never carry a code
// of one kind into the range of another.
constexpr int kProducts = 5000;
constexpr int kLookups = 1000;

// Product 7 gets main barcode 6280000000007, variant 7280000000007, pack 8280000000007 and extra
// barcode 9280000000007. codes() rebuilds the same numbers from the same bases, so a base changed
// here must change in the benchmarks too.
json body(int i)
{
  const std::string n = std::to_string(i);
  json b = {{"id", n},
            {"name", "Product " + n},
            {"price", "12.50"},
            {"barcode", std::to_string(6280000000000LL + i)},
            {"product_code", "P-" + n},
            {"variants", json::array({{{"id", n + "v"}, {"size", "M"}, {"barcode", std::to_string(7280000000000LL + i)}}})},
            {"sell_units", json::array({{{"id", n + "u"}, {"factor", 6}, {"barcode", std::to_string(8280000000000LL + i)}}})},
            {"barcodes", json::array({{{"id", n + "b"}, {"barcode", std::to_string(9280000000000LL + i)}}})}};
  // Only even products are sold by weight. Their reference is stored with two leading zeros but
  // asked for without them: product 74 holds "0074" and is looked up as "74", so the match has to
  // bridge the zeros.
  if (i % 2 == 0) {
    b["sell_by"] = "weight";
    b["scale_item_ref"] = "00" + n;
  }
  return b;
}

// Created on first use and removed with its contents when the process ends, so the snapshot file
// lasts through every benchmark.
QTemporaryDir& tempDir()
{
  static QTemporaryDir dir;
  return dir;
}

// Built once, by the first lookup benchmark to ask, and shared by the rest. The snapshot is
// written to disk and read back through load(), so the index is filled from its file rather than
// by hand. waitFor may spin an event loop, which needs the application object that run() creates
// first.
ProductCatalogIndex& loadedIndex()
{
  static ProductCatalogIndex* index = [] {
    CodeIndexSnapshot s;
    s.scope = "1|1";
    for (int i = 0; i < kProducts; ++i) s.bodies.push_back(body(i));
    const QString path = codeIndexPath(tempDir().path());
    writeFileAtomically(path, encodeCodeIndex(s));
    // The index's own store and helper, kept as long as the index: to the end.
    auto* prefs = new CacheHelper;
    prefs->initInMemory();
    auto* http = new HttpHelper(*prefs);
    auto* idx = new ProductCatalogIndex(*http, *prefs, path);
    QCoro::waitFor(idx->load());
    return idx;
  }();
  return *index;
}

// Steps through the products by 37, which shares no factor with 5,000, so the 1,000 plain codes
// are all different and not in stored order: k = 136 gives 5032 % 5000 = 32. With weighed set,
// base is ignored and the number is rounded down to an even one, 37 to 36, since odd products have
// no scale reference.
QStringList codes(qint64 base, bool weighed = false)
{
  QStringList out;
  for (int k = 0; k < kLookups; ++k) {
    const int i = (k * 37) % kProducts;
    if (weighed) out << QString::number(i - i % 2);
    else out << QString::number(base + i);
  }
  return out;
}

// One iteration looks up the whole list, so the reported time is for 1,000 codes, while the items
// rate counts single lookups. The index is fetched before the loop to keep its loading out of the
// timing.
void runLookups(benchmark::State& state, const QStringList& list, bool scale)
{
  ProductCatalogIndex& index = loadedIndex();
  // An error set before the loop makes it run no iterations, so an index that failed to load
  // yields an error and not a time.
  if (!index.isReady()) state.SkipWithError("index not loaded");
  for (auto _ : state) {
    int found = 0;
    for (const QString& c : list) found += (scale ? index.scaleProduct(c) : index.lookup(c)) ? 1 : 0;
    // Every code in the list exists, so any miss means the benchmark data and the index disagree,
    // and the time would be that of a different path.
    if (found != list.size()) state.SkipWithError("a code was not found");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * list.size());
}

void BM_Lookup_Variant(benchmark::State& s) { runLookups(s, codes(7280000000000LL), false); }
void BM_Lookup_SellUnit(benchmark::State& s) { runLookups(s, codes(8280000000000LL), false); }
void BM_Lookup_MainBarcode(benchmark::State& s) { runLookups(s, codes(6280000000000LL), false); }
void BM_Lookup_ExtraBarcode(benchmark::State& s) { runLookups(s, codes(9280000000000LL), false); }
// Product codes carry a prefix, so codes() cannot make them; the same step of 37 picks the same
// products as the barcode runs.
void BM_Lookup_ProductCode(benchmark::State& s)
{
  QStringList list;
  for (int k = 0; k < kLookups; ++k) list << QStringLiteral("P-%1").arg((k * 37) % kProducts);
  runLookups(s, list, false);
}
void BM_Lookup_ScaleRef(benchmark::State& s) { runLookups(s, codes(0, true), true); }

// One hash read of the code as given and a copy of the body: the least any
// lookup that answers a fresh body can cost.
void BM_Lookup_QHashBaseline(benchmark::State& state)
{
  // Holds main barcodes only, one entry per product, and is filled before the timed loop.
  QHash<QString, json> map;
  for (int i = 0; i < kProducts; ++i) map.insert(QString::number(6280000000000LL + i), body(i));
  const QStringList list = codes(6280000000000LL);
  for (auto _ : state) {
    int found = 0;
    for (const QString& c : list) {
      const auto it = map.constFind(c);
      if (it != map.constEnd()) {
        json copy = *it;
        // Reading the copy gives it a use, so that the copying stays part of what is measured.
        found += copy.is_object() ? 1 : 0;
      }
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * list.size());
}

// ---- menu filter ---------------------------------------------------------------

const MenuList& menuList()
{
  // Built once, on the first call, which each filter benchmark makes before its loop starts.
  static const MenuList list = [] {
    static const char16_t* words[] = {u"قهوة", u"شاي", u"أرز", u"كعكة", u"عصير", u"حليب", u"خبز", u"تمر"};
    static const char* english[] = {"Coffee", "Tea", "Rice", "Cake", "Juice", "Milk", "Bread", "Dates"};
    QList<ProductRef> products;
    for (int i = 0; i < kProducts; ++i) {
      // The two word arrays run in parallel, so an index must mean the same drink or food in both.
      // Each word is shared by 625 products; product 12 takes index 4 and is named "Juice no. 12"
      // in English.
      const int w = i % 8;
      json row = {{"id", i},
                  {"name_ar", (QString::fromUtf16(words[w]) + QStringLiteral(" رقم %1").arg(i)).toStdString()},
                  {"name_en", std::string(english[w]) + " no. " + std::to_string(i)},
                  {"barcode", std::to_string(6280000000000LL + i)},
                  {"product_code", "P-" + std::to_string(i)},
                  {"category", {{"id", 1 + i % 12}}}};
      products << std::make_shared<Products>(Products::fromJson(row));
    }
    return MenuList(products);
  }();
  return list;
}

// A cashier typing a query, one keystroke at a time.
QStringList keystrokes(const QString& query)
{
  // Starts at one character, so the empty query is never timed; the 11-character query used below
  // gives 11 prefixes.
  QStringList out;
  for (qsizetype i = 1; i <= query.size(); ++i) out << query.left(i);
  return out;
}

// Every filter is called through the same std::function, so that cost is equal for all. An
// iteration is the whole query typed out, an item one keystroke. In the naive scan the Arabic
// names give 5,000 hits for the first letter, which is also in the word before each number, and 14
// for the full query: 120 and the multiples of 8 from 1200 to 1296.
void runFilter(benchmark::State& state, const std::function<qsizetype(const QString&)>& filter)
{
  const QStringList typed = keystrokes(QString::fromUtf16(u"قهوة رقم 12"));
  for (auto _ : state) {
    qsizetype hits = 0;
    for (const QString& q : typed) hits += filter(q);
    benchmark::DoNotOptimize(hits);
  }
  state.SetItemsProcessed(state.iterations() * typed.size());
}

void BM_Filter_FilterMenu(benchmark::State& state)
{
  const MenuList& list = menuList();
  runFilter(state, [&](const QString& q) { return filterMenu(list, std::nullopt, q).size(); });
}

// The naive scan: the names compared case-insensitively, nothing prepared and
// nothing folded.
void BM_Filter_NaiveContainsBaseline(benchmark::State& state)
{
  const MenuList& list = menuList();
  runFilter(state, [&](const QString& q) {
    qsizetype n = 0;
    // Each name is optional and is tested before it is read. The conditions stop at the first
    // match, so a product counts once however many of its names contain the query.
    for (const ProductRef& p : list.products())
      if ((p->nameAr && p->nameAr->contains(q, Qt::CaseInsensitive)) ||
          (p->nameEn && p->nameEn->contains(q, Qt::CaseInsensitive)) ||
          (p->name && p->name->contains(q, Qt::CaseInsensitive)))
        ++n;
    return n;
  });
}

// Folding every name again on each keystroke, which prepared texts avoid.
void BM_Filter_FoldEveryKeystroke(benchmark::State& state)
{
  const MenuList& list = menuList();
  runFilter(state, [&](const QString& q) {
    // The query is folded once per keystroke and the names inside the scan, up to three per
    // product. Both sides must be folded, or spellings that folding makes equal would not meet.
    const QString fq = foldArabic(q);
    qsizetype n = 0;
    for (const ProductRef& p : list.products())
      if ((p->nameAr && foldArabic(*p->nameAr).contains(fq)) || (p->nameEn && foldArabic(*p->nameEn).contains(fq)) ||
          (p->name && foldArabic(*p->name).contains(fq)))
        ++n;
    return n;
  });
}

}  // namespace

// Registration only stores the functions; the index and menu are built later, inside
// runBenchmarks, when the application object already exists.
int run(int argc, char** argv)
{
  benchmark::RegisterBenchmark("BM_Lookup_Variant", BM_Lookup_Variant)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Lookup_SellUnit", BM_Lookup_SellUnit)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Lookup_MainBarcode", BM_Lookup_MainBarcode)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Lookup_ExtraBarcode", BM_Lookup_ExtraBarcode)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Lookup_ProductCode", BM_Lookup_ProductCode)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Lookup_ScaleRef", BM_Lookup_ScaleRef)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Lookup_QHashBaseline", BM_Lookup_QHashBaseline)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Filter_FilterMenu", BM_Filter_FilterMenu)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Filter_NaiveContainsBaseline", BM_Filter_NaiveContainsBaseline)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_Filter_FoldEveryKeystroke", BM_Filter_FoldEveryKeystroke)->Unit(benchmark::kMicrosecond);
  QCoreApplication app(argc, argv);
  return vbench::runBenchmarks(argc, argv);
}

}  // namespace vbench_catalog_bench

// The initialiser runs before main, so it must not lean on statics of other source files being
// ready.
static const bool vbench_catalog_bench_added = vbench::addProgram("catalog_bench", &vbench_catalog_bench::run);
