// The four languages beside Arabic and English hold the texts of a sale and
// a shift: every key of the English tables that texts/README.md lists is
// worded in all six, with the placeholders of its English text, and the
// Chinese ones draw with the till's fonts, never as empty boxes.
#include <gtest/gtest.h>

#include <QGlyphRun>
#include <QGuiApplication>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextLayout>

#include <algorithm>

#include "core/i18n/text_tables.h"
#include "core/theme/app_tokens.h"
#include "subset_texts.h"

namespace vel {
namespace {

using vtest::SubsetKey;
using vtest::englishKeysOf;
using vtest::subsetFiles;
using vtest::subsetKeys;

QStringList placeholdersOf(const QString& text)
{
  static const QRegularExpression hole(QString::fromLatin1(R"(\{[A-Za-z0-9_]*\})"));
  QStringList found;
  for (auto m = hole.globalMatch(text); m.hasNext();) found.append(m.next().captured(0));
  std::sort(found.begin(), found.end());
  return found;
}

TEST(SubsetTexts, EveryKeyOfTheSubsetIsWordedInTheSixLanguagesWithItsPlaceholders)
{
  const QStringList files = subsetFiles();
  ASSERT_GT(files.size(), 30) << "the README's list was found";
  for (const QString& file : files) EXPECT_FALSE(englishKeysOf(file).isEmpty()) << file.toStdString() << " has no English table";
  const QList<SubsetKey> keys = subsetKeys();
  ASSERT_GT(keys.size(), 800);
  for (const SubsetKey& k : keys) {
    const std::optional<QString> english = CodegenLoader::find(QStringLiteral("en"), k.key);
    ASSERT_TRUE(english) << k.file.toStdString() << ": " << k.key.toStdString();
    for (const char* lang : {"ar", "es", "fr", "zh", "de"}) {
      const std::optional<QString> text = CodegenLoader::find(QString::fromLatin1(lang), k.key);
      if (!text) {
        ADD_FAILURE() << lang << " lacks \"" << k.key.toStdString() << "\" (" << k.file.toStdString() << ")";
        continue;
      }
      EXPECT_FALSE(text->trimmed().isEmpty() && !english->trimmed().isEmpty()) << lang << " " << k.key.toStdString();
      EXPECT_EQ(placeholdersOf(*text), placeholdersOf(*english))
          << lang << " \"" << k.key.toStdString() << "\": " << text->toStdString();
    }
  }
}

// Every Chinese character of the subset, laid out in the till's font list,
// finds a glyph: a face missing from the list would draw boxes (glyph 0).
TEST(SubsetTexts, ChineseTextsDrawWithTheTillsFonts)
{
  AppFonts::registerAppFonts();
  QString han;
  for (const SubsetKey& k : subsetKeys()) {
    const std::optional<QString> text = CodegenLoader::find(QStringLiteral("zh"), k.key);
    if (!text) continue;
    for (const QChar c : *text) {
      const bool wide = (c.unicode() >= 0x3000 && c.unicode() <= 0x9FFF) || (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
      if (wide && !han.contains(c)) han.append(c);
    }
  }
  ASSERT_GT(han.size(), 300) << "the Chinese texts were found";
  QTextLayout layout(han, QGuiApplication::font());
  layout.beginLayout();
  while (layout.createLine().isValid()) {
  }
  layout.endLayout();
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QList<quint32> glyphs = run.glyphIndexes();
    EXPECT_FALSE(glyphs.contains(0u)) << run.rawFont().familyName().toStdString() << " lacks some of: " << han.toStdString();
  }
}

}  // namespace
}  // namespace vel
