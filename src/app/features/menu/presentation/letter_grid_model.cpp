/*
 * Turns the till's shown products into letter cards, with one rebuild() that recomputes the rows
 * and the state from scratch. Setting the till connects its catalog, count display, picked letter
 * and index signals to that rebuild, so no card is updated piecemeal. Picking a card only writes
 * to the view preferences; the new selection comes back through their letter signal.
 */
#include "features/menu/presentation/letter_grid_model.h"

#include <algorithm>
#include <cmath>

#include "core/i18n/app_i18n.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "features/menu/domain/alpha_index.h"

namespace vel {

LetterGridModel::LetterGridModel(QObject* parent)
    : QObject(parent),
      cards_([](const LetterCardRow& r) { return QString::number(r.slot); },
             {{"slot", [](const LetterCardRow& r) { return QVariant(r.slot); }},
              {"label", [](const LetterCardRow& r) { return QVariant(r.label); }},
              {"count", [](const LetterCardRow& r) { return QVariant(r.count); }},
              {"selected", [](const LetterCardRow& r) { return QVariant(r.selected); }},
              {"letter", [](const LetterCardRow& r) { return QVariant(r.letter); }},
              {"a11y", [](const LetterCardRow& r) { return QVariant(r.a11y); }}}) {
  connect(&I18n::instance(), &I18n::localeChanged, this, &LetterGridModel::rebuild);
}

LetterGridModel::~LetterGridModel() {
  for (const auto& c : links_) disconnect(c);
}

void LetterGridModel::setTillObject(QObject* object) {
  auto* till = qobject_cast<SalePanePorts*>(object);
  if (till == till_) return;
  // The old till's links go first, or its signals would keep rebuilding this model after the
  // switch.
  for (const auto& c : links_) disconnect(c);
  links_.clear();
  till_ = till;
  prefs_ = till_ ? till_->viewPrefs() : nullptr;
  if (till_) links_ << connect(till_, &SalePanePorts::catalogChanged, this, &LetterGridModel::rebuild);
  if (NavFeedback* f = till_ ? till_->navFeedback() : nullptr)
    links_ << connect(f, &NavFeedback::showCountsChanged, this, &LetterGridModel::rebuild);
  if (prefs_) {
    links_ << connect(prefs_, &MenuViewPrefs::letterChanged, this, &LetterGridModel::rebuild);
    links_ << connect(prefs_, &MenuViewPrefs::modeChanged, this, &LetterGridModel::modeChanged);
    links_ << connect(prefs_->letterIndex(), &AlphaIndexer::built, this, &LetterGridModel::rebuild);
  }
  // Rows and state are brought up to date before the signals, so handlers read the new till's
  // values.
  rebuild();
  emit tillChanged();
  emit modeChanged();
}

// A width of 340 gives (308 + 10) / 106 = 3 columns, and 339 gives 2. Narrow widths still give 1.
// The finite check precedes the cast because converting an infinite double to int is undefined.
int LetterGridModel::columnsFor(double width) {
  const double columns = std::floor((std::max(0.0, width - 32) + 10) / 106);
  if (!std::isfinite(columns)) return 1;
  return std::clamp(int(columns), 1, 10);
}

void LetterGridModel::rebuild() {
  std::vector<LetterCardRow> rows;
  int state = 1;
  if (till_ && prefs_ && withCards_) {
    const ShownProducts shown = till_->shownProducts();
    const auto index = prefs_->letterIndex()->peek(shown, isArabicUi());
    // With no index yet, the state is busy only if there are products to index; the built signal
    // then runs this again.
    if (!index) {
      state = shown.size() > 0 ? 0 : 1;
    } else if (!index->lettersArabicFirst().empty()) {
      state = 2;
      const NavFeedback* feedback = till_->navFeedback();
      const bool counts = feedback && feedback->showCounts();
      const int picked = prefs_->letterSlot();
      // A picked letter that holds no products falls back to -1, which is the slot of "All", so
      // that card shows as selected.
      const int selected = picked >= 0 && picked < AlphaIndex::kSlots && index->countOf(picked) > 0 ? picked : -1;
      const QString sep = translate(QStringLiteral("menu.rowLabelSeparator"));
      auto card = [&](int slot, const QString& label, int count, bool letter) {
        LetterCardRow r;
        r.slot = slot;
        r.label = label;
        r.count = counts ? count : -1;
        r.selected = slot == selected;
        r.letter = letter;
        // The spoken label leaves the count out whenever the card does.
        r.a11y = counts ? label + sep + QString::number(count) : label;
        rows.push_back(std::move(r));
      };
      card(-1, translate(QStringLiteral("letters.all")), index->length(), false);
      for (const int slot : index->lettersArabicFirst()) card(slot, AlphaIndex::labelOf(slot), index->countOf(slot), true);
    }
  }
  // The rows are replaced before the state is announced, so a view that switches to state 2 finds
  // its cards in place.
  cards_.replace(rows);
  if (state != state_) {
    state_ = state;
    emit changed();
  }
}

void LetterGridModel::pick(int slot) {
  // Without preferences nothing is picked, and pickedDone() is not emitted either.
  if (!prefs_) return;
  prefs_->pickLetter(slot >= 0 ? std::optional<int>(slot) : std::nullopt);
  emit pickedDone();
}

void LetterGridModel::setLettersMode(bool letters) {
  if (prefs_) prefs_->setMode(letters ? CategoryBarMode::letters : CategoryBarMode::categories);
}

}  // namespace vel
