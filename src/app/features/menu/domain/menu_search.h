#pragma once
// Search folding and matching for the small-store menu. The folded texts of a
// product are computed once, when a menu list is built, so a keystroke only
// compares prepared texts.
#include <QtCore/QString>
#include <QtCore/QStringList>

namespace vel {

// The text without any white space (codes typed or scanned with gaps).
QString withoutBlanks(const QString& s);

// Lower-cases the text, drops the Arabic diacritics (U+064B..U+0652) and the
// tatweel (U+0640), and writes the alef forms with hamza or madda as a bare
// alef, teh marbuta as heh and alef maksura as yeh.
QString foldArabic(const QString& text);

// The folding of the large catalog, whose rows are sorted and searched by it
// and whose snapshot records its version (kVersion): a change to the rule
// needs a new version, so stored rows are folded again. Compared with
// foldArabic it also drops the remaining Arabic marks, letter marks and
// zero-width characters, writes hamza on waw and yeh as the bare letters,
// Arabic-Indic and Persian digits as ASCII digits, lower-cases only A to Z,
// and turns every run of blanks into one space with none at either end.
struct ArabicFold {
  static constexpr int kVersion = 1;
  static QString fold(const QString& text);
  // fold, split at its single spaces; none for an empty fold.
  static QStringList tokens(const QString& text);
};

// The prepared texts one product is searched by.
struct MenuSearchKeys {
  // Folded Arabic, English and plain names; empty when the name is null or empty.
  QString nameAr;
  QString nameEn;
  QString name;
  QString barcode;      // trimmed; null when the product has none
  QString productCode;  // lower-cased; null when the product has none
  bool hasBarcode = false;
  bool hasProductCode = false;
};

// A query ready for matching: the folded, trimmed search text, and the same
// without any blank (for codes).
struct MenuQuery {
  QString folded;
  QString compact;
  bool isEmpty() const { return folded.isEmpty(); }
  static MenuQuery from(const QString& searchText);
};

// Names first (Arabic, English, plain), then the barcode as a whole, then the
// product code as a part.
bool matchesMenuQuery(const MenuSearchKeys& keys, const MenuQuery& query);

}  // namespace vel
