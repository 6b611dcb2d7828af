#pragma once
// The pharmacy screens' own two-language text table (Arabic unless the UI
// language is English, German, Spanish, French or Chinese) and the way a
// box date is written: day/month/year between two left-to-right marks, so
// it keeps its order inside an Arabic sentence.
#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtCore/QString>

#include <optional>

namespace vel {

struct PharmacyStrings {
  static bool isArabic();
  // The text of `key` ("expired", "batchQty", "rxTitle", …) with every
  // "{name}" replaced by its value; the key itself for an unknown key.
  static QString t(const QString& key, const QMap<QString, QString>& values = {});
  static QString t(bool arabic, const QString& key, const QMap<QString, QString>& values = {});
  // "\u200E05/03/2026\u200E". Inline: the back end's refusal texts use it
  // without the rest of the table.
  static QString date(const QDate& d)
  {
    const QChar lrm(0x200E);
    return lrm + d.toString(QStringLiteral("dd/MM/yyyy")) + lrm;
  }
  static QString date(const QDateTime& dt) { return date(dt.toLocalTime().date()); }
  // "" for none or blank text, date() when the trimmed text reads as a date
  // or date-time, else the trimmed text.
  static QString dateText(const std::optional<QString>& text);
  // A date or date-time text (ISO-8601) as a local date-time; none otherwise.
  static std::optional<QDateTime> parseDateTime(const QString& text);
  // The scan's message for an expired box.
  static QString expired(const QDate& d) { return t(QStringLiteral("expired"), {{QStringLiteral("date"), date(d)}}); }
};

}  // namespace vel
