#pragma once
// What one scanned text says, wherever it came from (the keyboard-wedge
// scanner, the camera, a code typed into the scan field): the text as
// scanned, without its symbology identifier and leading group separators;
// the codes to look it up by, in the order they are tried; and the GS1 data
// it carries (GTIN, lot, expiry), read from an element string, its printed
// form in brackets, or a link.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace vel {

struct ScanPayload {
  QString text;
  // No duplicates, no empty entries; the whole scan first.
  QStringList candidates;
  std::optional<QString> gtin;
  std::optional<QString> lot;
  std::optional<QDate> expiry;
  bool fromUrl = false;

  static ScanPayload parse(const QString& input);
  // The text when at most 28 characters long, else its first 25 and "…":
  // what scan messages show.
  QString display() const;
};

}  // namespace vel
