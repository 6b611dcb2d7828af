#pragma once
// One table's card as the floor shows it: what the cards model holds for a
// row, and what a card takes whole from its row (one value, so that making
// a card sets one property rather than one for each word).
#include <QtCore/QMetaType>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

namespace vel {

struct FloorCard {
  Q_GADGET
  QML_VALUE_TYPE(floorCard)

 public:
  QString tableId;
  QString name;
  // "available", "reserved" or "occupied".
  QString status;
  QString statusWord;
  QString subtitle;
  // "", "held" or "sent"; busy tables only.
  QString chef;
  QString chefWord;
  QString chefTip;
  QString minutes;
  bool minutesWarn = false;
  // "", "paid" or "partial".
  QString paid;
  QString paidWord;
  QString paidTip;
  bool hasTotal = false;
  QString total;
  QString currency;
  QString semantics;
  bool operator==(const FloorCard&) const = default;
};

}  // namespace vel
