#include "features/menu/domain/menu_search.h"

namespace vel {

QString foldArabic(const QString& text)
{
  const QString lower = text.toLower();
  QString out;
  out.reserve(lower.size());
  for (const QChar c : lower) {
    const char16_t u = c.unicode();
    if ((u >= 0x064B && u <= 0x0652) || u == 0x0640) continue;
    switch (u) {
    case 0x0623:  // alef with hamza above
    case 0x0625:  // alef with hamza below
    case 0x0622:  // alef with madda
      out.append(QChar(0x0627));
      break;
    case 0x0629:  // teh marbuta
      out.append(QChar(0x0647));
      break;
    case 0x0649:  // alef maksura
      out.append(QChar(0x064A));
      break;
    default:
      out.append(c);
    }
  }
  return out;
}

namespace {
QString withoutBlanks(const QString& s)
{
  QString out;
  out.reserve(s.size());
  for (const QChar c : s)
    if (!c.isSpace()) out.append(c);
  return out;
}
}  // namespace

MenuQuery MenuQuery::from(const QString& searchText)
{
  MenuQuery q;
  q.folded = foldArabic(searchText.trimmed());
  q.compact = withoutBlanks(q.folded);
  return q;
}

bool matchesMenuQuery(const MenuSearchKeys& keys, const MenuQuery& query)
{
  for (const QString* name : {&keys.nameAr, &keys.nameEn, &keys.name})
    if (!name->isEmpty() && name->contains(query.folded)) return true;
  if (keys.hasBarcode && keys.barcode == query.compact) return true;
  return keys.hasProductCode && keys.productCode.contains(query.compact);
}

}  // namespace vel
