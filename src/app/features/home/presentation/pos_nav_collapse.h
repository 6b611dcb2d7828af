#pragma once
// Whether the wide screen's navigation panel is collapsed to the rail; kept
// across restarts ("pos_nav_collapsed_v1"). One for the till, made by the
// root (QML: PosNavCollapse); the preference is read on first use.
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vel {

class CacheHelper;

class PosNavCollapse : public QObject {
  Q_OBJECT
  Q_PROPERTY(bool collapsed READ collapsed NOTIFY collapsedChanged)

 public:
  static inline const QString kPrefKey = QStringLiteral("pos_nav_collapsed_v1");
  // Kept in `prefs`, which outlives this.
  explicit PosNavCollapse(CacheHelper& prefs, QObject* parent = nullptr) : QObject(parent), prefs_(prefs) {}

  // Absent or unreadable: the open panel.
  bool collapsed() const;
  // Flips and stores it; a failed write keeps the flipped value in memory.
  Q_INVOKABLE void toggle();

 signals:
  void collapsedChanged();

 private:
  CacheHelper& prefs_;
  mutable std::optional<bool> collapsed_;
};

}  // namespace vel
