#pragma once
// The setup checklist of a store that has just started, kept per store in
// boolean preferences "setup_checklist_<flag>_<store id>". The composition
// root owns the till's one (QML: SetupChecklist), whose change counter the
// card follows; the statics only read the preferences.
#include <QtCore/QObject>
#include <QtCore/QString>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class SetupChecklist : public QObject {
  Q_OBJECT
  Q_PROPERTY(int changes READ changes NOTIFY changed)

 public:
  explicit SetupChecklist(QObject* parent = nullptr) : QObject(parent) {}

  // "setup_checklist_" + flag + "_" + store id ("-" without a store).
  static QString key(const QString& flag);
  QCoro::Task<void> activate();
  QCoro::Task<void> close();
  QCoro::Task<void> markFirstSale();
  static bool isActive();
  static bool firstSaleDone();
  // Raises `changes` (a finished practice sale, the training mode switched on).
  Q_INVOKABLE void raise();

  int changes() const { return changes_; }

 signals:
  void changed();

 private:
  int changes_ = 0;
};

// The rows' done values, as the card computes them.
struct SetupChecklistProgress {
  bool products = false, printer = false, notifications = false, practice = false, firstSale = false;
  int done() const { return int(products) + int(printer) + int(notifications) + int(firstSale); }
  static constexpr int required() { return 4; }
  bool complete() const { return done() == required(); }
};

}  // namespace vel
