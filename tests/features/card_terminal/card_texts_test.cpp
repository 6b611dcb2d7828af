// The card screens speak Arabic or English (a card slip and the terminal's
// own screen read so): every text of their tables (the settings panel, the
// attention panel, the charge sheet and the reconciliation sheet) is worded
// in both, with the same placeholders.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include <algorithm>

#include "core/i18n/text_tables.h"

namespace vel {
namespace {

QStringList cardTextHoles(const QString& text)
{
  static const QRegularExpression hole(QString::fromLatin1(R"(\{[A-Za-z0-9_]*\})"));
  QStringList found;
  for (auto m = hole.globalMatch(text); m.hasNext();) found.append(m.next().captured(0));
  std::sort(found.begin(), found.end());
  return found;
}

TEST(CardTexts, EveryCardScreenTextHasItsArabicWithTheSamePlaceholders)
{
  const std::optional<CodegenLoader::KeyMap> english = CodegenLoader::load(QStringLiteral("en"));
  const std::optional<CodegenLoader::KeyMap> arabic = CodegenLoader::load(QStringLiteral("ar"));
  ASSERT_TRUE(english && arabic);
  const QStringList groups = {QStringLiteral("cardTerminal."), QStringLiteral("cardAttention."),
                              QStringLiteral("cardSheet."), QStringLiteral("cardRecon.")};
  QHash<QString, int> seen;
  for (auto it = english->cbegin(); it != english->cend(); ++it) {
    const auto group = std::find_if(groups.cbegin(), groups.cend(), [&](const QString& g) { return it.key().startsWith(g); });
    if (group == groups.cend()) continue;
    ++seen[*group];
    const auto ar = arabic->constFind(it.key());
    if (ar == arabic->cend()) {
      ADD_FAILURE() << "no Arabic for \"" << it.key().toStdString() << "\"";
      continue;
    }
    EXPECT_FALSE(ar->trimmed().isEmpty()) << it.key().toStdString();
    EXPECT_EQ(cardTextHoles(*ar), cardTextHoles(it.value())) << it.key().toStdString();
  }
  for (const QString& g : groups) EXPECT_GT(seen.value(g), 5) << g.toStdString() << " was found";
  for (auto it = arabic->cbegin(); it != arabic->cend(); ++it) {
    for (const QString& g : groups) {
      if (it.key().startsWith(g)) {
        EXPECT_TRUE(english->contains(it.key())) << "no English for " << it.key().toStdString();
      }
    }
  }
}

}  // namespace
}  // namespace vel
