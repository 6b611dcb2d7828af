#pragma once
// The note dialog: quick-note chips over its text field, and the order-note
// and line-note flows around it (fill the field, save into the cart, or
// cancel and empty the field).
//
// Chips, rebuilt whenever the field's text changes: the allergy chip first,
// then the saved quick notes and the store's presets, each selected when it
// is one of the text's " · " parts and toggled in the text by a tap; a long
// press removes a saved note. Last, while the text is one new note, a chip
// that saves it as a quick note.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>

#include <optional>

#include "core/helpers/cache_helper.h"
#include "core/state/list_model.h"
#include "features/cart/domain/cart_editors.h"

namespace vel {

struct NoteChipRow {
  enum class Kind { allergy, quick, save };
  QString key;
  QString text;  // the note; for the save chip the text it would save
  Kind kind = Kind::quick;
  bool selected = false;
  bool removable = false;  // a saved quick note (presets stay)
  bool operator==(const NoteChipRow&) const = default;
};

class NoteChipsModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(QObject* chips READ chipsModel CONSTANT)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)

 public:
  static inline const QString kAllergy = QStringLiteral("حساسية");

  // `prefs`: the store the quick notes are kept in; with none (a view that
  // gave it none, or a store already gone) no saved note is read and none
  // is saved. `vertical`: the business vertical whose presets are offered;
  // none takes the signed-in store's.
  explicit NoteChipsModel(CacheHelper* prefs, std::optional<QString> vertical = std::nullopt,
                          QObject* parent = nullptr);

  ListModel<NoteChipRow>& chips() { return *chips_; }
  QObject* chipsModel() { return chips_; }
  QString text() const { return text_; }
  void setText(const QString& text);

  // A tap: toggles the chip's note in the text, or saves the text as a
  // quick note (the save chip).
  Q_INVOKABLE void tap(int row);
  // A long press: removes a saved quick note.
  Q_INVOKABLE void longPress(int row);

 signals:
  void textChanged();
  // The saved quick notes changed and the chips were rebuilt.
  void notesChanged();

 private:
  void rebuild();

  QPointer<CacheHelper> prefs_;
  std::optional<QString> vertical_;
  QString text_;
  ListModel<NoteChipRow>* chips_;
};

class NoteDialogModel : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
  Q_PROPERTY(QString title READ title NOTIFY openChanged)
  Q_PROPERTY(QString text READ text WRITE setText NOTIFY textChanged)
  Q_PROPERTY(QObject* quickNotes READ quickNotesObject CONSTANT)

 public:
  // `prefs` and `vertical`: as for NoteChipsModel.
  NoteDialogModel(CacheHelper* prefs, CartNotesEditor& cart, std::optional<QString> vertical = std::nullopt,
                  QObject* parent = nullptr);

  bool isOpen() const { return mode_ != Mode::closed; }
  QString title() const { return title_; }
  // The field being edited (the cart's order-note or line-note field).
  QString text() const;
  void setText(const QString& text);
  NoteChipsModel& quickNotes() { return *chipsModel_; }
  QObject* quickNotesObject() { return chipsModel_; }
  int lineIndex() const { return line_; }

  // The order note: the field takes the cart's note, then the dialog opens.
  Q_INVOKABLE void openOrderNote();
  // A line's note; false (and nothing opens) for an index outside the cart.
  Q_INVOKABLE bool openLineNote(int index);
  // Save: the field's text goes into the cart; the dialog closes.
  Q_INVOKABLE void save();
  // Cancel: the field is emptied, the cart keeps its note; the dialog closes.
  Q_INVOKABLE void cancel();
  // A tap outside: closes, the field keeps what was typed.
  Q_INVOKABLE void dismiss();

 signals:
  void openChanged();
  void textChanged();

 private:
  enum class Mode { closed, order, line };
  void openWith(Mode mode, int line, QString title);
  void closeDialog();
  void writeField(const QString& text);

  CartNotesEditor& cart_;
  NoteChipsModel* chipsModel_;
  Mode mode_ = Mode::closed;
  int line_ = -1;
  QString title_;
};

}  // namespace vel
