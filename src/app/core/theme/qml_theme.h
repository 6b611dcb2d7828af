/*
 * Exposes the theme to QML through four singletons, each holding its own ServedTheme and reading
 * the current theme from it on demand. A notify signal carries no value: it makes bindings call
 * the getters again, and these compute the answer from the theme of that moment. The tokens and
 * the screen scheme also keep the two ends of a blend, so their getters depend on the transition's
 * progress too. The link to a theme is made in the constructors, so the engine has to be served
 * before QML first uses one of these names.
 */
#pragma once
// The theme as QML sees it. Every property notifies when the theme or the
// appearance changes, so bindings follow without rebuilding anything:
//   ColorManager  the named colours; change at once (as direct reads do)
//   AppTokens     the twelve semantic colours, blended over 200 ms (linear)
//                 from the old set to the new one
//   ScreenTheme   scheme (role -> colour, blended like AppTokens) and theme
//                 (component values: borders, button heights, fonts ...)
//   Typography    the text styles as {font, color, lineHeight} maps
// plus PosThemeController (pos_theme_controller.h) for mode and override.
// Each is made once per engine and follows the theme and transition served to
// that engine (PosThemeController::serve, ThemeTransition::serve); an engine
// served none shows PosThemeController::startTheme() and never blends.
#include <QtCore/QObject>
#include <QtCore/QVariantMap>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include "core/theme/app_tokens.h"
#include "core/theme/color_manager.h"
#include "core/theme/screen_theme.h"
#include "core/theme/served_theme.h"

// Pointers are enough here, so the full engine headers stay out of this one.
class QQmlEngine;
class QJSEngine;

