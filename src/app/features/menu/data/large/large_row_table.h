#pragma once
// The rows of one large catalog state packed end to end: one byte record per
// row (its fields, and the codes it puts into the code table, already keyed)
// and every folded name laid out in one text. A row becomes a CompactProduct
// only when asked (a tile on show, a scanned body, a snapshot of the old
// form), so 200,000 rows cost a few hundred bytes each rather than a heap
// object per field.
//
// Photos and thumbnails share their folder through a small table of
// prefixes: a store's images live under a handful of folders.
//
// Plain data, no Qt object inside: built on the background worker and read
// from any thread once built.
#include <QtCore/QString>
#include <QtCore/QtGlobal>
#include <QtCore/QStringView>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "features/menu/data/large/compact_product.h"
#include "features/menu/data/large/large_block_allocator.h"

namespace vel {

// A code a row puts into the code table, as its record keeps it: the kind
// (CatalogState::CodeKind, or kScaleRefKind for a scale reference), the entry
// index within the row's list, and the key (UTF-8).
struct LargeRowCode {
  quint8 kind = 0;
  int sub = 0;
  std::string_view key;
};

// One row's fields as UTF-8 views, already read the way CompactProduct reads
// a feed row (texts trimmed, blank and "null" texts none, images absolute):
// what a record is written from. The views must outlive the append.
struct LargeRowFields {
  std::string_view id;
  qint64 flags = 0;
  std::optional<std::string_view> categoryId;
  std::optional<std::string_view> nameAr;
  std::optional<std::string_view> nameEn;
  double price = 0;
  std::optional<std::string_view> barcode;
  std::optional<std::string_view> productCode;
  std::optional<std::string_view> photo;
  qint64 u = 0;
  std::optional<qint64> status;
  std::optional<std::string_view> taxGroup;
  std::optional<std::string_view> sellingUnit;
  // The lists as JSON texts (variants and sell units holding only their
  // list entries), and the codes their entries put: the text at the code's
  // position read by the text rule, with the entry's index.
  std::optional<std::string_view> weightSpec;
  std::optional<std::string_view> sellUnits;
  std::optional<std::string_view> variants;
  struct EntryCode {
    int sub = 0;
    std::string_view text;
  };
  std::vector<EntryCode> variantCodes;
  std::vector<EntryCode> unitCodes;
  std::optional<std::string_view> weightRef;  // the third entry of the weight list: the scale reference
  bool hasExtraBarcodes = false;
  std::vector<std::string_view> extraBarcodes;
  bool hasPharmacy = false;
  std::array<std::optional<std::string_view>, 4> pharmacy;
  std::optional<std::string_view> thumbnail;

  void clear();
};

class LargeRowTable {
 public:
  // Scale references ride along with the codes; they have their own table.
  static constexpr quint8 kScaleRefKind = 5;

  LargeRowTable();

  int size() const { return int(starts_.size()) - 1; }
  void reserve(size_t rows, size_t bytes, size_t foldedUnits);
  // Room for like's rows and extraRows more.
  void reserveMore(const LargeRowTable& like, size_t extraRows);
  void append(const CompactProduct& row);
  // The same record from views; the folded name is computed from them.
  void append(const LargeRowFields& row);
  // Row `index` of `from` as it stands, without decoding it. `from`'s
  // prefixes must be the first of this table's (see startLike).
  void appendRecordOf(const LargeRowTable& from, int index);
  // An empty table sharing from's prefixes, so its records copy as bytes.
  static LargeRowTable startLike(const LargeRowTable& from);

  CompactProduct row(int index) const;
  std::string_view id(int index) const;
  QString idText(int index) const { return QString::fromUtf8(id(index).data(), qsizetype(id(index).size())); }
  qint64 flags(int index) const;
  // UTF-8 of the category id; none when the row has none.
  std::optional<std::string_view> categoryId(int index) const;
  std::vector<LargeRowCode> codes(int index) const;
  // The key of the row's code of that kind and entry; none when it puts none.
  std::optional<std::string_view> codeKey(int index, quint8 kind, int sub) const;

  // Walks the codes of one row without building a list.
  class CodeReader {
   public:
    CodeReader(const LargeRowTable& table, int index);
    bool next(LargeRowCode& code);

   private:
    const char* p_;
    const char* end_;
    quint64 left_ = 0;
  };

  QStringView folded(int index) const
  {
    return QStringView(folded_.data() + foldStarts_[size_t(index)], qsizetype(foldedLength(index)));
  }
  int foldedLength(int index) const { return int(foldStarts_[size_t(index) + 1] - foldStarts_[size_t(index)]) - 1; }

  // Heap bytes held (capacity), for the benchmarks.
  size_t bytesHeld() const;

  // The table as bytes (the snapshot's body), and back. None when the bytes
  // do not hold a whole, consistent table.
  void writeTo(std::string& out) const;
  // The same bytes in parts, the large ones straight from the table's own
  // storage (a snapshot is written without a copy of the rows).
  void writeParts(const std::function<void(std::string_view)>& put) const;
  static std::optional<LargeRowTable> readFrom(std::string_view& in);

  bool operator==(const LargeRowTable&) const = delete;

 private:
  const char* record(int index) const { return bytes_.data() + starts_[size_t(index)]; }
  const char* recordEnd(int index) const { return bytes_.data() + starts_[size_t(index) + 1]; }
  void putRecord(const LargeRowFields& r);
  void putImage(LargeBytes& out, std::string_view image);
  std::optional<QString> readImage(const char*& p, const char* end) const;

  LargeBytes bytes_;
  LargeVector<quint32> starts_;       // size() + 1
  LargeUnits folded_;                 // each folded name followed by '\n' (never part of a fold)
  LargeVector<quint32> foldStarts_;   // size() + 1
  std::vector<std::string> prefixes_;
  std::unordered_map<std::string, quint32> prefixIndex_;  // while rows are appended
  quint32 lastPrefix_ = 0;
  std::string codeScratch_;  // while a record is written
  std::string keyScratch_;
};

// FNV-1a over an id or code key. The state's tables and the feed reader
// probe with it, so both must hash alike; the same on every run, which keeps
// probes reproducible.
inline quint64 largeKeyHash(std::string_view s)
{
  quint64 h = 1469598103934665603ull;
  for (const char c : s) {
    h ^= quint8(c);
    h *= 1099511628211ull;
  }
  return h ^ (h >> 29);
}

}  // namespace vel
