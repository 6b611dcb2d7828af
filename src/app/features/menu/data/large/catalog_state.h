#pragma once
// The large catalog of one store and branch in memory: every row sorted by
// folded name, with the indexes that lookups, scale items, categories,
// delivery and search read. Immutable once built; a new sync builds a new
// one and the service swaps it in, so lists handed out earlier keep reading
// the state they were made from.
//
// The rows are kept packed (LargeRowTable) and decoded only when asked; the
// id and code tables hold row numbers, not texts, and check a hit against
// the row's own record. The piece index keeps each piece's rows as a list
// when few rows hold it and as one bit per row when many do, whichever is
// smaller.
//
// Built on the background worker (plain data, no Qt object inside) and
// shared as std::shared_ptr<const CatalogState>.
#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <vector>

#include "features/menu/data/large/compact_product.h"
#include "features/menu/data/large/large_row_table.h"

namespace vel {

// The rows holding one piece of text: ascending row numbers, or one bit per
// row. Empty when no row holds it.
struct LargePieceRows {
  const quint32* list = nullptr;
  const quint64* bits = nullptr;
  int count = 0;
  // False when the piece stands for several (an alphabet too large to give
  // every code unit its own): the rows are then a superset.
  bool exact = true;

  bool empty() const { return count == 0; }
  bool dense() const { return bits != nullptr; }
  bool has(int row) const;
  std::vector<int> rows() const;
};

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
  // The rows packed in state order.
  static LargeRowTable pack(std::vector<CompactProduct> rows);
  // From rows already packed and in state order (folded name, then id).
  static std::shared_ptr<const CatalogState> fromTable(LargeRowTable table);

  int size() const { return table_.size(); }
  const LargeRowTable& table() const { return table_; }
  // The row decoded; only for the rows a caller needs.
  CompactProduct row(int index) const { return table_.row(index); }
  // Every row decoded, in row order: for tests and tools, not for the till.
  std::vector<CompactProduct> rows() const;
  QString idAt(int index) const { return table_.idText(index); }
  bool isDelivery(int index) const { return table_.flags(index) & CompactProduct::kDeliveryFlag; }

  std::optional<int> rowOf(const QString& id) const;
  // key: ProductCatalogIndex::barcodeKey of the code.
  std::optional<Code> code(const QString& key) const;
  // key: digits without leading zeros.
  std::optional<int> scaleRow(const QString& key) const;
  // Row indices of the category in row order; null when unknown.
  const std::vector<int>* categoryRows(const QString& categoryId) const;
  const QHash<QString, int>& categoryCounts() const { return categoryCounts_; }
  const std::vector<int>& deliveryRows() const { return deliveryRows_; }

  QStringView folded(int index) const { return table_.folded(index); }
  int foldedLength(int index) const { return table_.foldedLength(index); }

  // Rows whose folded name holds the code unit pair (or, for a one-unit
  // token, the code unit); empty when none. Lets a search visit only rows
  // that can hold its rarest piece.
  LargePieceRows pairRows(char16_t a, char16_t b) const;
  LargePieceRows unitRows(char16_t a) const;
  // The same for the first two code units (or the first one) of a word.
  LargePieceRows wordPairRows(char16_t a, char16_t b) const;
  LargePieceRows wordUnitRows(char16_t a) const;
  // Rows whose folded name holds the three ASCII digits in a row; empty when
  // none does (or when they are not all digits).
  LargePieceRows digitTripleRows(char16_t a, char16_t b, char16_t c) const;
  // The same as lists (null when none), for tests.
  std::unique_ptr<const std::vector<int>> rowsWithPair(char16_t a, char16_t b) const;
  std::unique_ptr<const std::vector<int>> rowsWithUnit(char16_t a) const;

  // Every row index, shortest folded name first, ties by row: the order in
  // which a search ranks within a group.
  const std::vector<int>& rowsByLength() const { return byLength_; }
  // The rows whose folded name starts with prefix: a range, since rows are
  // sorted by folded name.
  std::pair<int, int> prefixRange(QStringView prefix) const;

  // Heap bytes held, for the benchmarks.
  size_t bytesHeld() const;

 private:
  CatalogState() = default;
  void index();
  void indexCodes();
  void indexPieces();
  LargePieceRows piece(int family, char16_t a, char16_t b) const;

  // Open addressing over row numbers (+1; 0 is a free slot), probed by a
  // hash of the key and checked against the row's record.
  struct CodeSlot {
    quint32 row1 = 0;
    quint16 sub = 0;
    quint8 kind = 0;
    quint8 tag = 0;
  };

  LargeRowTable table_;
  LargeVector<quint32> idSlots_;
  LargeVector<CodeSlot> codeSlots_;
  QHash<QString, int> scaleRefs_;
  QHash<QString, std::vector<int>> byCategory_;
  QHash<QString, int> categoryCounts_;
  std::vector<int> deliveryRows_;
  std::vector<int> byLength_;

  struct PieceSlot {
    quint32 at = 0;  // into pieceRows_, or into pieceBits_ (in words) when dense
    quint32 count = 0;
    bool dense = false;
    bool exact = true;
  };
  std::vector<quint16> alphabet_;  // code unit -> letter number; kNoLetter when never seen
  int letters_ = 0;
  QHash<quint64, PieceSlot> pieces_;
  LargeVector<quint32> pieceRows_;
  LargeVector<quint64> pieceBits_;
};

}  // namespace vel