namespace vel {

// Holds no colours of its own, so nothing can go stale: each read derives its colour from the
// current theme. One signal serves the whole set, so a change makes every binding on this object
// read again, even where its colour stays the same.
class QmlColorManager : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ColorManager)
  QML_SINGLETON
  // The mode of the theme, for core views (the theme's own object,
  // PosThemeController, is a name of the app module).
  Q_PROPERTY(bool isDark READ isDark NOTIFY changed)
  Q_PROPERTY(bool isBlack READ isBlack NOTIFY changed)
  Q_PROPERTY(QColor blueMainColor READ blueMainColor NOTIFY changed)
  Q_PROPERTY(QColor brandInk READ brandInk NOTIFY changed)
  Q_PROPERTY(QColor brandFill READ brandFill NOTIFY changed)
  Q_PROPERTY(QColor onBrandFill READ onBrandFill NOTIFY changed)
  Q_PROPERTY(QColor accentColor READ accentColor NOTIFY changed)
  Q_PROPERTY(QColor orangeColor READ orangeColor NOTIFY changed)
  Q_PROPERTY(QColor navyColor READ navyColor NOTIFY changed)
  Q_PROPERTY(QColor onNavyColor READ onNavyColor NOTIFY changed)
  Q_PROPERTY(QColor buttonColor READ buttonColor NOTIFY changed)
  Q_PROPERTY(QColor onButtonColor READ onButtonColor NOTIFY changed)
  Q_PROPERTY(QColor darkTextColor READ darkTextColor NOTIFY changed)
  Q_PROPERTY(QColor inkColor READ inkColor NOTIFY changed)
  Q_PROPERTY(QColor gryColor READ gryColor NOTIFY changed)
  Q_PROPERTY(QColor bgLightColor READ bgLightColor NOTIFY changed)
  Q_PROPERTY(QColor surfaceColor READ surfaceColor NOTIFY changed)
  Q_PROPERTY(QColor cardColor READ cardColor NOTIFY changed)
  Q_PROPERTY(QColor fieldColor READ fieldColor NOTIFY changed)
  Q_PROPERTY(QColor lightGeryColor READ lightGeryColor NOTIFY changed)
  Q_PROPERTY(QColor trackColor READ trackColor NOTIFY changed)
  Q_PROPERTY(QColor mediumGreyColor READ mediumGreyColor NOTIFY changed)
  Q_PROPERTY(QColor layoutPanelBorder READ layoutPanelBorder NOTIFY changed)
  Q_PROPERTY(QColor fieldBorderColor READ fieldBorderColor NOTIFY changed)
  Q_PROPERTY(QColor focusRingColor READ focusRingColor NOTIFY changed)
  Q_PROPERTY(QColor selectedTint READ selectedTint NOTIFY changed)
  Q_PROPERTY(QColor shadowColor READ shadowColor NOTIFY changed)
  Q_PROPERTY(QColor infoInk READ infoInk NOTIFY changed)
  Q_PROPERTY(QColor dangerInk READ dangerInk NOTIFY changed)
  Q_PROPERTY(QColor payFill READ payFill NOTIFY changed)
  Q_PROPERTY(QColor onPayFill READ onPayFill NOTIFY changed)
  Q_PROPERTY(QColor verticalColor READ verticalColor NOTIFY changed)

 public:
  // The factory QML calls for a singleton. The engine takes ownership of the returned object; the
  // second argument is not used.
  static QmlColorManager* create(QQmlEngine* engine, QJSEngine*);
  // Takes a ServedTheme rather than an engine, so the object can also be built directly in C++.
  explicit QmlColorManager(ServedTheme served);

  // True for "black" as well as "dark"; a view that tells the two apart has to ask isBlack() too.
  bool isDark() const { return served_.current().isDark(); }
  bool isBlack() const { return served_.current().isBlack(); }

  // The ColorManager behind each getter is a temporary that lasts to the end of the expression.
  // That is enough, because c() returns a QColor by value.
  QColor blueMainColor() const { return c(colors().blueMainColor()); }
  QColor brandInk() const { return c(colors().brandInk()); }
  QColor brandFill() const { return c(colors().brandFill()); }
  QColor onBrandFill() const { return c(colors().onBrandFill()); }
  QColor accentColor() const { return c(colors().accentColor()); }
  QColor orangeColor() const { return c(colors().orangeColor()); }
  QColor navyColor() const { return c(colors().navyColor()); }
  QColor onNavyColor() const { return c(colors().onNavyColor()); }
  QColor buttonColor() const { return c(colors().buttonColor()); }
  QColor onButtonColor() const { return c(colors().onButtonColor()); }
  QColor darkTextColor() const { return c(colors().darkTextColor()); }
  QColor inkColor() const { return c(colors().inkColor()); }
  QColor gryColor() const { return c(colors().gryColor()); }
  QColor bgLightColor() const { return c(colors().bgLightColor()); }
  QColor surfaceColor() const { return c(colors().surfaceColor()); }
  QColor cardColor() const { return c(colors().cardColor()); }
  QColor fieldColor() const { return c(colors().fieldColor()); }
  QColor lightGeryColor() const { return c(colors().lightGeryColor()); }
  QColor trackColor() const { return c(colors().trackColor()); }
  QColor mediumGreyColor() const { return c(colors().mediumGreyColor()); }
  QColor layoutPanelBorder() const { return c(colors().layoutPanelBorder()); }
  QColor fieldBorderColor() const { return c(colors().fieldBorderColor()); }
  QColor focusRingColor() const { return c(colors().focusRingColor()); }
  QColor selectedTint() const { return c(colors().selectedTint()); }
  QColor shadowColor() const { return c(colors().shadowColor()); }
  QColor infoInk() const { return c(colors().infoInk()); }
  QColor dangerInk() const { return c(colors().dangerInk()); }
  QColor payFill() const { return c(colors().payFill()); }
  QColor onPayFill() const { return c(colors().onPayFill()); }
  // Comes from PosVerticalColor instead of ColorManager, but from the same current theme, so it
  // changes together with the others.
  QColor verticalColor() const { return c(PosVerticalColor::of(served_.current())); }

  // The caller's light-mode colour, replaced in the dark modes. Read a
  // property of this object in the same binding (or use these in bindings
  // that already read one) to follow changes.
  Q_INVOKABLE QColor mutedOr(const QColor& light) const { return c(colors().mutedOr(light.rgba())); }
  // The argument goes through rgba(), which keeps its alpha and rounds each channel to 8 bits; the
  // result returns through c() like any named colour.
  Q_INVOKABLE QColor dangerOr(const QColor& light) const { return c(colors().dangerOr(light.rgba())); }
  Q_INVOKABLE QColor successOr(const QColor& light) const { return c(colors().successOr(light.rgba())); }
  Q_INVOKABLE QColor warningOr(const QColor& light) const { return c(colors().warningOr(light.rgba())); }
  Q_INVOKABLE QColor fieldOr(const QColor& light) const { return c(colors().fieldOr(light.rgba())); }
  Q_INVOKABLE QColor surfaceOr(const QColor& light) const { return c(colors().surfaceOr(light.rgba())); }
  Q_INVOKABLE QColor borderOr(const QColor& light) const { return c(colors().borderOr(light.rgba())); }
  Q_INVOKABLE QColor inkOr(const QColor& light) const { return c(colors().inkOr(light.rgba())); }

 signals:
  // Relayed from PosThemeController::changed, which is emitted after the controller has rebuilt
  // its current theme, so a binding that reads now gets the new colours.
  void changed();

 private:
  // fromRgba() keeps the alpha byte, so 0x80FF0000 stays half transparent. QColor's constructor
  // from a QRgb would ignore that byte and make the colour opaque.
  static QColor c(QRgb v) { return QColor::fromRgba(v); }
  // Made anew at each call, so it follows a theme change without being told.
  ColorManager colors() const { return ColorManager(served_.current()); }
  ServedTheme served_;
};

