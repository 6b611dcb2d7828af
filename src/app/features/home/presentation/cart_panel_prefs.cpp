#include "features/home/presentation/cart_panel_prefs.h"

#include <QtQml/QQmlEngine>

#include <algorithm>

#include "core/helpers/cache_helper.h"

namespace vel {

namespace {

QString cartPanelStateName(CartPanelPrefs::State s)
{
  switch (s) {
    case CartPanelPrefs::State::collapsed: return QStringLiteral("collapsed");
    case CartPanelPrefs::State::hidden: return QStringLiteral("hidden");
    case CartPanelPrefs::State::expanded: break;
  }
  return QStringLiteral("expanded");
}

}  // namespace

CartPanelPrefs::CartPanelPrefs() { reload(); }

CartPanelPrefs& CartPanelPrefs::instance()
{
  static CartPanelPrefs prefs;
  return prefs;
}

CartPanelPrefs* CartPanelPrefs::create(QQmlEngine*, QJSEngine*)
{
  auto* p = &instance();
  QQmlEngine::setObjectOwnership(p, QQmlEngine::CppOwnership);
  return p;
}

void CartPanelPrefs::reload()
{
  const QString stored = CacheHelper::getDataString(kPanelKey).value_or(QString());
  State s = State::expanded;
  if (stored == u"collapsed") s = State::collapsed;
  else if (stored == u"hidden") s = State::hidden;
  const int snap = int(std::clamp<qint64>(CacheHelper::getDataInt(kSnapKey).value_or(0), 0, 2));
  if (s == state_ && snap == snap_) return;
  state_ = s;
  snap_ = snap;
  emit layoutChanged();
}

void CartPanelPrefs::set(State state, int snap)
{
  if (state == state_ && snap == snap_) return;
  const bool snapChanged = snap != snap_;
  state_ = state;
  snap_ = snap;
  CacheHelper::putString(kPanelKey, cartPanelStateName(state));
  if (snapChanged) CacheHelper::putInt(kSnapKey, snap);
  emit layoutChanged();
}

void CartPanelPrefs::expand(int snap) { set(State::expanded, snap < 0 ? snap_ : std::clamp(snap, 0, 2)); }

void CartPanelPrefs::hide() { set(State::hidden, snap_); }

void CartPanelPrefs::toggleCollapse()
{
  set(state_ == State::expanded ? State::collapsed : State::expanded, snap_);
}

void CartPanelPrefs::toggleHidden() { set(state_ == State::hidden ? State::expanded : State::hidden, snap_); }

}  // namespace vel
