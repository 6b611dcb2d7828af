#pragma once
// The scanner's own bilingual texts: the sale screen's scan messages, the
// scanned-quantity question and the scanner test dialog's close. They follow
// the scanning tables' language rule (ScaleLabelStrings::isArabic), not the
// UI language alone.
#include <QtCore/QHash>
#include <QtCore/QString>

namespace vel {

struct ScanStrings {
  // The text of `key`; with a non-empty `detail`, the text, ": " and it.
  static QString t(const QString& key, const QString& detail = {});
  // The text of `key` with each "{name}" replaced by its value.
  static QString f(const QString& key, const QHash<QString, QString>& values);
};

}  // namespace vel