// Shows a blend between two complete token sets, from_ and to_, placed by the transition's
// progress. Each getter asks shown() for the whole blend and takes one colour from it, so reading
// several properties repeats that work.
class QmlAppTokens : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(AppTokens)
  QML_SINGLETON
  Q_PROPERTY(QColor brand READ brand NOTIFY changed)
  Q_PROPERTY(QColor accent READ accent NOTIFY changed)
  Q_PROPERTY(QColor success READ success NOTIFY changed)
  Q_PROPERTY(QColor warning READ warning NOTIFY changed)
  Q_PROPERTY(QColor danger READ danger NOTIFY changed)
  Q_PROPERTY(QColor muted READ muted NOTIFY changed)
  Q_PROPERTY(QColor canvas READ canvas NOTIFY changed)
  Q_PROPERTY(QColor surface READ surface NOTIFY changed)
  Q_PROPERTY(QColor ink READ ink NOTIFY changed)
  Q_PROPERTY(QColor inkMuted READ inkMuted NOTIFY changed)
  Q_PROPERTY(QColor border READ border NOTIFY changed)
  Q_PROPERTY(QColor warningInk READ warningInk NOTIFY changed)

 public:
  static QmlAppTokens* create(QQmlEngine* engine, QJSEngine*);
  // Starts with both ends set to the current tokens, so the first read shows the theme without a
  // blend. Without a transition no signal is connected and the ends stay as they are.
  explicit QmlAppTokens(ServedTheme served);

  QColor brand() const { return c(shown().brand); }
  QColor accent() const { return c(shown().accent); }
  QColor success() const { return c(shown().success); }
  QColor warning() const { return c(shown().warning); }
  QColor danger() const { return c(shown().danger); }
  QColor muted() const { return c(shown().muted); }
  QColor canvas() const { return c(shown().canvas); }
  QColor surface() const { return c(shown().surface); }
  QColor ink() const { return c(shown().ink); }
  QColor inkMuted() const { return c(shown().inkMuted); }
  QColor border() const { return c(shown().border); }
  QColor warningInk() const { return c(shown().warningInk); }
  // What the bindings see now (blended during the transition).
  AppTokens shown() const;

 signals:
  // Emitted at each progress step, so bindings run many times during one theme change and should
  // stay cheap.
  void changed();

 private:
  static QColor c(QRgb v) { return QColor::fromRgba(v); }
  // Has to stay above from_ and to_. Members are initialised in the order of declaration, and the
  // constructor fills from_ from served_ and then to_ from from_; another order would read a
  // member not yet built.
  ServedTheme served_;
  // The start of the blend: the colours on screen when the transition last restarted, which may
  // themselves be a mix.
  AppTokens from_;
  // The target, taken from the current theme at each step. At progress 0.25 shown() returns
  // from_.lerp(to_, 0.25); from 1.0 on it returns to_ itself.
  AppTokens to_;
};

// Two kinds of value with different timing: the scheme moves through a blend, while the component
// values and the dark flag switch at once when a transition starts. A view that mixes both
// therefore shows new borders and sizes while its scheme colours are still on their way.
class QmlScreenTheme : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(ScreenTheme)
  QML_SINGLETON
  Q_PROPERTY(QVariantMap scheme READ scheme NOTIFY schemeChanged)
  Q_PROPERTY(QVariantMap theme READ theme NOTIFY themeChanged)
  Q_PROPERTY(bool dark READ dark NOTIFY themeChanged)

 public:
  static QmlScreenTheme* create(QQmlEngine* engine, QJSEngine*);
  explicit QmlScreenTheme(ServedTheme served);

  // Converts the whole blended scheme to a map at each read, so a binding that needs several roles
  // does better to read it once.
  QVariantMap scheme() const;
  // Returns the map kept by rebuild(). QVariantMap is implicitly shared, so the copy is cheap
  // until someone changes it.
  QVariantMap theme() const { return theme_; }
  bool dark() const { return dark_; }
  // The same blend as scheme(), as a typed value; it is also what becomes from_ when a transition
  // restarts.
  ColorScheme shownScheme() const;

 signals:
  // Emitted at each progress step, after themeChanged() on a step that sends both.
  void schemeChanged();
  // Emitted only at progress 0.0, right after rebuild(), so theme and dark already agree when
  // bindings read them.
  void themeChanged();

 private:
  // Sets to_, theme_ and dark_ from one PosScreenTheme, so the three describe the same theme. It
  // leaves from_ alone, since the blend still needs its start, and emits nothing: the caller
  // signals.
  void rebuild();
  ServedTheme served_;
  ColorScheme from_;
  ColorScheme to_;
  // Kept between reads because, unlike the scheme, it does not vary with the progress.
  QVariantMap theme_;
  // The constructor calls rebuild() before anyone can read this, so the initial false is not what
  // QML sees.
  bool dark_ = false;
};

