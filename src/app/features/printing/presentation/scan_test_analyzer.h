#pragma once
// Judges one test scan of a keyboard-wedge scanner: whether the value came
// through exactly, whether the keyboard layout turned it into Arabic,
// whether the keys came fast enough to be told from a person's, how the
// scan ended, and whether the store's scanner settings take that code type.
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

#include "core/scanner/scanner_settings.h"

namespace vel {

enum class ScanTestEnd { enter, tab, none };

struct ScanTestRead {
  QString raw;   // as the keyboard produced it
  QString text;  // the same keys in Latin form
  QList<int> gaps;  // ms between consecutive keys
  ScanTestEnd end = ScanTestEnd::none;
  bool operator==(const ScanTestRead&) const = default;
};

struct ScanCheck {
  bool ok = false;
  QString message;
  std::optional<QString> fix;
  bool operator==(const ScanCheck&) const = default;
};

struct ScanTestAnalyzer {
  static constexpr const char* kEan13 = "4006381333931";
  // The QR test link on the store's public site.
  static QString qrTarget();
  // Trimmed, without one leading symbology identifier ("]" letter digit).
  static QString normalize(const QString& text);
  // "ean13", "qr" or none.
  static std::optional<QString> target(const QString& text);
  static bool hasArabic(const QString& text);
  static QList<ScanCheck> run(const ScanTestRead& read, const ScannerSettings& settings);
  static QString typeName(const QString& symbology);
};

}  // namespace vel
