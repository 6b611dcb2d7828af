#pragma once
// What one scanned code says: the text as scanned (symbology prefix and
// leading group separators gone), the codes to look it up by in order, and
// the GS1 facts it may carry (GTIN, batch, expiry), whether it came as a
// GS1 element string, in brackets, or as a link.
#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace vel {

struct ScanPayload {
  QString raw;
  // First the raw text without group separators, then the GTIN forms
  // (14, 13 and 12 digits, those that exist) or a code taken from a link.
  QStringList candidates;
  std::optional<QString> gtin;   // the 14-digit GTIN (AI 01)
  std::optional<QString> batch;  // AI 10
  std::optional<QDate> expiry;   // AI 17; day 00 is the month's last day
  bool isLink = false;

  static ScanPayload parse(const QString& code);
  // The raw text when at most 28 characters long, else its first 25 and "…".
  QString display() const;
};

}  // namespace vel
