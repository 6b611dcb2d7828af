#pragma once
// The screen theme: the colour scheme and component values every screen is
// drawn with, built from a store theme by posMaterialTheme().
#include <QtCore/QStringList>
#include <QtCore/QVariantMap>
#include <QtGui/QRgb>

#include "core/theme/app_tokens.h"

namespace vel {

// The roles of a Material 3 colour scheme.
struct ColorScheme {
  bool dark = false;
  QRgb primary, onPrimary, primaryContainer, onPrimaryContainer;
  QRgb secondary, onSecondary, secondaryContainer, onSecondaryContainer;
  QRgb tertiary, onTertiary, tertiaryContainer, onTertiaryContainer;
  QRgb error, onError, errorContainer, onErrorContainer;
  QRgb surface, onSurface, onSurfaceVariant;
  QRgb surfaceContainerLowest, surfaceContainerLow, surfaceContainer, surfaceContainerHigh, surfaceContainerHighest;
  QRgb surfaceDim, surfaceBright;
  QRgb outline, outlineVariant;
  QRgb inverseSurface, onInverseSurface, inversePrimary;
  QRgb surfaceTint, shadow, scrim;

  // A light scheme from one seed colour by a tone ramp in HSL (Qt has no
  // Material 3 generator): every role is the seed's palette at a fixed tone,
  // tone t meaning HSL lightness t/100.
  //   palette      hue            saturation
  //   primary      seed           seed
  //   secondary    seed           min(seed, 0.30) x 0.5
  //   tertiary     seed + 60 deg  seed x 0.6
  //   neutral      seed           min(seed, 0.06)
  //   variant      seed           min(seed, 0.14)
  //   error        #B91C1C's      its own
  // Tones follow Material 3's light roles: primary 40, on 100, container 90,
  // on container 10; surface 98, onSurface 10, onSurfaceVariant (variant) 30,
  // outline (variant) 50, outlineVariant (variant) 80, containers lowest..
  // highest 100, 96, 94, 92, 90, dim 87, bright 98, inverse surface 20 on 95,
  // inverse primary 80.
  static ColorScheme fromSeedLight(QRgb seed);

  QVariantMap toVariantMap() const;  // role name -> QColor
  ColorScheme lerp(const ColorScheme& other, double t) const;
  bool operator==(const ColorScheme&) const = default;
};

// HSL helpers of the ramp (hue in degrees, saturation and lightness 0..1).
QRgb colorFromHsl(double hue, double saturation, double lightness);
void colorToHsl(QRgb color, double* hue, double* saturation, double* lightness);

struct BorderSpec {
  QRgb color = 0;
  double width = 1;
  bool operator==(const BorderSpec&) const = default;
};

struct PosScreenTheme {
  bool dark = false;
  ColorScheme scheme;

  // Theme-wide colours.
  QRgb primaryColor, focusColor, scaffoldBackground, canvasColor, cardColor, dividerColor, hintColor, disabledColor,
      iconColor;
  QRgb appBarBackground, appBarForeground;
  QRgb dialogBackground;
  TextStyleToken dialogTitle, dialogContent;
  QRgb sheetBackground;
  double sheetMaxWidth = 0;  // 0: no limit
  QRgb popupBackground, popupText, listTileColor;

  QRgb chipBackground, chipSelected, chipCheckmark, chipOutline, chipLabel, chipSecondaryLabel;

  bool fieldFilled = false;
  QRgb fieldFill, fieldLabelColor;
  double fieldRadius = 12;
  BorderSpec fieldEnabledBorder, fieldFocusedBorder, fieldErrorBorder, fieldFocusedErrorBorder;

  QRgb switchThumbOn, switchThumbOff, switchTrackOn, switchTrackOff, switchTrackOutline;
  QRgb checkboxFillSelected, checkboxFillUnselected, checkboxCheck;
  BorderSpec checkboxSide;
  QRgb radioColor, progressColor, progressTrack;

  QRgb textButtonText;
  double outlinedButtonMinHeight = 60;
  QRgb outlinedButtonText;
  BorderSpec outlinedButtonSide;
  double filledButtonMinHeight = 60;
  TextStyleToken filledButtonText;
  QRgb filledButtonFill, filledButtonForeground;

  QRgb tabIndicator, tabSelectedLabel, tabUnselectedLabel, tabDivider, navigationRailBackground;

  QRgb segmentedSelectedFill, segmentedSelectedForeground, segmentedUnselectedForeground;
  BorderSpec segmentedSide;

  int pageTransitionMs = 180;  // fade in, ease out; nothing slides
  QStringList fontFallback{QStringLiteral("Cairo")};
  AppTokens tokens;

  // Component values for QML, colours as QColor.
  QVariantMap toVariantMap() const;
};

// The screen theme of a store theme (a controller's current(), which has the
// appearance applied).
PosScreenTheme posMaterialTheme(const PosThemeData& theme);

}  // namespace vel
