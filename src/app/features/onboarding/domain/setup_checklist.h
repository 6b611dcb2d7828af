#pragma once
// The setup checklist of a store that has just started, kept per store in
// boolean preferences "setup_checklist_<flag>_<store id>".
#include <QtCore/QObject>
#include <QtCore/QString>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class SetupChecklist : public QObject {
  Q_OBJECT
  Q_PROPERTY(int changes READ changes NOTIFY changed)

 public:
  static SetupChecklist& instance();

  // "setup_checklist_" + flag + "_" + store id ("-" without a store).
  static QString key(const QString& flag);
  static QCoro::Task<void> activate();
  static QCoro::Task<void> close();
  static QCoro::Task<void> markFirstSale();
  static bool isActive();
  static bool firstSaleDone();
  // Raises `changes` (a finished practice sale, the training mode switched on).
  static void raise();

  int changes() const { return changes_; }
  void resetForTesting() { changes_ = 0; }

 signals:
  void changed();

 private:
  SetupChecklist() = default;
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
