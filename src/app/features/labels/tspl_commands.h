#pragma once
// The TSPL byte stream a label printer is driven with: the page set-up, a
// label page as a BITMAP raster, the print command, and the resolution a
// model name suggests. Pure functions; sending is the driver's.
#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <QtGui/QImage>

#include <optional>

#include "features/printing/models/printer_profile.h"

namespace vel {

enum class LabelTemplate { gap40x30, gap50x30, roll58, roll80 };

struct LabelTemplateX {
  // The template of that name; anything else is gap40x30.
  static LabelTemplate fromKey(const std::optional<QString>& key);
  static double widthMm(LabelTemplate t, PrinterPaperSize paper);
  static double heightMm(LabelTemplate t);
  static bool isGap(LabelTemplate t) { return t == LabelTemplate::gap40x30 || t == LabelTemplate::gap50x30; }
};

struct TsplCommands {
  static QByteArray setup(LabelTemplate t, PrinterPaperSize paper, bool flip) { return setupText(t, paper, flip); }
  static QByteArray setupText(LabelTemplate t, PrinterPaperSize paper, bool flip);
  // A millimetre value, without decimals when whole.
  static QString mm(double v);
  // "BITMAP 0,y,bytes,rows,0," and the raster of `rows` rows of `width`
  // dots centred on the page from row `srcY`: a 0 bit prints.
  static QByteArray bitmap(const QImage& page, int rows, int width, int srcY = 0, int y = 0);
  static QByteArray printCopies(int n);
  // 300 for the 300-dpi models, 203 for any other model, none for no model.
  static std::optional<int> dpiFromModel(const std::optional<QString>& model);
  static int dotsPerMm(int labelDpi) { return labelDpi < 300 ? 8 : 12; }
};

}  // namespace vel
