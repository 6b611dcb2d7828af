#pragma once
// The setup checklist card's state: the five rows with their done values,
// the count of the required ones, and the check of the printer and the
// notification permission (one at a time; a failure keeps the old answers).
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>
#include <QtQuick/QQuickItem>

#include "core/state/list_model.h"
#include "features/onboarding/domain/setup_checklist.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class TrainingMode;
class SetupChecklistCardPorts;

struct SetupChecklistRow {
  QString key;
  bool done = false;
  QString label;
  QString actionLabel;  // empty: none
  bool hasAction = false;
  bool optional = false;
  bool operator==(const SetupChecklistRow&) const = default;
};

// A row as the card shows it: the label with its "optional" mark, the
// action only while the step is open.
struct SetupChecklistShownRow {
  QString key;
  bool done = false;
  QString shownLabel;
  QString actionLabel;
  bool tappable = false;
  bool operator==(const SetupChecklistShownRow&) const = default;
};

// The rows in their order, in Arabic unless the UI is English.
QList<SetupChecklistRow> setupChecklistRows(const SetupChecklistProgress& p, bool trainingOn, bool english);

class SetupChecklistCardModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(bool shown READ shown NOTIFY changed)
  Q_PROPERTY(bool expanded READ expanded WRITE setExpanded NOTIFY changed)
  // The rows: key, done, shownLabel, actionLabel, tappable.
  Q_PROPERTY(QObject* rows READ rows CONSTANT)
  Q_PROPERTY(int done READ done NOTIFY changed)
  Q_PROPERTY(int total READ total CONSTANT)
  Q_PROPERTY(QString title READ title NOTIFY changed)
  Q_PROPERTY(QString hideTip READ hideTip NOTIFY changed)
  Q_PROPERTY(QString accessibleText READ accessibleText NOTIFY changed)
  Q_PROPERTY(bool checking READ checking NOTIFY changed)
  // The till's TrainingMode (QML gives it); without one the practice row
  // reads off and counts nothing.
  Q_PROPERTY(QObject* training READ training WRITE setTraining NOTIFY changed)
  // The till's SetupChecklist (QML gives it), whose changes and flags the
  // card follows; without one the card hides, reads no first sale, checks
  // nothing and closes nothing.
  Q_PROPERTY(QObject* checklist READ checklist WRITE setChecklist NOTIFY changed)
  // What the card reads of the rest of the till and opens there (QML gives
  // the root's SetupChecklistTill); without one no product, printer or alert
  // step counts as done and their buttons open nothing.
  Q_PROPERTY(QObject* till READ till WRITE setTill NOTIFY changed)
  // The item the quick add sheet opens over (the card's own).
  Q_PROPERTY(QQuickItem* context READ context WRITE setContext NOTIFY changed)

 public:

  explicit SetupChecklistCardModel(QObject* parent = nullptr);
  ~SetupChecklistCardModel() override;

  bool shown() const;
  bool expanded() const { return expanded_; }
  void setExpanded(bool v);
  ListModel<SetupChecklistShownRow>* rows() { return &rows_; }
  int done() const { return progress().done(); }
  int total() const { return SetupChecklistProgress::required(); }
  QString title() const;
  QString hideTip() const;
  QString accessibleText() const;
  bool checking() const { return checking_; }
  QObject* training() const;
  void setTraining(QObject* training);
  QObject* checklist() const { return checklist_.data(); }
  void setChecklist(QObject* checklist);
  QObject* till() const;
  void setTill(QObject* till);
  QQuickItem* context() const { return context_.data(); }
  void setContext(QQuickItem* context);
  SetupChecklistProgress progress() const;

  Q_INVOKABLE void toggle() { setExpanded(!expanded_); }
  Q_INVOKABLE void hide();
  Q_INVOKABLE void tapRow(const QString& key);
  // Re-reads the main screen's state (products loaded).
  Q_INVOKABLE void redraw();
  QCoro::Task<void> check();

 signals:
  void changed();

 private:
  void onRedraw();
  void showRows();
  QCoro::Task<void> runAction(QString key);

  bool expanded_ = true;
  bool printerDone_ = false;
  bool alertsDone_ = false;
  bool checking_ = false;
  bool closing_ = false;
  bool alive_ = true;
  QPointer<TrainingMode> training_;
  QList<QMetaObject::Connection> trainingFollows_;
  QPointer<SetupChecklist> checklist_;
  QMetaObject::Connection checklistFollow_;
  QPointer<SetupChecklistCardPorts> till_;
  QMetaObject::Connection tillFollow_;
  QPointer<QQuickItem> context_;
  ListModel<SetupChecklistShownRow> rows_;
};

}  // namespace vel
