/*
 * Connects the QML theme objects to the theme and transition served to their engine. The colour
 * names and text styles pass the controller's changed() straight on and are computed when read.
 * The tokens and the screen scheme follow the transition instead: at its restarting signal they
 * keep what is on screen as the start, and at each progressed signal they let bindings read a new
 * blend.
 */
#include "core/theme/qml_theme.h"

#include <QtQml/QQmlEngine>

#include <utility>

namespace vel {

QmlColorManager* QmlColorManager::create(QQmlEngine* engine, QJSEngine*) {
  return new QmlColorManager(ServedTheme(engine));
}

QmlColorManager::QmlColorManager(ServedTheme served) : served_(std::move(served)) {
  if (served_.theme()) connect(served_.theme(), &PosThemeController::changed, this, &QmlColorManager::changed);
}

QmlAppTokens* QmlAppTokens::create(QQmlEngine* engine, QJSEngine*) { return new QmlAppTokens(ServedTheme(engine)); }

QmlAppTokens::QmlAppTokens(ServedTheme served)
    : served_(std::move(served)), from_(AppTokens::of(served_.current())), to_(from_) {
  ThemeTransition* tr = served_.transition();
  if (!tr) return;
  // Starting from the shown blend, not from the old target, avoids a jump when the theme changes
  // midway. shown() must run here while to_ and the progress still describe the old blend.
  connect(tr, &ThemeTransition::restarting, this, [this] { from_ = shown(); });
  connect(tr, &ThemeTransition::progressed, this, [this] {
    to_ = AppTokens::of(served_.current());
    emit changed();
  });
}

AppTokens QmlAppTokens::shown() const {
  const double t = served_.progress();
  return t >= 1.0 ? to_ : from_.lerp(to_, t);
}

QmlScreenTheme* QmlScreenTheme::create(QQmlEngine* engine, QJSEngine*) {
  return new QmlScreenTheme(ServedTheme(engine));
}

QmlScreenTheme::QmlScreenTheme(ServedTheme served) : served_(std::move(served)) {
  rebuild();
  // No blend is under way yet, so both ends start equal.
  from_ = to_;
  ThemeTransition* tr = served_.transition();
  if (!tr) return;
  connect(tr, &ThemeTransition::restarting, this, [this] { from_ = shownScheme(); });
  connect(tr, &ThemeTransition::progressed, this, [this] {
    // The component values are rebuilt only on a step that reports exactly 0.0; later steps just
    // blend the scheme again. Without such a step the new theme would not be taken over.
    if (served_.progress() == 0.0) {
      rebuild();
      emit themeChanged();
    }
    emit schemeChanged();
  });
}

void QmlScreenTheme::rebuild() {
  const PosScreenTheme th = posMaterialTheme(served_.current());
  to_ = th.scheme;
  theme_ = th.toVariantMap();
  dark_ = th.dark;
}

ColorScheme QmlScreenTheme::shownScheme() const {
  const double t = served_.progress();
  // At the end to_ is returned as it is, with no blending arithmetic.
  return t >= 1.0 ? to_ : from_.lerp(to_, t);
}

QVariantMap QmlScreenTheme::scheme() const { return shownScheme().toVariantMap(); }

QmlTypography* QmlTypography::create(QQmlEngine* engine, QJSEngine*) { return new QmlTypography(ServedTheme(engine)); }

QmlTypography::QmlTypography(ServedTheme served) : served_(std::move(served)) {
  if (served_.theme()) connect(served_.theme(), &PosThemeController::changed, this, &QmlTypography::changed);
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
  // rgba() carries the alpha along, so a translucent colour stays translucent.
  return toMap(getRegularStyle(color.rgba(), fontSize));
}
QVariantMap QmlTypography::mediumStyle(const QColor& color, double fontSize) const {
  return toMap(getMediumStyle(color.rgba(), fontSize));
}
QVariantMap QmlTypography::boldStyle(const QColor& color, double fontSize) const {
  return toMap(getBoldStyle(color.rgba(), fontSize));
}

}  // namespace vel
