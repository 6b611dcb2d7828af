#include "core/theme/qml_theme.h"

#include <QtQml/QJSEngine>

#include <algorithm>

#include "core/theme/pos_theme_controller.h"

namespace vel {

ThemeTransition& ThemeTransition::instance() {
  static ThemeTransition* self = new ThemeTransition();
  return *self;
}

ThemeTransition::ThemeTransition() {
  timer_.setInterval(kFrameMs);
  connect(&timer_, &ClockTimer::timeout, this, &ThemeTransition::tick);
  connect(&PosThemeController::instance(), &PosThemeController::changed, this, &ThemeTransition::restart);
}

void ThemeTransition::restart() {
  emit restarting();
  startMs_ = Clock::nowMs();
  progress_ = 0.0;
  timer_.start();
  emit progressed();
}

void ThemeTransition::tick() {
  const qint64 elapsed = Clock::nowMs() - startMs_;
  progress_ = std::clamp(static_cast<double>(elapsed) / kDurationMs, 0.0, 1.0);
  if (progress_ >= 1.0) timer_.stop();
  emit progressed();
}

QmlColorManager* QmlColorManager::create(QQmlEngine*, QJSEngine*) { return new QmlColorManager(); }

QmlColorManager::QmlColorManager() {
  connect(&PosThemeController::instance(), &PosThemeController::changed, this, &QmlColorManager::changed);
}

QmlAppTokens* QmlAppTokens::create(QQmlEngine*, QJSEngine*) { return new QmlAppTokens(); }

QmlAppTokens::QmlAppTokens() : from_(AppTokens::current()), to_(from_) {
  auto& tr = ThemeTransition::instance();
  connect(&tr, &ThemeTransition::restarting, this, [this] { from_ = shown(); });
  connect(&tr, &ThemeTransition::progressed, this, [this] {
    to_ = AppTokens::current();
    emit changed();
  });
}

AppTokens QmlAppTokens::shown() const {
  const double t = ThemeTransition::instance().progress();
  return t >= 1.0 ? to_ : from_.lerp(to_, t);
}

QmlScreenTheme* QmlScreenTheme::create(QQmlEngine*, QJSEngine*) { return new QmlScreenTheme(); }

QmlScreenTheme::QmlScreenTheme() {
  rebuild();
  from_ = to_;
  auto& tr = ThemeTransition::instance();
  connect(&tr, &ThemeTransition::restarting, this, [this] { from_ = shownScheme(); });
  connect(&tr, &ThemeTransition::progressed, this, [this] {
    if (ThemeTransition::instance().progress() == 0.0) {
      rebuild();
      emit themeChanged();
    }
    emit schemeChanged();
  });
}

void QmlScreenTheme::rebuild() {
  const PosScreenTheme th = posMaterialTheme();
  to_ = th.scheme;
  theme_ = th.toVariantMap();
  dark_ = th.dark;
}

ColorScheme QmlScreenTheme::shownScheme() const {
  const double t = ThemeTransition::instance().progress();
  return t >= 1.0 ? to_ : from_.lerp(to_, t);
}

QVariantMap QmlScreenTheme::scheme() const { return shownScheme().toVariantMap(); }

QmlTypography* QmlTypography::create(QQmlEngine*, QJSEngine*) { return new QmlTypography(); }

QmlTypography::QmlTypography() {
  connect(&PosThemeController::instance(), &PosThemeController::changed, this, &QmlTypography::changed);
}

QVariantMap QmlTypography::toMap(const TextStyleToken& s) {
  return QVariantMap{{"font", s.toFont()},
                     {"color", QColor::fromRgba(s.color)},
                     {"lineHeight", s.height},
                     {"size", s.size},
                     {"weight", s.weight},
                     {"letterSpacing", s.letterSpacing.value_or(0.0)}};
}

QVariantList QmlTypography::spacing() const {
  QVariantList out;
  for (double v : AppTokensComposite::spacing) out << v;
  return out;
}

QVariantMap QmlTypography::regularStyle(const QColor& color, double fontSize) const {
  return toMap(getRegularStyle(color.rgba(), fontSize));
}
QVariantMap QmlTypography::mediumStyle(const QColor& color, double fontSize) const {
  return toMap(getMediumStyle(color.rgba(), fontSize));
}
QVariantMap QmlTypography::boldStyle(const QColor& color, double fontSize) const {
  return toMap(getBoldStyle(color.rgba(), fontSize));
}

}  // namespace vel
