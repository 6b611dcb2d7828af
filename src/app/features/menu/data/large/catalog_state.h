#pragma once
// The large catalog of one store and branch in memory: every row sorted by
// folded name, with the indexes that lookups, scale items, categories,
// delivery and search read. Immutable once built; a new sync builds a new
// one and the service swaps it in, so lists handed out earlier keep reading
// the state they were made from.
//
// Built on the background worker (plain data, no Qt object inside) and
// shared as std::shared_ptr<const CatalogState>.
#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "features/menu/data/large/compact_product.h"

namespace vel {

class CatalogState {
 public:
  // From strongest to weakest: a stronger kind takes a code over.
  enum class CodeKind : quint8 { variant = 0, sellUnit = 1, mainBarcode = 2, extraBarcode = 3, productCode = 4 };
  struct Code {
    CodeKind kind;
    int row;
    int sub;  // entry index within the row's list; 0 for single codes
    bool operator==(const Code&) const = default;
  };

  static std::shared_ptr<const CatalogState> build(std::vector<CompactProduct> rows);

  int size() const { return int(rows_.size()); }
  const std::vector<CompactProduct>& rows() const { return rows_; }
  const CompactProduct& row(int index) const { return rows_[size_t(index)]; }

  std::optional<int> rowOf(const QString& id) const;
  // key: ProductCatalogIndex::barcodeKey of the code.
  std::optional<Code> code(const QString& key) const;
  // key: digits without leading zeros.
  std::optional<int> scaleRow(const QString& key) const;
  // Row indices of the category in row order; null when unknown.
  const std::vector<int>* categoryRows(const QString& categoryId) const;
  const QHash<QString, int>& categoryCounts() const { return categoryCounts_; }
  const std::vector<int>& deliveryRows() const { return deliveryRows_; }

  // Search support: the folded names laid end to end, so a scan reads one
  // block of memory rather than a string per row.
  QStringView folded(int index) const
  {
    return QStringView(foldedAll_).mid(foldStart_[size_t(index)], foldStart_[size_t(index) + 1] - foldStart_[size_t(index)] - 1);
  }
  int foldedLength(int index) const { return foldStart_[size_t(index) + 1] - foldStart_[size_t(index)] - 1; }
  // Rows whose folded name holds the code unit pair (or, for a one-unit
  // token, the code unit), ascending; null when none. Lets a search visit
  // only rows that can hold its rarest piece.
  const std::vector<int>* rowsWithPair(char16_t a, char16_t b) const;
  const std::vector<int>* rowsWithUnit(char16_t a) const;
  // The same for the first two code units (or the first one) of a word.
  const std::vector<int>* rowsWithWordPair(char16_t a, char16_t b) const;
  const std::vector<int>* rowsWithWordUnit(char16_t a) const;
  // Every row index, shortest folded name first, ties by row: the order in
  // which a search ranks within a group.
  const std::vector<int>& rowsByLength() const { return byLength_; }
  // The rows whose folded name starts with prefix: a range, since rows are
  // sorted by folded name.
  std::pair<int, int> prefixRange(QStringView prefix) const;

 private:
  CatalogState() = default;
  void index();

  std::vector<CompactProduct> rows_;
  QHash<QString, int> byId_;
  QHash<QString, Code> codes_;
  QHash<QString, int> scaleRefs_;
  QHash<QString, std::vector<int>> byCategory_;
  QHash<QString, int> categoryCounts_;
  std::vector<int> deliveryRows_;

  QString foldedAll_;            // each folded name followed by '\n' (never part of a fold)
  std::vector<int> foldStart_;   // size() + 1 entries
  QHash<quint32, std::vector<int>> pairs_;
  QHash<char16_t, std::vector<int>> units_;
  QHash<quint32, std::vector<int>> wordPairs_;
  QHash<char16_t, std::vector<int>> wordUnits_;
  std::vector<int> byLength_;
};

}  // namespace vel
