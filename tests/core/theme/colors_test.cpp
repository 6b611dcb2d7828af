/*
 * Checks the colours, tokens, fonts and layout classes the theme yields in the light, dark and
 * black appearances. The ColorsTest cases drive a PosThemeController through apply() or
 * setAppearance() and then read the current theme by way of ColorManager, AppTokens or
 * posMaterialTheme. The QML cases bind to the same values and tell two kinds apart: named colours
 * switch at once, while tokens and the screen scheme blend through ThemeTransition. A controller
 * has to be served to an engine before that engine's views can follow it.
 */
#include <QCoroTask>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "test_support.h"
#include "memory_prefs.h"

#include "app_root/app_providers.h"
#include "core/helpers/cache_helper.h"
#include "core/network/http_helper.h"
#include "core/theme/app_tokens.h"
#include "core/theme/color_manager.h"
#include "core/theme/pos_theme_controller.h"
#include "core/theme/qml_theme.h"
#include "core/theme/screen_theme.h"
#include "core/time/clock.h"

namespace {

using json = nlohmann::ordered_json;
using vel::ColorManager;
using vel::PosThemeController;

class ColorsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs.initInMemory();
    // The controller takes prefs and http at construction, so it is built only after prefs is
    // initialised. As the last member it is destroyed first, before the two objects it uses.
    ctl_ = std::make_unique<PosThemeController>(prefs, vel::PosThemeRepository(http));
  }
  PosThemeController& ctl() { return *ctl_; }
  const vel::PosThemeData& theme() { return ctl_->current(); }
  // Built from the current theme on each call, so a check after apply() or appearance() sees the
  // new colours.
  ColorManager colors() { return ColorManager(ctl_->current()); }
  void apply(const char* doc) { QCoro::waitFor(ctl().apply(json::parse(doc))); }
  void appearance(const char* v) { QCoro::waitFor(ctl().setAppearance(v)); }

  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  std::unique_ptr<PosThemeController> ctl_;
};

TEST_F(ColorsTest, NamedColoursFollowTheMode) {
  struct Row {
    const char* name;
    // A pointer to a const getter, which lets one loop read each named colour. Colours are
    // 0xAARRGGBB: the light shadow 0x14000000 is black at alpha 20 of 255, and in the two dark
    // modes it is fully transparent.
    QRgb (ColorManager::*get)() const;
    QRgb light, navy, black;
  };
  // Restaurant preset.
  const Row rows[] = {
      {"surfaceColor", &ColorManager::surfaceColor, 0xFFFFFFFF, 0xFF13224A, 0xFF161616},
      {"bgLightColor", &ColorManager::bgLightColor, 0xFFF4F6FA, 0xFF0E1424, 0xFF000000},
      {"fieldColor", &ColorManager::fieldColor, 0xFFF6F8FB, 0xFF0E1A3D, 0xFF0B0B0B},
      {"mediumGreyColor", &ColorManager::mediumGreyColor, 0xFFCBD3E1, 0xFF2B3D6B, 0xFF333333},
      {"inkColor", &ColorManager::inkColor, 0xFF0F172A, 0xFFF1F5F9, 0xFFF5F5F5},
      {"darkTextColor", &ColorManager::darkTextColor, 0xFF0B2265, 0xFFF1F5F9, 0xFFF5F5F5},
      {"gryColor", &ColorManager::gryColor, 0xFF475569, 0xFFB6C2D9, 0xFFB8B8B8},
      {"brandInk", &ColorManager::brandInk, 0xFF0B2265, 0xFFFFFFFF, 0xFFFFFFFF},
      {"onBrandFill", &ColorManager::onBrandFill, 0xFFFFFFFF, 0xFF0B2265, 0xFF0B2265},
      {"fieldBorderColor", &ColorManager::fieldBorderColor, 0xFF8792A8, 0xFF5B6FA8, 0xFF6B6B6B},
      {"focusRingColor", &ColorManager::focusRingColor, 0xFFC2410C, 0xFFF97316, 0xFFF97316},
      {"layoutPanelBorder", &ColorManager::layoutPanelBorder, 0x470B2265, 0xFF2B3D6B, 0xFF333333},
      {"selectedTint", &ColorManager::selectedTint, 0xFFF2F7FF, 0x1AFFFFFF, 0x1AFFFFFF},
      {"shadowColor", &ColorManager::shadowColor, 0x14000000, 0x00000000, 0x00000000},
      {"payFill", &ColorManager::payFill, 0xFF047857, 0xFF34D399, 0xFF34D399},
      {"onPayFill", &ColorManager::onPayFill, 0xFFFFFFFF, 0xFF022C22, 0xFF022C22},
      {"buttonColor", &ColorManager::buttonColor, 0xFF0B2265, 0xFFFFFFFF, 0xFFFFFFFF},
      {"onButtonColor", &ColorManager::onButtonColor, 0xFFFFFFFF, 0xFF0B2265, 0xFF0B2265},
      {"navyColor", &ColorManager::navyColor, 0xFF0B2265, 0xFF0B2265, 0xFF0B2265},
      {"accentColor", &ColorManager::accentColor, 0xFFEA580C, 0xFFEA580C, 0xFFEA580C},
  };
  // The order must match the light, navy and black columns, as the loop picks the column by index;
  // the appearance called dark is the navy one.
  const char* modes[] = {"light", "dark", "black"};
  for (int m = 0; m < 3; ++m) {
    appearance(modes[m]);
    for (const auto& r : rows) {
      const QRgb expected = m == 0 ? r.light : m == 1 ? r.navy : r.black;
      EXPECT_EQ((colors().*r.get)(), expected) << r.name << " in " << modes[m];
    }
  }
}

