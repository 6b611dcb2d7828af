/*
 * Folds Arabic and Latin text so that spelling variants compare equal, and tests a product's
 * prepared keys against a query. The query is folded with foldArabic, so the name keys must come
 * from that same function or equal names stop matching. ArabicFold is a separate, wider rule that
 * the matching here does not use.
 */
#include "features/menu/domain/menu_search.h"

#include <algorithm>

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

QString ArabicFold::fold(const QString& text)
{
  QString out;
  out.reserve(text.size());
  bool pendingSpace = false;
  for (const QChar c : text) {
    char16_t u = c.unicode();
    if ((u >= 0x064B && u <= 0x065F) || u == 0x0670 || u == 0x0640 || u == 0x061C || (u >= 0x200B && u <= 0x200F) ||
        u == 0xFEFF)
      continue;
    if ((u >= 0x0009 && u <= 0x000D) || u == 0x0020 || u == 0x00A0) {
      // The blank is only remembered, and written before the next kept character, so "  a  b "
      // gives "a b". Skipped marks leave the flag alone, so a mark between two blanks adds no
      // second space.
      pendingSpace = !out.isEmpty();
      continue;
    }
    switch (u) {
    case 0x0622:
    case 0x0623:
    case 0x0625:
    case 0x0671:
      u = 0x0627;
      break;
    case 0x0624:
      u = 0x0648;
      break;
    case 0x0626:
    case 0x0649:
      u = 0x064A;
      break;
    case 0x0629:
      u = 0x0647;
      break;
    default:
      // The offset within the block is the digit's value: U+0663 less U+0660 is 3, giving '3'.
      if (u >= 0x0660 && u <= 0x0669)
        u = char16_t(u'0' + (u - 0x0660));
      else if (u >= 0x06F0 && u <= 0x06F9)
        u = char16_t(u'0' + (u - 0x06F0));
      else if (u >= u'A' && u <= u'Z')
        u = char16_t(u + (u'a' - u'A'));
    }
    if (pendingSpace) {
      out.append(QLatin1Char(' '));
      pendingSpace = false;
    }
    out.append(QChar(u));
  }
  return out;
}

QStringList ArabicFold::tokens(const QString& text)
{
  const QString folded = fold(text);
  // Splitting an empty string would yield one empty token instead of none.
  if (folded.isEmpty()) return {};
  return folded.split(QLatin1Char(' '));
}

QString withoutBlanks(const QString& s)
{
  // Most codes and names of codes hold no blank: then the text itself,
  // shared, rather than a copy of it kept beside it.
  if (!s.isEmpty() && std::none_of(s.cbegin(), s.cend(), [](QChar c) { return c.isSpace(); })) return s;
  QString out;
  out.reserve(s.size());
  for (const QChar c : s)
    if (!c.isSpace()) out.append(c);
  return out;
}

MenuQuery MenuQuery::from(const QString& searchText)
{
  MenuQuery q;
  q.folded = foldArabic(searchText.trimmed());
  // Lets a code typed as "12 34" find "1234", while names are still compared with their blanks.
  q.compact = withoutBlanks(q.folded);
  return q;
}

bool matchesMenuQuery(const MenuSearchKeys& keys, const MenuQuery& query)
{
  // An empty query is contained in every non-empty name, so callers test isEmpty() first, as
  // filterMenu does.
  for (const QString* name : {&keys.nameAr, &keys.nameEn, &keys.name})
    if (!name->isEmpty() && name->contains(query.folded)) return true;
  if (keys.hasBarcode && keys.barcode == query.compact) return true;
  return keys.hasProductCode && keys.productCode.contains(query.compact);
}

}  // namespace vel
