#pragma once
// The named colours screens draw with, read from the theme they are made over
// (a controller's current()) when called, so a theme or appearance change
// shows on the next read; nothing is cached.
#include <QtGui/QRgb>

namespace vel {

struct PosThemeData;

// One dark palette (navy for mode "dark", black for mode "black").
struct ThemePalette {
  QRgb canvas;       // page, app bar, navigation rail
  QRgb surface;      // cards, dialogs, sheets, menus
  QRgb field;        // input fill, chips, tracks
  QRgb border;       // outlines, dividers
  QRgb ink;          // main text and icons
  QRgb mutedInk;     // secondary text, hints
  QRgb fieldBorder;
  QRgb focusRing;
};

struct ThemePalettes {
  static const ThemePalette& navy();
  static const ThemePalette& black();
  // The palette of a dark theme (navy unless black); navy for a light one.
  static const ThemePalette& forTheme(const PosThemeData& theme);
};

// `color` with its alpha replaced by `opacity` (0..1) of full.
QRgb withOpacity(QRgb color, double opacity);

class ColorManager {
 public:
  // Reads `theme`, which outlives this.
  explicit ColorManager(const PosThemeData& theme) : theme_(theme) {}

  QRgb blueMainColor() const;
  QRgb brandInk() const;
  QRgb brandFill() const;
  QRgb onBrandFill() const;
  QRgb accentColor() const;
  QRgb orangeColor() const { return accentColor(); }
  QRgb navyColor() const;
  QRgb onNavyColor() const;
  QRgb buttonColor() const;
  QRgb onButtonColor() const;
  QRgb darkTextColor() const;
  QRgb inkColor() const;
  QRgb gryColor() const;
  QRgb bgLightColor() const;
  QRgb surfaceColor() const;
  QRgb cardColor() const { return surfaceColor(); }
  QRgb fieldColor() const;
  QRgb lightGeryColor() const;
  QRgb trackColor() const;
  QRgb mediumGreyColor() const;
  QRgb layoutPanelBorder() const;
  QRgb fieldBorderColor() const;
  QRgb focusRingColor() const;
  QRgb selectedTint() const;
  QRgb shadowColor() const;
  QRgb infoInk() const;
  QRgb dangerInk() const;
  QRgb payFill() const;
  QRgb onPayFill() const;

  // The caller's light-mode colour, replaced in the dark modes.
  QRgb mutedOr(QRgb light) const;
  QRgb dangerOr(QRgb light) const;
  QRgb successOr(QRgb light) const;
  QRgb warningOr(QRgb light) const;
  QRgb fieldOr(QRgb light) const;
  QRgb surfaceOr(QRgb light) const;
  QRgb borderOr(QRgb light) const;
  QRgb inkOr(QRgb light) const;  // callers give #FF0F1B3D

 private:
  bool dark() const;
  const ThemePalette& palette() const;

  const PosThemeData& theme_;
};

// The colour of the store's vertical: the accent for the restaurant navy
// primary, else the primary.
class PosVerticalColor {
 public:
  static QRgb of(const PosThemeData& theme);
};

}  // namespace vel
