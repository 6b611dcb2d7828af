#pragma once
// The menu's letter order: the shown products sorted into 55 letter slots
// (the 28 Arabic letters, A to Z, and "#" for the rest), then by folded
// name, then by list position. In an Arabic interface the Arabic slots come
// first, otherwise the Latin ones; "#" is always last. An index is built
// once per list and language and never changes; its sorted order and its
// sections are views through one permutation, never copies of the list.
// The letter rail, the letter grid, the side rail's letters and the product
// area all read the index the till's AlphaIndexer published.
#include <QtCore/QHash>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "features/menu/presentation/sale_pane_ports.h"

template <typename T> class QFutureWatcher;

namespace vel {

// The products of a list seen through a stretch of positions: element i is
// the list's product at perm[from + i]. Read-only; it copies nothing.
class ProductsInOrder {
 public:
  ProductsInOrder() = default;
  ProductsInOrder(ShownProducts base, std::shared_ptr<const std::vector<qint32>> perm, int from, int count)
      : base_(std::move(base)), perm_(std::move(perm)), from_(from), count_(count) {}
  int size() const { return count_; }
  bool isEmpty() const { return count_ == 0; }
  // The list position of element i.
  int baseIndexAt(int i) const { return (*perm_)[size_t(from_ + i)]; }
  ProductRef at(int i) const {
    if (i < 0 || i >= count_) return nullptr;
    return base_.at(baseIndexAt(i));
  }
  const ShownProducts& base() const { return base_; }
  // The same stretch of the same permutation over the same list.
  bool operator==(const ProductsInOrder& o) const {
    return perm_ == o.perm_ && from_ == o.from_ && count_ == o.count_ && base_ == o.base_;
  }

 private:
  ShownProducts base_;
  std::shared_ptr<const std::vector<qint32>> perm_;
  int from_ = 0;
  int count_ = 0;
};

// The pure sort of a list of keys.
struct AlphaIndexParts {
  std::array<qint32, 55> counts{};
  std::array<int, 55> order{};
  std::vector<qint32> perm;
  std::array<qint32, 56> starts{};
};

class AlphaIndex {
 public:
  static constexpr int kSlots = 55;
  static constexpr int kHashSlot = 54;
  // Larger lists are indexed in a worker.
  static constexpr int kSyncLimit = 1500;

  // The slot of a folded key: the first character that decides (see the
  // table in alpha_index.cpp); "#" when none does.
  static int slotOf(QStringView foldedKey);
  // The slot's label; "#" for anything outside 0..54.
  static QString labelOf(int slot);
  // The slots in display order.
  static std::array<int, 55> orderFor(bool arabicFirst);
  // Sorts keys into slots (fold flags: 1 = fold that key first). Touches no
  // shared state, so a worker can run it.
  static AlphaIndexParts compute(const QStringList& keys, const std::vector<std::uint8_t>* foldFlags,
                                 bool arabicFirst);

  AlphaIndex(ShownProducts items, AlphaIndexParts parts, bool arabicFirst);

  const ShownProducts& items() const { return items_; }
  int length() const { return items_.size(); }
  bool arabicFirst() const { return arabicFirst_; }
  const std::array<qint32, 55>& counts() const { return counts_; }
  const std::array<int, 55>& order() const { return order_; }
  const std::vector<qint32>& perm() const { return *perm_; }
  const std::array<qint32, 56>& starts() const { return starts_; }
  int countOf(int slot) const { return slot >= 0 && slot < kSlots ? counts_[size_t(slot)] : 0; }
  // The rank (position in order) of a slot, or -1.
  int rankOf(int slot) const { return slot >= 0 && slot < kSlots ? rankOfSlot_[size_t(slot)] : -1; }
  // The slots that hold products, in display order.
  const std::vector<int>& lettersArabicFirst() const;
  // Every product in letter order (made once per index).
  const ProductsInOrder& sorted() const;
  // The products of one slot in letter order; the same object each time; an
  // empty list (not kept) for a number that is not a slot.
  std::shared_ptr<const ProductsInOrder> sectionOfSlot(int slot) const;

 private:
  ShownProducts items_;
  bool arabicFirst_ = false;
  std::array<qint32, 55> counts_{};
  std::array<int, 55> order_{};
  std::array<int, 55> rankOfSlot_{};
  std::shared_ptr<const std::vector<qint32>> perm_;
  std::array<qint32, 56> starts_{};
  mutable std::optional<std::vector<int>> letters_;
  mutable std::optional<ProductsInOrder> sorted_;
  mutable std::map<int, std::shared_ptr<const ProductsInOrder>> sections_;
};

// Builds and keeps the index of the list on screen: one published index at
// a time, reused while the same list (by identity and length) is asked for
// in the same language. Lists over 1,500 products are sorted in a worker,
// one at a time; the newest request wins and a superseded result is
// dropped. The till's view preferences own one.
class AlphaIndexer : public QObject {
  Q_OBJECT
  Q_PROPERTY(int built READ builtCount NOTIFY built)

 public:
  explicit AlphaIndexer(QObject* parent = nullptr);
  ~AlphaIndexer() override;

  // The index for this list and language, or none while a worker builds it
  // (built() follows when it is published).
  std::shared_ptr<const AlphaIndex> peek(const ShownProducts& list, bool arabicUi);
  // The last published index, whatever it was built for.
  std::shared_ptr<const AlphaIndex> last() const { return last_; }
  int builtCount() const { return built_; }
  bool busy() const { return busy_; }

  // A product's sort key for the language: its first non-empty name in the
  // language's preference order, trimmed and folded.
  static QString keyOf(const Products& product, bool arabicUi);
  // The same, not yet folded.
  static QString rawNameOf(const Products& product, bool arabicUi);
  static QString rawNameOf(const MenuNames& names, bool arabicUi);

 signals:
  // An index built in a worker was published.
  void built();

 private:
  struct Request {
    ShownProducts list;
    bool arabic = false;
  };
  struct CachedFold {
    std::weak_ptr<Products> owner;
    QString key;
  };
  bool matches(const ShownProducts& list, bool arabic) const;
  static bool sameList(const ShownProducts& a, const ShownProducts& b);
  std::shared_ptr<const AlphaIndex> buildSync(const ShownProducts& list, bool arabic);
  std::shared_ptr<const AlphaIndex> publish(const ShownProducts& list, bool arabic, AlphaIndexParts parts);
  const QString& foldOf(const ProductRef& product, bool arabic);
  void startAsync();
  void workerDone();

  std::shared_ptr<const AlphaIndex> last_;
  int lastLength_ = -1;
  int built_ = 0;
  std::optional<Request> pending_;
  std::optional<Request> running_;
  bool busy_ = false;
  QFutureWatcher<std::optional<AlphaIndexParts>>* watcher_ = nullptr;
  // Folded keys per product, kept while the product lives.
  QHash<const Products*, CachedFold> foldAr_;
  QHash<const Products*, CachedFold> foldEn_;
};

}  // namespace vel
