/*
 * Sorts the shown products by letter and publishes the result as an immutable permutation of list
 * positions. AlphaIndexer::peek() returns the last index when it still fits, builds a short list
 * at once, and hands a long one to a worker whose result comes back through workerDone(). Both
 * ways gather one key per product and pass them to AlphaIndex::compute(), so they share the same
 * slot and sort rules. pending_ holds the request still wanted and running_ the one being worked
 * on; comparing the two decides whether a finished result is published or dropped.
 */
#include "features/menu/domain/alpha_index.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtCore/QFutureWatcher>

#include <algorithm>

#include "core/observability/report_caught.h"
#include "features/menu/data/large/large_catalog_reads.h"
#include "core/catalog/product_model.h"
#include "features/menu/domain/menu_search.h"

namespace vel {
namespace {

// Slot 0 is labelled with alef with hamza above, though the bare alef (the
// folded form) selects it.
const std::array<const char16_t*, 28> kAlphaArabicLabels = {
    u"أ", u"ب", u"ت", u"ث", u"ج", u"ح", u"خ", u"د", u"ذ", u"ر", u"ز", u"س", u"ش", u"ص",
    u"ض", u"ط", u"ظ", u"ع", u"غ", u"ف", u"ق", u"ك", u"ل", u"م", u"ن", u"ه", u"و", u"ي"};

// The slot a character of the Arabic block selects; -1 for a character that
// is skipped; 54 for one that decides but has no letter.
int alphaArabicSlot(char16_t u) {
  if (u == 0x0627 || u == 0x0621) return 0;
  if (u == 0x0628) return 1;
  // The letters from teh to ghain are contiguous in the block, so 0x062A gives slot 2 and 0x063A
  // gives slot 18. Teh marbuta, just before them at 0x0629, is left out and goes with heh below.
  if (u >= 0x062A && u <= 0x063A) return u - 0x062A + 2;
  if (u >= 0x0641 && u <= 0x0646) return u - 0x0641 + 19;
  // Keheh shares the slot of the Arabic kaf, 0x0643, which the range above maps to 0x0643 - 0x0641
  // + 19 = 21.
  if (u == 0x06A9) return 21;
  if (u == 0x0647 || u == 0x0629) return 25;
  if (u == 0x0648) return 26;
  if (u == 0x064A || u == 0x0649 || u == 0x06CC) return 27;
  if (u == 0x060C || u == 0x061B || u == 0x061F || u == 0x066A) return -1;
  return AlphaIndex::kHashSlot;
}

// Code-unit order, as the menu's keys are compared everywhere.
bool alphaKeyLess(const QString& a, const QString& b) {
  return std::lexicographical_compare(a.utf16(), a.utf16() + a.size(), b.utf16(), b.utf16() + b.size());
}

// Gives the first name that is not blank, trimmed; a name of spaces alone counts as missing. An
// empty string comes back when none is left, and such a product lands in "#".
QString alphaFirstName(std::initializer_list<const OptionalText*> names) {
  for (const OptionalText* n : names) {
    if (!n->has_value()) continue;
    const QString t = (*n)->trimmed();
    if (!t.isEmpty()) return t;
  }
  return QString();
}

// The keys of a list for a worker: the large catalog's own keys (already
// folded unless it says otherwise), else every product's raw name. Runs off
// the interface thread: it only reads the list's records, which a published
// list never changes.
std::optional<AlphaIndexParts> alphaWorkerBuild(ShownProducts list, bool arabic) {
  // No exception leaves the worker: a failure becomes an empty result, which workerDone() answers
  // by building the index itself.
  try {
    const int n = list.size();
    QStringList keys;
    keys.reserve(n);
    // A flag of 1 asks compute() to fold the key. Raw product names keep it; large catalog keys
    // clear it when they are folded already.
    std::vector<std::uint8_t> flags(size_t(n), 1);
    if (list.large) {
      for (int i = 0; i < n; ++i) {
        LargeDisplayKey k = LargeCatalogReads::displayKeyAt(*list.large, i, arabic);
        flags[size_t(i)] = k.folded ? 0 : 1;
        keys.append(std::move(k.text));
      }
    } else {
      for (int i = 0; i < n; ++i) keys.append(AlphaIndexer::rawNameOf(list.list.namesAt(i), arabic));
    }
    return AlphaIndex::compute(keys, &flags, arabic);
  } catch (...) {
    return std::nullopt;
  }
}

}  // namespace

// ---- The slots ----

int AlphaIndex::slotOf(QStringView key) {
  // Skipped characters pass the decision to the next one: "(Tea" skips the bracket and gives T,
  // slot 28 + 19 = 47. A digit decides at once, so "7 Up" goes to "#" and not to U.
  for (const QChar c : key) {
    const char16_t u = c.unicode();
    if (u >= u'a' && u <= u'z') return 28 + (u - u'a');
    if (u >= u'A' && u <= u'Z') return 28 + (u - u'A');
    if (u >= u'0' && u <= u'9') return kHashSlot;
    if (u >= 0x0600 && u <= 0x06FF) {
      const int slot = alphaArabicSlot(u);
      if (slot >= 0) return slot;
      continue;
    }
    // Blanks, punctuation, quotes and dashes before the name do not decide.
    if (u < 0x0080 || u == 0x00AB || u == 0x00BB || u == 0x2013 || u == 0x2014) continue;
    return kHashSlot;
  }
  return kHashSlot;
}

QString AlphaIndex::labelOf(int slot) {
  if (slot >= 0 && slot < 28) return QString::fromUtf16(kAlphaArabicLabels[size_t(slot)]);
  if (slot >= 28 && slot < 54) return QString(QChar(u'A' + (slot - 28)));
  return QStringLiteral("#");
}

std::array<int, 55> AlphaIndex::orderFor(bool arabicFirst) {
  std::array<int, 55> order{};
  int r = 0;
  if (arabicFirst) {
    for (int s = 0; s < 28; ++s) order[size_t(r++)] = s;
    for (int s = 28; s < 54; ++s) order[size_t(r++)] = s;
  } else {
    for (int s = 28; s < 54; ++s) order[size_t(r++)] = s;
    for (int s = 0; s < 28; ++s) order[size_t(r++)] = s;
  }
  // Slot 54 is in neither loop above, which fill ranks 0 to 53, so "#" stays last in both
  // languages.
  order[54] = kHashSlot;
  return order;
}

// A counting sort into slots followed by a sort inside each slot. counts is indexed by slot, while
// starts is indexed by rank, the slot's place in display order; order translates from rank to
// slot.
AlphaIndexParts AlphaIndex::compute(const QStringList& input, const std::vector<std::uint8_t>* foldFlags,
                                    bool arabicFirst) {
  AlphaIndexParts out;
  const int n = int(input.size());
  QStringList folded;
  const QStringList* keys = &input;
  if (foldFlags) {
    folded = input;
    // A key beyond the end of the flags is used as it stands.
    for (int i = 0; i < n; ++i)
      if (size_t(i) < foldFlags->size() && (*foldFlags)[size_t(i)] == 1) folded[i] = ArabicFold::fold(input[i]);
    keys = &folded;
  }
  std::vector<std::uint8_t> keySlots(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    const int s = slotOf((*keys)[i]);
    keySlots[size_t(i)] = std::uint8_t(s);
    ++out.counts[size_t(s)];
  }
  out.order = orderFor(arabicFirst);
  std::array<int, 55> rank{};
  for (int r = 0; r < kSlots; ++r) rank[size_t(out.order[size_t(r)])] = r;
  out.starts[0] = 0;
  // With Latin first and two products under A, one under B and one under alef, starts runs 0, 2,
  // 3, stays at 3 up to rank 26 (alef) and is 4 from there on. The extra last entry equals n, so
  // each rank's section ends where the next begins.
  for (int r = 0; r < kSlots; ++r) out.starts[size_t(r + 1)] = out.starts[size_t(r)] + out.counts[size_t(out.order[size_t(r)])];
  // Bucket by rank in list order, then sort each bucket by key; the stable
  // sort keeps equal keys in list order.
  out.perm.resize(size_t(n));
  std::array<qint32, 55> fill{};
  for (int r = 0; r < kSlots; ++r) fill[size_t(r)] = out.starts[size_t(r)];
  // The keys "banana", "apple", "avocado" have ranks 1, 0, 0 with Latin first, and the cursors
  // begin at 0 for A and 2 for B. Position 0 goes to perm[2], 1 to perm[0] and 2 to perm[1], so
  // perm is 1, 2, 0.
  for (int i = 0; i < n; ++i) out.perm[size_t(fill[size_t(rank[keySlots[size_t(i)]])]++)] = i;
  for (int r = 0; r < kSlots; ++r) {
    auto from = out.perm.begin() + out.starts[size_t(r)];
    auto to = out.perm.begin() + out.starts[size_t(r + 1)];
    std::stable_sort(from, to, [keys](qint32 a, qint32 b) { return alphaKeyLess((*keys)[a], (*keys)[b]); });
  }
  return out;
}

// ---- One index ----

AlphaIndex::AlphaIndex(ShownProducts items, AlphaIndexParts parts, bool arabicFirst)
    : items_(std::move(items)),
      arabicFirst_(arabicFirst),
      counts_(parts.counts),
      order_(parts.order),
      perm_(std::make_shared<const std::vector<qint32>>(std::move(parts.perm))),
      starts_(parts.starts) {
  // The inverse of order_, so that rankOf() needs no search.
  rankOfSlot_.fill(-1);
  for (int r = 0; r < kSlots; ++r) rankOfSlot_[size_t(order_[size_t(r)])] = r;
}

// This list, sorted() and sectionOfSlot() fill mutable caches on first use without a lock, so one
// index must be read from one thread at a time.
const std::vector<int>& AlphaIndex::lettersArabicFirst() const {
  if (!letters_) {
    letters_.emplace();
    for (const int slot : order_)
      if (counts_[size_t(slot)] > 0) letters_->push_back(slot);
  }
  return *letters_;
}

const ProductsInOrder& AlphaIndex::sorted() const {
  if (!sorted_) sorted_.emplace(items_, perm_, 0, int(perm_->size()));
  return *sorted_;
}

std::shared_ptr<const ProductsInOrder> AlphaIndex::sectionOfSlot(int slot) const {
  const auto hit = sections_.find(slot);
  if (hit != sections_.end()) return hit->second;
  const int r = rankOf(slot);
  // A slot without products still has a rank and gets a kept section of length 0; only numbers
  // outside 0 to 54 end here.
  if (r < 0) return std::make_shared<const ProductsInOrder>();
  auto section = std::make_shared<const ProductsInOrder>(items_, perm_, starts_[size_t(r)],
                                                         starts_[size_t(r + 1)] - starts_[size_t(r)]);
  sections_.emplace(slot, section);
  return section;
}

// ---- The builder ----

AlphaIndexer::AlphaIndexer(QObject* parent) : QObject(parent) {}

AlphaIndexer::~AlphaIndexer() {
  // A worker still running finishes on its own copy; nothing waits for it.
  if (watcher_) watcher_->disconnect(this);
}

QString AlphaIndexer::rawNameOf(const Products& p, bool arabicUi) {
  return rawNameOf(MenuNames{p.name, p.nameAr, p.nameEn}, arabicUi);
}

QString AlphaIndexer::rawNameOf(const MenuNames& n, bool arabicUi) {
  // The neutral name comes second in both languages, before the name in the other language.
  return arabicUi ? alphaFirstName({&n.nameAr, &n.name, &n.nameEn}) : alphaFirstName({&n.nameEn, &n.name, &n.nameAr});
}

QString AlphaIndexer::keyOf(const Products& product, bool arabicUi) {
  return ArabicFold::fold(rawNameOf(product, arabicUi));
}

bool AlphaIndexer::sameList(const ShownProducts& a, const ShownProducts& b) {
  // Large lists are the same only when they are one object; a large list never equals a plain one,
  // as one of the two pointers is then null.
  if (a.large || b.large) return a.large == b.large;
  return a.list.sameRows(b.list);
}

bool AlphaIndexer::matches(const ShownProducts& list, bool arabic) const {
  // The length is compared with the one noted at publishing, so the same list object is indexed
  // again once its size has changed.
  return last_ && last_->arabicFirst() == arabic && sameList(last_->items(), list) && list.size() == lastLength_;
}

std::shared_ptr<const AlphaIndex> AlphaIndexer::peek(const ShownProducts& list, bool arabicUi) {
  if (matches(list, arabicUi)) return last_;
  if (list.size() > AlphaIndex::kSyncLimit) {
    // Each call overwrites the waiting request, so only the newest survives while a worker is
    // busy. It stays set during the work as the sign that the result is still wanted.
    pending_ = Request{list, arabicUi};
    if (!busy_) startAsync();
    return nullptr;
  }
  // Dropping the request makes workerDone() discard a long list's result that arrives later, so it
  // cannot replace this newer index.
  pending_.reset();
  return buildSync(list, arabicUi);
}

const QString& AlphaIndexer::foldOf(const ProductRef& product, bool arabic) {
  QHash<const Products*, CachedFold>& cache = arabic ? foldAr_ : foldEn_;
  auto it = cache.find(product.get());
  // A new product can get the address of a deleted one, so the pointer alone proves nothing; the
  // entry counts only while its weak owner is this very product.
  if (it != cache.end() && it->owner.lock() == product) return it->key;
  return cache.insert(product.get(), CachedFold{product, keyOf(*product, arabic)})->key;
}

std::shared_ptr<const AlphaIndex> AlphaIndexer::buildSync(const ShownProducts& list, bool arabic) {
  const int n = list.size();
  QStringList keys;
  keys.reserve(n);
  if (list.large) {
    for (int i = 0; i < n; ++i) keys.append(LargeCatalogReads::displayFoldAt(*list.large, i, arabic));
  } else {
    // Entries of products that are gone go first, so the caches stay the
    // size of the menus still alive.
    for (QHash<const Products*, CachedFold>* cache : {&foldAr_, &foldEn_})
      for (auto it = cache->begin(); it != cache->end();) it = it->owner.expired() ? cache->erase(it) : std::next(it);
    // Rows whose records are made when asked give their names alone, and
    // their folds are not kept.
    const bool kept = list.list.holdsAllRecords();
    // A null product still adds an empty key, because key i must belong to list position i.
    for (int i = 0; i < n; ++i) {
      if (!kept) {
        keys.append(ArabicFold::fold(rawNameOf(list.list.namesAt(i), arabic)));
        continue;
      }
      const ProductRef p = list.list.at(i);
      keys.append(p ? foldOf(p, arabic) : QString());
    }
  }
  // No fold flags: every key gathered above is folded already.
  return publish(list, arabic, AlphaIndex::compute(keys, nullptr, arabic));
}

std::shared_ptr<const AlphaIndex> AlphaIndexer::publish(const ShownProducts& list, bool arabic, AlphaIndexParts parts) {
  last_ = std::make_shared<const AlphaIndex>(list, std::move(parts), arabic);
  lastLength_ = list.size();
  return last_;
}

void AlphaIndexer::startAsync() {
  if (!pending_) return;
  busy_ = true;
  // Copied, not moved: pending_ must remain for workerDone() to compare with.
  running_ = pending_;
  if (!watcher_) {
    watcher_ = new QFutureWatcher<std::optional<AlphaIndexParts>>(this);
    connect(watcher_, &QFutureWatcherBase::finished, this, &AlphaIndexer::workerDone);
  }
  watcher_->setFuture(QtConcurrent::run(alphaWorkerBuild, running_->list, running_->arabic));
}

void AlphaIndexer::workerDone() {
  // Cleared before built() goes out, so a receiver that calls peek() with another long list can
  // start the next worker.
  busy_ = false;
  std::optional<AlphaIndexParts> result;
  try {
    // Taken, not copied: the permutation is one int per product.
    if (watcher_->future().resultCount() > 0) result = watcher_->future().takeResult();
  } catch (...) {
    reportCaught(u"letter index worker");
  }
  const Request done = *running_;
  running_.reset();
  if (pending_ && pending_->arabic == done.arabic && sameList(pending_->list, done.list) &&
      pending_->list.size() == done.list.size()) {
    pending_.reset();
    // Without a worker result the list is sorted here, on the interface thread, even above
    // kSyncLimit, so that the request is still answered.
    if (result) publish(done.list, done.arabic, std::move(*result));
    else buildSync(done.list, done.arabic);
    ++built_;
    emit built();
    return;
  }
  // The finished result was superseded and is dropped. If a newer request waits its work starts
  // now; otherwise a short list has taken over.
  if (pending_) startAsync();
}

}  // namespace vel
