#pragma once
// Whether the sale screen shows the cart panel expanded, collapsed to the
// mini column or hidden behind the pill, and the panel's snap; kept across
// restarts ("pos_cart_panel_v1", "pos_cart_snap_v1"). One for the process.
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

namespace vel {

class CartPanelPrefs : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  Q_PROPERTY(State layout READ layout NOTIFY layoutChanged)
  Q_PROPERTY(int snap READ snap NOTIFY layoutChanged)
  Q_PROPERTY(bool collapsed READ collapsed NOTIFY layoutChanged)
  Q_PROPERTY(bool hidden READ hidden NOTIFY layoutChanged)

 public:
  enum class State { expanded, collapsed, hidden };
  Q_ENUM(State)

  static inline const QString kPanelKey = QStringLiteral("pos_cart_panel_v1");
  static inline const QString kSnapKey = QStringLiteral("pos_cart_snap_v1");

  static CartPanelPrefs& instance();
  static CartPanelPrefs* create(QQmlEngine*, QJSEngine*);

  State layout() const { return state_; }
  int snap() const { return snap_; }
  bool collapsed() const { return state_ == State::collapsed; }
  bool hidden() const { return state_ == State::hidden; }

  // Expanded, with the snap when given (kept within 0..2); nothing happens
  // when neither changes. `snap` below 0: keep the snap.
  Q_INVOKABLE void expand(int snap = -1);
  Q_INVOKABLE void hide();
  Q_INVOKABLE void toggleCollapse();
  Q_INVOKABLE void toggleHidden();
  // Reads the stored state again (after the preferences were loaded).
  void reload();

 signals:
  void layoutChanged();

 private:
  CartPanelPrefs();
  void set(State state, int snap);

  State state_ = State::expanded;
  int snap_ = 0;
};

}  // namespace vel
