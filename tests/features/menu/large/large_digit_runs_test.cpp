// Runs of three digits in the piece index: codes and sizes share their digit
// pairs with most rows, so a search for a code fragment narrows by its
// triples; a row holding the pairs but not the run must not be taken for a
// hit, nor one holding the run be missed.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/network/http_helper.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "features/menu/data/large/catalog_state.h"
#include "features/menu/data/large/large_catalog_reads.h"

namespace vel {
using Json = nlohmann::ordered_json;

namespace {

std::shared_ptr<const CatalogState> digitRows()
{
  std::vector<CompactProduct> rows;
  const char* names[][2] = {{"a", "Tea SKU-0012"}, {"b", "Tea SKU-0120"}, {"c", "Tea SKU-1200"}, {"d", "Tea 001 2"},
                            {"e", "Tea 0012"},     {"f", "Tea x"}};
  for (const auto& [id, name] : names) rows.push_back(*CompactProduct::fromFeed(Json{{"id", id}, {"n_en", name}}, {}));
  // Arabic-Indic digits fold to ASCII ones and are indexed as such.
  rows.push_back(*CompactProduct::fromFeed(Json{{"id", "g"}, {"n_ar", "\u0634\u0627\u064a \u0660\u0660\u0661\u0662"}}, {}));
  return CatalogState::build(std::move(rows));
}

TEST(LargeDigitRunsTest, TriplesHoldExactlyTheRowsWithTheRun) {
  const auto s = digitRows();
  std::vector<QString> ids;
  for (const int r : s->digitTripleRows(u'0', u'1', u'2').rows()) ids.push_back(s->idAt(r));
  std::sort(ids.begin(), ids.end());
  EXPECT_EQ(ids, (std::vector<QString>{"a", "b", "e", "g"}));
  EXPECT_TRUE(s->digitTripleRows(u'9', u'9', u'9').empty());
  EXPECT_TRUE(s->digitTripleRows(u'0', u'x', u'2').empty()) << "only digits make a triple";
}

TEST(LargeDigitRunsTest, ACodeFragmentFindsTheRowsHoldingItAsThePlainScanDoes) {
  const auto s = digitRows();
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  LargeCatalogReads reads{http};
  reads.setState(s);
  for (const QString& text : {QStringLiteral("0012"), QStringLiteral("sku-0012"), QStringLiteral("1200"),
                             QStringLiteral("tea 001"), QStringLiteral("999")}) {
    const auto fast = reads.query(std::nullopt, false, text);
    EXPECT_EQ(fast.rowIndices(), largeCatalogPlainSearch(*s, text, nullptr)) << text.toStdString();
  }
  QStringList found;
  for (const int r : reads.query(std::nullopt, false, "0012").rowIndices()) found << s->idAt(r);
  found.sort();
  EXPECT_EQ(found, (QStringList{"a", "e", "g"}));
}

}  // namespace
}  // namespace vel
