#pragma once
// The named colours screens draw with. Every getter reads the current theme
// (PosThemeController::current()) when called, so a theme or appearance change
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
  static QRgb blueMainColor();
  static QRgb brandInk();
  static QRgb brandFill();
  static QRgb onBrandFill();
  static QRgb accentColor();
  static QRgb orangeColor() { return accentColor(); }
  static QRgb navyColor();
  static QRgb onNavyColor();
  static QRgb buttonColor();
  static QRgb onButtonColor();
  static QRgb darkTextColor();
  static QRgb inkColor();
  static QRgb gryColor();
  static QRgb bgLightColor();
  static QRgb surfaceColor();
  static QRgb cardColor() { return surfaceColor(); }
  static QRgb fieldColor();
  static QRgb lightGeryColor();
  static QRgb trackColor();
  static QRgb mediumGreyColor();
  static QRgb layoutPanelBorder();
  static QRgb fieldBorderColor();
  static QRgb focusRingColor();
  static QRgb selectedTint();
  static QRgb shadowColor();
  static QRgb infoInk();
  static QRgb dangerInk();
  static QRgb payFill();
  static QRgb onPayFill();

  // The caller's light-mode colour, replaced in the dark modes.
  static QRgb mutedOr(QRgb light);
  static QRgb dangerOr(QRgb light);
  static QRgb successOr(QRgb light);
  static QRgb warningOr(QRgb light);
  static QRgb fieldOr(QRgb light);
  static QRgb surfaceOr(QRgb light);
  static QRgb borderOr(QRgb light);
  static QRgb inkOr(QRgb light);  // callers give #FF0F1B3D
};

// The colour of the store's vertical: the accent for the restaurant navy
// primary, else the primary.
class PosVerticalColor {
 public:
  static QRgb current();
};

}  // namespace vel