TEST_F(ColorsTest, ColourFunctionsKeepTheGivenColourInLight) {
  const QRgb given = 0xFF0F1B3D;
  // Runs before the appearance is changed, so this is the light start state; there each function
  // hands its argument back.
  for (auto f : {&ColorManager::mutedOr, &ColorManager::dangerOr, &ColorManager::successOr, &ColorManager::warningOr,
                 &ColorManager::fieldOr, &ColorManager::surfaceOr, &ColorManager::borderOr, &ColorManager::inkOr})
    EXPECT_EQ((colors().*f)(given), given);
  appearance("black");
  // In black the argument is dropped for the theme's own colour: inkOr and surfaceOr give the same
  // values as inkColor and surfaceColor in the table above.
  EXPECT_EQ(colors().inkOr(given), 0xFFF5F5F5u);
  EXPECT_EQ(colors().successOr(given), 0xFF6EE7B7u);
  EXPECT_EQ(colors().surfaceOr(given), 0xFF161616u);
}

TEST_F(ColorsTest, BackgroundAndVerticalColour) {
  apply(R"({"background": "#FAFAF0"})");
  EXPECT_EQ(colors().bgLightColor(), 0xFFFAFAF0u);
  apply(R"({"preset": "salon"})");
  EXPECT_EQ(vel::PosVerticalColor::of(theme()), 0xFF5B3A7Au);
  apply(R"({"preset": "restaurant"})");
  EXPECT_EQ(vel::PosVerticalColor::of(theme()), 0xFFEA580Cu);
  // The given primary does not reach the vertical colour, which stays the pharmacy preset's own.
  apply(R"({"preset": "pharmacy", "primary": "#0B2265"})");
  EXPECT_EQ(vel::PosVerticalColor::of(theme()), 0xFF0E9F6Eu);
}

TEST_F(ColorsTest, DarkOverrideOnLightThemeUsesDarkButton) {
  apply(R"({"button_primary": "#0B2265", "salon_button_theme_available": true, "salon_button_theme_enabled": true,
            "preset": "salon", "primary": "#5B3A7A"})");
  EXPECT_EQ(colors().buttonColor(), 0xFF0B2265u);
  appearance("dark");
  // Salon flags on: the hue of button_primary (navy, ~225) picks the lilac pair.
  EXPECT_EQ(colors().buttonColor(), 0xFFE9D5FFu);
  // Applying a document leaves the appearance alone: the button is the white of the dark mode, not
  // the light navy, and the lilac is gone without the salon settings.
  apply(R"({"preset": "restaurant"})");
  EXPECT_EQ(colors().buttonColor(), 0xFFFFFFFFu);
}

TEST_F(ColorsTest, TokensOfEachMode) {
  auto t = vel::AppTokens::of(theme());
  EXPECT_EQ(t.brand, 0xFF0B2265u);
  EXPECT_EQ(t.ink, 0xFF0B2265u);
  EXPECT_EQ(t.canvas, 0xFFF4F6FAu);
  appearance("black");
  // t is a copy and does not follow the controller, so it is read again after the change.
  t = vel::AppTokens::of(theme());
  EXPECT_EQ(t.surface, 0xFF161616u);
  EXPECT_EQ(t.muted, 0xFFB8B8B8u);
  EXPECT_EQ(t.accent, 0xFFEA580Cu);
  appearance("dark");
  EXPECT_EQ(vel::AppTokens::of(theme()), vel::AppTokens::navy(theme()));

  const auto mid = vel::AppTokens::light(theme()).lerp(vel::AppTokens::black(theme()), 0.5);
  EXPECT_EQ(mid.surface, vel::lerpColor(0xFFFFFFFF, 0xFF161616, 0.5));
  // Half of 255 is 127.5, which rounds up to 128, 0x80; alpha is equal at both ends and stays
  // full.
  EXPECT_EQ(vel::lerpColor(0xFF000000, 0xFFFFFFFF, 0.5), 0xFF808080u);
  EXPECT_EQ(vel::AppTokens::light(theme()).lerp(vel::AppTokens::black(theme()), 1.0), vel::AppTokens::black(theme()));
}

TEST_F(ColorsTest, ScreenThemeFixedMembers) {
  apply(R"({"preset": "pharmacy"})");
  auto th = vel::posMaterialTheme(theme());
  EXPECT_FALSE(th.dark);
  EXPECT_EQ(th.scheme.primary, 0xFF0F766Eu);
  EXPECT_EQ(th.scheme.onPrimary, 0xFFFFFFFFu);
  EXPECT_EQ(th.scheme.onSecondary, 0xFFFFFFFFu);
  EXPECT_EQ(th.scheme.error, 0xFFB91C1Cu);
  EXPECT_EQ(th.scaffoldBackground, 0xFFF4F6FAu);
  EXPECT_EQ(th.fieldFocusedBorder, (vel::BorderSpec{0xFFC2410C, 2}));
  EXPECT_FALSE(th.fieldFilled);
  EXPECT_EQ(th.tokens, vel::AppTokens::light(theme()));
  // The ramp: containers light, their inks dark, the seed's hue kept.
  EXPECT_GT(vel::PosThemePresets::relativeLuminance(th.scheme.primaryContainer), 0.6);
  EXPECT_LT(vel::PosThemePresets::relativeLuminance(th.scheme.onPrimaryContainer), 0.05);
  double h1, s1, l1, h2, s2, l2;
  vel::colorToHsl(0xFF0F766E, &h1, &s1, &l1);
  vel::colorToHsl(th.scheme.primaryContainer, &h2, &s2, &l2);
  // The container is much lighter than the seed, and rounding to 8 bits shifts the hue a little,
  // hence the 2 degrees of play.
  EXPECT_NEAR(h1, h2, 2.0);
  EXPECT_GE(vel::PosThemePresets::contrast(th.scheme.onSurface, th.scheme.surface), 7.0);

  appearance("black");
  th = vel::posMaterialTheme(theme());
  EXPECT_TRUE(th.dark);
  EXPECT_EQ(th.scheme.surface, 0xFF161616u);
  EXPECT_EQ(th.scheme.primary, 0xFFFFFFFFu);
  EXPECT_EQ(th.scheme.onError, 0xFF0B2265u);
  // In black the container ramp runs from the canvas to the field colour, and even its highest
  // step, 0B0B0B, is darker than the surface, 161616.
  EXPECT_EQ(th.scheme.surfaceContainerLowest, 0xFF000000u);
  EXPECT_EQ(th.scheme.surfaceContainerHighest, 0xFF0B0B0Bu);
  EXPECT_EQ(th.scheme.surfaceTint, 0x00000000u);
  EXPECT_EQ(th.focusColor, vel::withOpacity(0xFFF97316, 0.2));
  EXPECT_EQ(th.sheetMaxWidth, 840);
  EXPECT_EQ(th.dialogTitle.weight, 800);
  EXPECT_EQ(th.segmentedSelectedFill, colors().buttonColor());
  EXPECT_EQ(th.tokens, vel::AppTokens::black(theme()));
}

TEST(HslRampTest, RoundTrips) {
  // Grey, white and black have no saturation, so their hue carries no information and must not
  // disturb the way back.
  for (QRgb c : {0xFF0B2265u, 0xFFEA580Cu, 0xFF808080u, 0xFFFFFFFFu, 0xFF000000u, 0xFF2F7D32u}) {
    double h, s, l;
    vel::colorToHsl(c, &h, &s, &l);
    const QRgb back = vel::colorFromHsl(h, s, l);
    // The three channel errors are added up; 3 leaves room for one step of rounding per channel.
    EXPECT_LE(std::abs(qRed(back) - qRed(c)) + std::abs(qGreen(back) - qGreen(c)) + std::abs(qBlue(back) - qBlue(c)), 3)
        << std::hex << c;
  }
}

TEST_F(ColorsTest, TypographyTokens) {
  EXPECT_EQ(vel::getBoldStyle(0xFF000000, 14), vel::getMediumStyle(0xFF000000, 14));
  EXPECT_EQ(vel::getRegularStyle(0xFF000000, 14).weight, 500);
  // This style leads with the Arabic face, while the title token below leads with Inter; the order
  // decides which face draws a glyph that both hold.
  EXPECT_EQ(vel::getRegularStyle(0xFF000000, 14).families.first(), vel::AppFonts::kArabic);
  const auto title = vel::TypographyTokens::titleLg(theme());
  EXPECT_EQ(title.size, 22);
  EXPECT_EQ(title.color, 0xFF0B2265u);
  EXPECT_EQ(title.families, (QStringList{"Inter", "Noto Sans Arabic", "Noto Sans CJK SC"}));
  EXPECT_EQ(title.toFont().families(), title.families);  // a list, never one family
  EXPECT_EQ(vel::TypographyTokens::titleMd(theme()).letterSpacing, 0.15);
  appearance("dark");
  EXPECT_EQ(vel::TypographyTokens::bodySm(theme()).color, 0xFFB6C2D9u);
  EXPECT_EQ(vel::TypographyScale::titleLarge(theme()).color, 0xFFF1F5F9u);
  appearance("black");
  EXPECT_EQ(vel::TypographyScale::bodySmall(theme()).color, 0xFFB8B8B8u);
  EXPECT_EQ(vel::AppTokensComposite::of(theme()).colors.outline, vel::withOpacity(0xFF333333, 0.4));
}

TEST(LayoutClassTest, Widths) {
  using vel::PosLayoutClass;
  // A limit belongs to the wider class: 840 is already tablet and 1400 already wide, with
  // fractions just below still in the narrower one.
  EXPECT_EQ(vel::posLayoutClassForWidth(839.9), PosLayoutClass::portrait);
  EXPECT_EQ(vel::posLayoutClassForWidth(840), PosLayoutClass::tablet);
  EXPECT_EQ(vel::posLayoutClassForWidth(1399.9), PosLayoutClass::tablet);
  EXPECT_EQ(vel::posLayoutClassForWidth(1400), PosLayoutClass::wide);
}

TEST_F(ColorsTest, QmlBindingsFollowThemeWithTokenTransition) {
  // No object is handed this clock, yet advance() below moves the blend, so the test decides how
  // much time has passed.
  vel::FakeClock clock;
  vel::ThemeTransition transition(ctl());
  vel::AppProviders providers{http, prefs};
  // The test's own controller and transition are put in before serve(), so the QML names resolve
  // to them. They are plain pointers to objects owned by the test, which have to outlive the
  // engine; it is declared later and so destroyed first.
  providers.qml().put<vel::PosThemeController>(&ctl());
  providers.qml().put<vel::ThemeTransition>(&transition);
  QQmlEngine engine;
  engine.addImportPath(QStringLiteral("qrc:/"));
  providers.serve(engine);
  QQmlComponent component(&engine);
  component.setData(R"(
import QtQuick
import Velmora
QtObject {
    property color surface: ColorManager.surfaceColor
    property color tokenSurface: AppTokens.surface
    property color schemeSurface: ScreenTheme.scheme.surface
    property bool dark: PosThemeController.isDark
    property font title: Typography.titleLg.font
    property color titleColor: Typography.titleLg.color
}
)",
                    QUrl());
  std::unique_ptr<QObject> root(component.create());
  ASSERT_TRUE(root) << component.errorString().toStdString();
  EXPECT_EQ(root->property("surface").value<QColor>().rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(root->property("tokenSurface").value<QColor>().rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(root->property("title").value<QFont>().pixelSize(), 22);
  EXPECT_EQ(root->property("titleColor").value<QColor>().rgba(), 0xFF0B2265u);

  appearance("black");
  // Named colours change at once; tokens and scheme blend over 200 ms.
  EXPECT_TRUE(root->property("dark").toBool());
  EXPECT_EQ(root->property("surface").value<QColor>().rgba(), 0xFF161616u);
  EXPECT_EQ(root->property("tokenSurface").value<QColor>().rgba(), 0xFFFFFFFFu);
  EXPECT_EQ(root->property("titleColor").value<QColor>().rgba(), 0xFFF5F5F5u);
  clock.advance(96);  // six frames
  const QRgb mid = root->property("tokenSurface").value<QColor>().rgba();
  // 96 of 200 ms is a fraction of 0.48, and the blend is linear in time.
  EXPECT_EQ(mid, vel::lerpColor(0xFFFFFFFF, 0xFF161616, 96.0 / 200.0));
  EXPECT_NE(root->property("schemeSurface").value<QColor>().rgba(), 0xFF161616u);
  clock.advance(200);
  EXPECT_EQ(root->property("tokenSurface").value<QColor>().rgba(), 0xFF161616u);
  EXPECT_EQ(root->property("schemeSurface").value<QColor>().rgba(), 0xFF161616u);
  EXPECT_FALSE(transition.isRunning());
}

// Each engine's views follow the theme served to it, and only that one; an
// engine served none draws the start theme and stays so.
TEST_F(ColorsTest, EachEngineFollowsTheThemeServedToIt) {
  PosThemeController other{prefs, vel::PosThemeRepository(http)};
  // Set before otherTransition exists, so that one sees no change and isRunning() at the end tells
  // only whether the later change to ctl() leaked over.
  QCoro::waitFor(other.setAppearance("black"));
  vel::ThemeTransition transition(ctl());
  vel::ThemeTransition otherTransition(other);
  // The engine called none gets no serve() call. All three are declared after the controllers and
  // transitions and before the views, so the views go first, then the engines, then what they were
  // served.
  QQmlEngine mine, theirs, none;
  ctl().serve(mine);
  transition.serve(mine);
  other.serve(theirs);
  otherTransition.serve(theirs);
  const auto make = [](QQmlEngine& engine) {
    engine.addImportPath(QStringLiteral("qrc:/"));
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import Velmora.Core
QtObject {
    property color surface: ColorManager.surfaceColor
    property bool dark: ColorManager.isDark
    property bool black: ColorManager.isBlack
    property color navText: PosNavColors.text
    property color dialog: VoDialogKit.colors.surface
}
)",
                      QUrl());
    std::unique_ptr<QObject> root(component.create());
    // The lambda returns a value, where ASSERT_TRUE does not compile; a null view is caught by the
    // ASSERT after the three calls.
    EXPECT_TRUE(root) << component.errorString().toStdString();
    return root;
  };
  const auto mineView = make(mine), theirView = make(theirs), noneView = make(none);
  ASSERT_TRUE(mineView && theirView && noneView);
  const auto rgb = [](const std::unique_ptr<QObject>& view, const char* name) {
    return view->property(name).value<QColor>().rgba();
  };
  EXPECT_EQ(rgb(mineView, "surface"), 0xFFFFFFFFu);
  EXPECT_EQ(rgb(theirView, "surface"), 0xFF161616u);
  EXPECT_TRUE(theirView->property("black").toBool());
  EXPECT_EQ(rgb(theirView, "dialog"), 0xFF161616u);
  EXPECT_EQ(rgb(noneView, "surface"), 0xFFFFFFFFu);
  EXPECT_EQ(rgb(noneView, "navText"), PosThemeController::startTheme().primary);

  appearance("dark");
  EXPECT_TRUE(mineView->property("dark").toBool());
  EXPECT_EQ(rgb(mineView, "surface"), 0xFF13224Au);
  EXPECT_EQ(rgb(mineView, "navText"), 0xFFFFFFFFu);
  EXPECT_EQ(rgb(mineView, "dialog"), 0xFF13224Au);
  EXPECT_EQ(rgb(theirView, "surface"), 0xFF161616u);
  EXPECT_FALSE(noneView->property("dark").toBool());
  EXPECT_EQ(rgb(noneView, "surface"), 0xFFFFFFFFu);
  EXPECT_FALSE(otherTransition.isRunning());
}

}  // namespace

namespace {

TEST(AppFontsTest, ShippedFontsRegisterAndCairoMapsToTheArabicFace) {
  EXPECT_EQ(vel::AppFonts::registerAppFonts(), 6);
  const QStringList families = QFontDatabase::families();
  EXPECT_TRUE(families.contains("Inter"));
  EXPECT_TRUE(families.contains("Noto Sans Arabic"));
  // The Chinese face is the system's (fonts-noto-cjk), last in every list.
  EXPECT_TRUE(families.contains("Noto Sans CJK SC"));
  // Lower-cased so the letter case of the stored names does not matter. The order is the one for
  // Arabic, with Inter second, while the application font below starts with Inter.
  EXPECT_EQ(QFont::substitutes("Cairo").join(',').toLower(), "noto sans arabic,inter,noto sans cjk sc");
  EXPECT_EQ(QGuiApplication::font().families(), (QStringList{"Inter", "Noto Sans Arabic", "Noto Sans CJK SC"}));
  // Inter, second in every Arabic family list, holds the symbols the Arabic face lacks.
  EXPECT_TRUE(QFontMetrics(QFont("Inter")).inFont(QChar(0x00D7)));
}

}  // namespace
