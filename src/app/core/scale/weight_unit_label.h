#pragma once
// A weighed line's unit as a reader of the screen's language reads it: the
// Arabic name of kilograms, grams and pounds on an Arabic screen, the unit
// itself, lower-cased, on any other ("kg" when the line names none). A
// unit with no Arabic name is shown as it is everywhere: a weight in
// ounces shown as kilograms would misstate it.
#include <QtCore/QString>

namespace vel {

inline QString weightUnitLabel(const QString& unit, bool arabic)
{
  QString u = unit.trimmed().toLower();
  if (u.isEmpty()) u = QStringLiteral("kg");
  if (!arabic) return u;
  if (u == u"kg") return QStringLiteral("كجم");
  if (u == u"g") return QStringLiteral("جم");
  if (u == u"lb") return QStringLiteral("رطل");
  return u;
}

}  // namespace vel
