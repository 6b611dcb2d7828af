#pragma once
// The letter cards of letters mode: "All", then one card per letter that
// holds products in display order, with the picked letter selected; and the
// two-segment switch between browsing by categories and by letters. It reads
// the till's shown products, the view preferences and their letter index
// through SalePanePorts; a picked card sets the letter (or clears it for
// "All") and asks the holder to go back to the menu.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include "core/state/list_model.h"
#include "features/menu/domain/menu_view_prefs.h"
#include "features/menu/presentation/sale_pane_ports.h"

namespace vel {

struct LetterCardRow {
  int slot = -1;  // -1 for "All"
  QString label;
  int count = -1;  // -1 when counts are not shown
  bool selected = false;
  bool letter = false;
  QString a11y;
  bool operator==(const LetterCardRow&) const = default;
};

class LetterGridModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* till READ tillObject WRITE setTillObject NOTIFY tillChanged)
  // 0 busy (the index is being built), 1 empty, 2 the cards.
  Q_PROPERTY(int state READ state NOTIFY changed)
  Q_PROPERTY(bool lettersMode READ lettersMode NOTIFY modeChanged)
  Q_PROPERTY(vel::RowListModel* cards READ cards CONSTANT)
  // False for a holder that shows only the mode switch (no index is built).
  Q_PROPERTY(bool withCards READ withCards WRITE setWithCards NOTIFY changed)

 public:
  explicit LetterGridModel(QObject* parent = nullptr);
  ~LetterGridModel() override;

  QObject* tillObject() const { return till_.data(); }
  void setTillObject(QObject* till);
  int state() const { return state_; }
  bool withCards() const { return withCards_; }
  void setWithCards(bool on) {
    if (on == withCards_) return;
    withCards_ = on;
    rebuild();
    emit changed();
  }
  bool lettersMode() const { return prefs_ && prefs_->lettersOn(); }
  RowListModel* cards() { return &cards_; }
  const std::vector<LetterCardRow>& cardRows() const { return cards_.rows(); }

  // Columns for the grid's width: as many 106-wide cells as fit, 1..10.
  Q_INVOKABLE static int columnsFor(double width);
  // A card's slot, or -1 for "All"; then pickedDone() for the holder.
  Q_INVOKABLE void pick(int slot);
  // The switch: always sets the mode, so it clears the letter too.
  Q_INVOKABLE void setLettersMode(bool letters);
  Q_INVOKABLE void rebuild();

 signals:
  void tillChanged();
  void changed();
  void modeChanged();
  // A card was picked: the holder returns to the menu.
  void pickedDone();

 private:
  QPointer<SalePanePorts> till_;
  QPointer<MenuViewPrefs> prefs_;
  QList<QMetaObject::Connection> links_;
  int state_ = 1;
  bool withCards_ = true;
  ListModel<LetterCardRow> cards_;
};

}  // namespace vel