// Builds a map for each style when it is read. Styles do not blend: they follow the controller's
// signal directly, so a text colour taken from here changes at once while AppTokens is still
// blending.
class QmlTypography : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(Typography)
  QML_SINGLETON
  Q_PROPERTY(QVariantMap titleLg READ titleLg NOTIFY changed)
  Q_PROPERTY(QVariantMap titleMd READ titleMd NOTIFY changed)
  Q_PROPERTY(QVariantMap bodyLg READ bodyLg NOTIFY changed)
  Q_PROPERTY(QVariantMap bodyMd READ bodyMd NOTIFY changed)
  Q_PROPERTY(QVariantMap bodySm READ bodySm NOTIFY changed)
  Q_PROPERTY(QVariantMap caption READ caption NOTIFY changed)
  Q_PROPERTY(QVariantMap button READ button NOTIFY changed)
  Q_PROPERTY(QVariantMap titleLarge READ titleLarge NOTIFY changed)
  Q_PROPERTY(QVariantMap titleMedium READ titleMedium NOTIFY changed)
  Q_PROPERTY(QVariantMap bodyMedium READ bodyMedium NOTIFY changed)
  Q_PROPERTY(QVariantMap bodySmall READ bodySmall NOTIFY changed)
  Q_PROPERTY(QVariantMap labelSmall READ labelSmall NOTIFY changed)
  Q_PROPERTY(QStringList interFamilies READ interFamilies CONSTANT)
  Q_PROPERTY(QStringList cairoFamilies READ cairoFamilies CONSTANT)
  Q_PROPERTY(double cornerSm READ cornerSm CONSTANT)
  Q_PROPERTY(double cornerMd READ cornerMd CONSTANT)
  Q_PROPERTY(QVariantList spacing READ spacing CONSTANT)

 public:
  static QmlTypography* create(QQmlEngine* engine, QJSEngine*);
  explicit QmlTypography(ServedTheme served);

  // {font, color, lineHeight, size, weight}
  static QVariantMap toMap(const TextStyleToken& style);
  // Passes the current theme in, so the style can differ after a change.
  QVariantMap titleLg() const { return toMap(TypographyTokens::titleLg(served_.current())); }
  QVariantMap titleMd() const { return toMap(TypographyTokens::titleMd(served_.current())); }
  // Takes no theme, so a theme change does not alter it. It shares the notify signal with the
  // others, and its bindings are simply evaluated again.
  QVariantMap bodyLg() const { return toMap(TypographyTokens::bodyLg()); }
  QVariantMap bodyMd() const { return toMap(TypographyTokens::bodyMd()); }
  QVariantMap bodySm() const { return toMap(TypographyTokens::bodySm(served_.current())); }
  QVariantMap caption() const { return toMap(TypographyTokens::caption()); }
  QVariantMap button() const { return toMap(TypographyTokens::button()); }
  QVariantMap titleLarge() const { return toMap(TypographyScale::titleLarge(served_.current())); }
  QVariantMap titleMedium() const { return toMap(TypographyScale::titleMedium(served_.current())); }
  QVariantMap bodyMedium() const { return toMap(TypographyScale::bodyMedium()); }
  QVariantMap bodySmall() const { return toMap(TypographyScale::bodySmall(served_.current())); }
  QVariantMap labelSmall() const { return toMap(TypographyScale::labelSmall()); }
  // Declared CONSTANT, as are the corners and the spacing: QML gets no signal for it, so the value
  // must not change while the engine runs.
  QStringList interFamilies() const { return AppFonts::interFamilies(); }
  QStringList cairoFamilies() const { return AppFonts::cairoFamilies(); }
  double cornerSm() const { return CornerScale::sm; }
  double cornerMd() const { return CornerScale::md; }
  // Copies the spacing steps into a new list at each call, in the order of the table, so an index
  // in QML means the same as in C++.
  QVariantList spacing() const;

  // The Cairo styles: regular is weight 500, medium and bold 700.
  Q_INVOKABLE QVariantMap regularStyle(const QColor& color, double fontSize) const;
  // Depends on its two arguments alone, not on the theme. A binding that calls it follows a theme
  // change only through the colour it passes in, for instance one read from ColorManager.
  Q_INVOKABLE QVariantMap mediumStyle(const QColor& color, double fontSize) const;
  Q_INVOKABLE QVariantMap boldStyle(const QColor& color, double fontSize) const;

 signals:
  // Relayed from the controller; with no theme served nothing is connected and it stays silent.
  void changed();

 private:
  ServedTheme served_;
};

}  // namespace vel
