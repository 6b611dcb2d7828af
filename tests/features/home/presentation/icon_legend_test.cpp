// The icon guide's content: its groups and rows in order as list models,
// the one- or two-column flow, and the texts in both languages.
#include <gtest/gtest.h>

#include <QtTest/QAbstractItemModelTester>

#include "core/i18n/app_i18n.h"
#include "core/state/list_model.h"
#include "features/home/presentation/icon_legend.h"

namespace {

// Pins the breakpoint from both sides: below 720 a group takes the whole area, from 720 on two
// groups share it less 24 between them, so 720 gives (720 - 24) / 2 = 348 and 1000 gives 488.
TEST(IconLegend, GroupsStandTwoByTwoFrom720)
{
  const std::pair<double, double> cases[] = {{700, 700}, {719, 719}, {720, 348}, {760, 368}, {1000, 488}};
  for (const auto& [area, width] : cases) EXPECT_DOUBLE_EQ(vel::iconLegendGroupWidth(area), width) << area;
}

TEST(IconLegend, TheGroupsAndTheirRowsInOrder)
{
  vel::IconLegendModel legend;
  auto* groups = qobject_cast<QAbstractItemModel*>(legend.groups());
  ASSERT_TRUE(groups);
  // In Fatal mode a breach of the item model contract ends the process instead of failing one
  // expectation.
  QAbstractItemModelTester groupsTester(groups, QAbstractItemModelTester::FailureReportingMode::Fatal);
  const auto& list = legend.groupList().rows();
  // A mismatch has to stop the test here, since the loop below indexes the six entries of expected
  // by the list's size.
  ASSERT_EQ(list.size(), 6u);
  const std::pair<const char*, int> expected[] = {{"legend.group.orderType", 3}, {"legend.group.kitchen", 3},
                                                  {"legend.group.cart", 4},      {"legend.group.sync", 6},
                                                  {"legend.group.tools", 4},     {"legend.group.keys", 7}};
  for (std::size_t i = 0; i < list.size(); ++i) {
    EXPECT_EQ(list[i].titleKey, QString::fromLatin1(expected[i].first));
    auto* rows = qobject_cast<QAbstractItemModel*>(list[i].rows);
    ASSERT_TRUE(rows);
    QAbstractItemModelTester rowsTester(rows, QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(rows->rowCount(), expected[i].second) << expected[i].first;
  }
  // The cap texts are read from the typed rows, which the base model pointer doesn't offer. The
  // cast is unchecked and rests on entry 5 being the keys group, whose title and row count the
  // loop has just compared.
  auto* keys = static_cast<vel::ListModel<vel::IconLegendItem>*>(list[5].rows);
  QStringList caps;
  for (const auto& row : keys->rows()) caps << row.sample;
  EXPECT_EQ(caps, (QStringList{"F2", "F6", "Shift+F6", "F7", "Shift+F7", "F8", "Ctrl+Z"}));
}

// The language belongs to the shared I18n instance, so it is set before each group of lookups, and
// the test ends on English.
TEST(IconLegend, TheControlledTagAndTheTitlesFollowTheLanguage)
{
  vel::I18n::instance().setCurrentLanguage("ar");
  EXPECT_EQ(vel::translate(QStringLiteral("legend.tagControlled")), QStringLiteral("جدول"));
  EXPECT_EQ(vel::translate(QStringLiteral("legend.title")), QStringLiteral("معاني الأيقونات"));
  vel::I18n::instance().setCurrentLanguage("en");
  EXPECT_EQ(vel::translate(QStringLiteral("legend.tagControlled")), QStringLiteral("CTRL"));
  EXPECT_EQ(vel::translate(QStringLiteral("legend.group.kitchen")), QStringLiteral("Kitchen & pharmacy"));
}

}  // namespace
