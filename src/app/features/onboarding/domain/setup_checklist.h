#pragma once
// The setup checklist of a store that has just started, kept per store in
// boolean preferences "setup_checklist_<flag>_<store id>" of the store it is
// given. The composition root owns the till's one (QML: SetupChecklist),
// whose change counter and flags the card follows.
#include <QtCore/QObject>
#include <QtCore/QString>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;

class SetupChecklist : public QObject {
  Q_OBJECT
  Q_PROPERTY(int changes READ changes NOTIFY changed)

 public:
  // `prefs` outlives the checklist.
  explicit SetupChecklist(CacheHelper& prefs, QObject* parent = nullptr) : QObject(parent), prefs_(prefs) {}

  // "setup_checklist_" + flag + "_" + store id ("-" without a store).
  QString key(const QString& flag) const;
  QCoro::Task<void> activate();
  QCoro::Task<void> close();
  QCoro::Task<void> markFirstSale();
  bool isActive() const;
  bool firstSaleDone() const;
  // Raises `changes` (a finished practice sale, the training mode switched on).
  Q_INVOKABLE void raise();

  int changes() const { return changes_; }

 signals:
  void changed();

 private:
  bool flag(const QString& name) const;

  CacheHelper& prefs_;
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
