#pragma once
// Semantic design tokens: twelve colours that follow the current theme, the
// composite set (spacing, scheme colours, type scale, corners), the text
// styles and the layout classes.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtGui/QFont>
#include <QtGui/QRgb>

#include <array>
#include <optional>

namespace vel {

struct PosScreenTheme;
struct PosThemeData;

struct AppTokens {
  QRgb brand;
  QRgb accent;
  QRgb success;
  QRgb warning;
  QRgb danger;
  QRgb muted;
  QRgb canvas;
  QRgb surface;
  QRgb ink;
  QRgb inkMuted;
  QRgb border;
  QRgb warningInk;

  // Each evaluated against `theme`.
  static AppTokens light(const PosThemeData& theme);
  static AppTokens navy(const PosThemeData& theme);
  static AppTokens black(const PosThemeData& theme);
  // Black in mode "black", navy in "dark", else light.
  static AppTokens of(const PosThemeData& theme);

  // Every colour blended channel by channel (alpha too) at t in 0..1.
  AppTokens lerp(const AppTokens& other, double t) const;

  bool operator==(const AppTokens&) const = default;
};

// Channel-wise linear blend of two ARGB colours.
QRgb lerpColor(QRgb a, QRgb b, double t);

// Font families. Cairo is served by Noto Sans Arabic; its family list always
// continues with Inter, which holds the symbols (×, —) that the Arabic face
// lacks. Both end with the system's Chinese face (Debian's fonts-noto-cjk),
// which neither shipped face covers.
struct AppFonts {
  static inline const QString kLatin = QStringLiteral("Inter");
  static inline const QString kArabic = QStringLiteral("Noto Sans Arabic");
  static inline const QString kCairo = QStringLiteral("Cairo");  // the design's name for the Arabic face
  static inline const QString kCjk = QStringLiteral("Noto Sans CJK SC");
  static QStringList interFamilies();  // Inter, then the Arabic face, then the Chinese one
  static QStringList cairoFamilies();  // the Arabic face, then Inter, then the Chinese one
  // Registers the shipped fonts (qrc:/Velmora/assets/fonts/...), maps "Cairo" to the
  // Arabic face and makes Inter + Arabic the application font. Once; returns
  // the number of font files that loaded.
  static int registerAppFonts();
};

struct TextStyleToken {
  QStringList families;  // first is the family, the rest its fallbacks
  double size = 14;      // logical pixels
  int weight = 400;      // 100..900
  double height = 1.0;   // line height as a multiple of size
  std::optional<double> letterSpacing;
  QRgb color = 0xFF000000;

  // The font at `size` × scale pixels.
  QFont toFont(double scale = 1.0) const;
  bool operator==(const TextStyleToken&) const = default;
};

// Members of the composite set.
struct TypographyScale {
  static TextStyleToken titleLarge(const PosThemeData& theme);
  static TextStyleToken titleMedium(const PosThemeData& theme);
  static TextStyleToken bodyMedium();
  static TextStyleToken bodySmall(const PosThemeData& theme);
  static TextStyleToken labelSmall();
};

struct TypographyTokens {
  static TextStyleToken titleLg(const PosThemeData& theme);
  static TextStyleToken titleMd(const PosThemeData& theme);
  static TextStyleToken bodyLg();
  static TextStyleToken bodyMd();
  static TextStyleToken bodySm(const PosThemeData& theme);
  static TextStyleToken caption();
  static TextStyleToken button();
};

// The older text styles of the Cairo family.
TextStyleToken getRegularStyle(QRgb color, double fontSize);
TextStyleToken getMediumStyle(QRgb color, double fontSize);
TextStyleToken getBoldStyle(QRgb color, double fontSize);

struct CornerScale {
  static constexpr double sm = 6;
  static constexpr double md = 10;
};

struct SemanticColors {
  QRgb outline;           // the scheme's outline at 40 %
  QRgb onSurfaceVariant;  // or onSurface where the scheme has none
};

struct AppTokensComposite {
  static constexpr std::array<double, 6> spacing{4, 8, 12, 16, 20, 24};
  SemanticColors colors;
  // For a screen theme, or for the screen theme of a store theme.
  static AppTokensComposite of(const PosScreenTheme& theme);
  static AppTokensComposite of(const PosThemeData& theme);
};

enum class PosLayoutClass { portrait, tablet, wide };
// By logical width: 1400 or more wide, 840 or more tablet, else portrait.
PosLayoutClass posLayoutClassForWidth(double width);

}  // namespace vel
