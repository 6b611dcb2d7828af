/*
 * Turns the text of a note into a row of chips and connects that text to the cart's order-note and
 * line-note fields. The chips model holds its own copy of the text and rebuilds the rows when it
 * changes, while the dialog model keeps no text and reads and writes the cart's field chosen by
 * its mode. Text flows both ways between the two, and the equality checks in the setters end the
 * round trip. Saving or removing a quick note finishes asynchronously and then rebuilds the rows.
 */
#include "features/cart/presentation/note_chips_model.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include "core/i18n/app_i18n.h"
#include "core/widgets/fields/quick_notes.h"

namespace vel {
namespace {

// Splits at the middle dot, trims the parts and drops empty ones, so "a ·  · b" gives "a" and "b".
QStringList noteChipParts(const QString& text) {
  QStringList parts;
  for (const QString& p : text.split(QChar(0x00B7))) {
    const QString t = p.trimmed();
    if (!t.isEmpty()) parts.append(t);
  }
  return parts;
}

}  // namespace

NoteChipsModel::NoteChipsModel(CacheHelper* prefs, std::optional<QString> vertical, QObject* parent)
    : QObject(parent), prefs_(prefs), vertical_(std::move(vertical)) {
  using R = NoteChipRow;
  chips_ = new ListModel<R>(
      [](const R& r) { return r.key; },
      {{"text", [](const R& r) { return QVariant(r.text); }},
       {"kind",
        [](const R& r) {
          switch (r.kind) {
            case R::Kind::allergy: return QVariant(QStringLiteral("allergy"));
            case R::Kind::save: return QVariant(QStringLiteral("save"));
            case R::Kind::quick: break;
          }
          return QVariant(QStringLiteral("quick"));
        }},
       {"selected", [](const R& r) { return QVariant(r.selected); }},
       {"removable", [](const R& r) { return QVariant(r.removable); }}},
      this);
  rebuild();
}

void NoteChipsModel::setText(const QString& text) {
  if (text == text_) return;
  text_ = text;
  // The rows are rebuilt before the signal, so a listener reading the chips finds them in step
  // with the new text.
  rebuild();
  emit textChanged();
}

void NoteChipsModel::rebuild() {
  // Without a store the presets stand alone, as over an empty one.
  const QStringList notes = !prefs_    ? QuickNotes::presetsFor(vertical_.value_or(QString()))
                            : vertical_ ? QuickNotes::load(*prefs_, *vertical_)
                                        : QuickNotes::load(*prefs_);
  const QStringList saved = prefs_ ? QuickNotes::saved(*prefs_) : QStringList();
  const QStringList parts = noteChipParts(text_);

  std::vector<NoteChipRow> rows;
  rows.push_back({QStringLiteral("allergy"), kAllergy, NoteChipRow::Kind::allergy, parts.contains(kAllergy), false});
  for (const QString& n : notes) {
    // The allergy chip already stands first; a stored note with the same text would show it twice.
    if (n == kAllergy) continue;
    rows.push_back({QStringLiteral("note:") + n, n, NoteChipRow::Kind::quick, parts.contains(n), saved.contains(n)});
  }
  const QString trimmed = text_.trimmed();
  // The save chip needs a single part that is not offered yet: "no onions" gets one, while "no
  // onions · spicy" or a note already in the list does not.
  if (!trimmed.isEmpty() && !trimmed.contains(QChar(0x00B7)) && trimmed != kAllergy && !notes.contains(trimmed))
    rows.push_back({QStringLiteral("save"), trimmed, NoteChipRow::Kind::save, false, false});
  chips_->replace(std::move(rows));
}

void NoteChipsModel::tap(int row) {
  if (row < 0 || row >= chips_->rowCount()) return;
  // Taken as a copy, because the toggle below rebuilds the rows while the chip's text is still in
  // use.
  const NoteChipRow chip = chips_->at(row);
  if (chip.kind != NoteChipRow::Kind::save) {
    setText(QuickNotes::toggle(text_, chip.text));
    return;
  }
  if (!prefs_) return;
  // The model may be destroyed before the store has finished, so the continuation holds a guarded
  // pointer and does nothing once it is null.
  QPointer<NoteChipsModel> self(this);
  QuickNotes::save(*prefs_, chip.text).then([self] {
    if (!self) return;
    self->rebuild();
    emit self->notesChanged();
  });
}

void NoteChipsModel::longPress(int row) {
  if (row < 0 || row >= chips_->rowCount()) return;
  const NoteChipRow chip = chips_->at(row);
  if (chip.kind != NoteChipRow::Kind::quick || !chip.removable || !prefs_) return;
  QPointer<NoteChipsModel> self(this);
  QuickNotes::remove(*prefs_, chip.text).then([self] {
    if (!self) return;
    self->rebuild();
    emit self->notesChanged();
  });
}

NoteDialogModel::NoteDialogModel(CacheHelper* prefs, CartNotesEditor& cart, std::optional<QString> vertical,
                                 QObject* parent)
    : QObject(parent), cart_(cart), chipsModel_(new NoteChipsModel(prefs, std::move(vertical), this)) {
  // A chip tap changes the text: the field follows.
  connect(chipsModel_, &NoteChipsModel::textChanged, this, [this] { writeField(chipsModel_->text()); });
}

QString NoteDialogModel::text() const {
  switch (mode_) {
    case Mode::order: return cart_.orderNoteText();
    case Mode::line: return cart_.itemNoteText();
    case Mode::closed: break;
  }
  return QString();
}

void NoteDialogModel::writeField(const QString& text) {
  // Stops the echo: text coming back from the chips equals the field and is neither written nor
  // signalled again.
  if (mode_ == Mode::closed || text == this->text()) return;
  if (mode_ == Mode::order) cart_.setOrderNoteText(text);
  else cart_.setItemNoteText(text);
  emit textChanged();
}

void NoteDialogModel::setText(const QString& text) {
  // The field is written first, so the chips' own change signal then finds equal text and
  // textChanged goes out once.
  writeField(text);
  chipsModel_->setText(text);
}

void NoteDialogModel::openWith(Mode mode, int line, QString title) {
  // The mode has to be set before text() is read below, since it selects which cart field is
  // returned.
  mode_ = mode;
  line_ = line;
  title_ = std::move(title);
  chipsModel_->setText(text());
  emit openChanged();
  emit textChanged();
}

void NoteDialogModel::openOrderNote() {
  // The field is filled before openWith, which copies it into the chips.
  cart_.setOrderNoteText(cart_.orderNotes().value_or(QString()));
  openWith(Mode::order, -1, translate(QStringLiteral("posOrders.orderNoteTitle")));
}

bool NoteDialogModel::openLineNote(int index) {
  if (index < 0 || index >= cart_.lineCount()) return false;
  cart_.setItemNoteText(cart_.lineNote(index));
  openWith(Mode::line, index,
           translateNamed(QStringLiteral("posOrders.itemNoteTitle"), {{QStringLiteral("name"), cart_.lineName(index)}}));
  return true;
}

void NoteDialogModel::save() {
  // The cart takes the note from its own field; closeDialog comes last because it resets the mode
  // and line used here.
  if (mode_ == Mode::order) cart_.addNoteToOrder();
  else if (mode_ == Mode::line) cart_.addNote(line_);
  else return;
  closeDialog();
}

void NoteDialogModel::cancel() {
  if (mode_ == Mode::order) cart_.setOrderNoteText(QString());
  else if (mode_ == Mode::line) cart_.setItemNoteText(QString());
  else return;
  closeDialog();
}

void NoteDialogModel::dismiss() {
  if (mode_ != Mode::closed) closeDialog();
}

void NoteDialogModel::closeDialog() {
  // With the mode closed, text() reads as empty whatever the cart's field holds. The chips keep
  // their last text until the next opening replaces it.
  mode_ = Mode::closed;
  line_ = -1;
  emit openChanged();
  emit textChanged();
}

}  // namespace vel
