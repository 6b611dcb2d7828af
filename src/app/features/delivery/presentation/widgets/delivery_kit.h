#pragma once
// What the delivery screens share besides their QML pieces (MinorMoneyText,
// FigureTile, ReportMessage): an amount of minor units as its text and its
// sign's colour, and the back end's dates read leniently. Nothing here
// keeps state; QML reads it as the singleton DeliveryKit.
#include <QtCore/QDateTime>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtGui/QColor>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vel {

// A date and time as the platform's lenient ISO-8601 reader takes it (a
// day alone is that day's local midnight), not moved to local time; none
// for none or a text that is no date.
std::optional<QDateTime> parseApiDate(const std::optional<QString>& text);

class DeliveryKit : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  using QObject::QObject;

  // Money owed (above 0) and money given back (below 0).
  static constexpr QRgb kOwedColor = 0xFFFF6666;
  static constexpr QRgb kCreditColor = 0xFF00CC66;

  // 15000 in SAR: "150.00 SAR"; a negative amount starts with "-". QML's
  // numbers carry the amount whole up to 2^53 minor units.
  Q_INVOKABLE static QString money(double amountMinor, const QString& currency);
  // With `colorBySign`, red above 0 and green below; otherwise (and for 0)
  // `styleColor`.
  Q_INVOKABLE static QColor amountColor(double amountMinor, bool colorBySign, const QColor& styleColor);
};

}  // namespace vel
