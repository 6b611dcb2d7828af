// What the options sheet shows of its state: the chip lists and group
// blocks as list models, the rule badges, the amounts at the currency's
// decimals, the confirm button's label and what pressing it does.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "features/menu/presentation/product_options_sheet_model.h"

namespace {

using PsmJson = nlohmann::ordered_json;

// Runs the sheet's model without any view. The language is a process-wide setting, so it is set
// before each test and put back after, or the Arabic switch in one test would leak into the next.
class OptionsSheetModel : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vel::I18n::instance().setCurrentLanguage("en");
    vel::setCurrencyLabelArabicDefault(false);
  }
  void TearDown() override { vel::I18n::instance().setCurrentLanguage("en"); }

  std::unique_ptr<vel::ProductOptionsSheetModel> make(const PsmJson& extra, bool editing = false, const char* code = "SAR")
  {
    PsmJson j = {{"id", "p9"}, {"name", "Latte"}, {"price", "10"}};
    // Keys in extra replace the defaults, so a test can turn the 10 latte into a 20 per kg product
    // by passing its own price.
    for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
    vel::ProductOptionsSetup setup;
    setup.product = vel::Products::fromJson(j);
    setup.title = QStringLiteral("Latte");
    // Even an empty initial marks the sheet as editing a line, which is what changes the confirm
    // label.
    if (editing) setup.initial = vel::ProductOptionsInitial{};
    auto m = std::make_unique<vel::ProductOptionsSheetModel>(std::move(setup), QString::fromLatin1(code));
    // Each list gets a tester that aborts the run when the model breaks Qt's rules for rows and
    // signals. They are stored in the fixture because a tester checks only while it lives. The
    // casts give the braced list one element type, without which it would not compile.
    for (QAbstractItemModel* list : {static_cast<QAbstractItemModel*>(m->sizes()), static_cast<QAbstractItemModel*>(m->colors()),
                                     static_cast<QAbstractItemModel*>(m->quickWeights()),
                                     static_cast<QAbstractItemModel*>(m->recentWeights()),
                                     static_cast<QAbstractItemModel*>(m->sellUnits()), static_cast<QAbstractItemModel*>(m->groups())})
      testers.push_back(std::make_unique<QAbstractItemModelTester>(list, QAbstractItemModelTester::FailureReportingMode::Fatal));
    return m;
  }
  // Looks the role number up by its name, as QML would. A misspelt name gives key 0, which is
  // Qt::DisplayRole, and not an error, so a surprising value may come from the name passed in.
  static QVariant role(QAbstractItemModel* model, int row, const char* name)
  {
    const auto names = model->roleNames();
    return model->data(model->index(row, 0), names.key(name));
  }

  std::vector<std::unique_ptr<QAbstractItemModelTester>> testers;
};

// The groups cover three kinds of rule: exactly one (milk), optional with a limit (extra) and a
// range with a minimum (pick). The extras also cover a positive, a negative and an absent price
// delta.
const PsmJson kPsmGroups = PsmJson::array(
    {{{"id", "milk"}, {"name_ar", "الحليب"}, {"name_en", "Milk"}, {"min", 1}, {"max", 1},
      {"options", PsmJson::array({{{"id", "full"}, {"name_en", "Full"}, {"price_delta", "0"}},
                                  {{"id", "oat"}, {"name_en", "Oat"}, {"price_delta", "2.5"}}})}},
     {{"id", "extra"}, {"name_en", "Extras"}, {"min", 0}, {"max", 2},
      {"options", PsmJson::array({{{"id", "shot"}, {"name_en", "Shot"}, {"price_delta", "3"}},
                                  {{"id", "cream"}, {"name_en", "Cream"}, {"price_delta", "-1"}},
                                  {{"id", "ice"}, {"name_en", "Ice"}}})}},
     {{"id", "pick"}, {"name_en", "Pick two"}, {"min", 2}, {"max", 3},
      {"options", PsmJson::array({{{"id", "a"}, {"name_en", "A"}}, {{"id", "b"}, {"name_en", "B"}}, {{"id", "c"}, {"name_en", "C"}}})}}});

TEST_F(OptionsSheetModel, GroupBlocksShowRulesNeedsCountersAndTheLimit)
{
  auto m = make({{"option_groups", kPsmGroups}});
  vel::AddOnGroupsModel* groups = m->groups();
  ASSERT_EQ(groups->rowCount(), 3);
  EXPECT_EQ(role(groups, 0, "badge").toString(), "Choose 1");
  EXPECT_EQ(role(groups, 0, "remaining").toString(), "1 more to choose");
  EXPECT_TRUE(role(groups, 0, "unmet").toBool());
  // The single-choice group has no counter, while the group with room for two starts at "0/2".
  EXPECT_EQ(role(groups, 0, "counter").toString(), "");
  EXPECT_EQ(role(groups, 1, "badge").toString(), "Up to 2");
  EXPECT_FALSE(role(groups, 1, "unmet").toBool());
  EXPECT_EQ(role(groups, 1, "counter").toString(), "0/2");
  EXPECT_EQ(role(groups, 2, "badge").toString(), "Choose 2–3");

  // Option labels carry a positive delta only.
  auto* extras = qobject_cast<vel::OptionsChipsModel*>(role(groups, 1, "options").value<QObject*>());
  ASSERT_TRUE(extras);
  EXPECT_EQ(role(extras, 0, "label").toString(), "Shot +3.00 SAR");
  EXPECT_EQ(role(extras, 1, "label").toString(), "Cream");
  EXPECT_EQ(role(extras, 2, "label").toString(), "Ice");

  m->toggleAddon("extra", "shot");
  m->toggleAddon("extra", "cream");
  EXPECT_TRUE(role(extras, 0, "selected").toBool());
  EXPECT_EQ(role(groups, 1, "counter").toString(), "2/2");
  // A third choice over the limit of 2 is refused, not swapped for an earlier one: the message
  // appears and ice stays unselected. The next accepted toggle, even in another group, clears the
  // message.
  m->toggleAddon("extra", "ice");
  EXPECT_EQ(role(groups, 1, "maxReached").toString(), "You can choose up to 2");
  EXPECT_FALSE(role(extras, 2, "selected").toBool());
  m->toggleAddon("milk", "oat");
  EXPECT_EQ(role(groups, 1, "maxReached").toString(), "");
  EXPECT_EQ(role(groups, 0, "remaining").toString(), "");
  EXPECT_FALSE(role(groups, 0, "unmet").toBool());
}

TEST_F(OptionsSheetModel, TheTotalBoxAndTheConfirmButtonFollowTheState)
{
  auto m = make({{"option_groups", kPsmGroups}}, false, "KWD");
  // The spies must exist before the first press, as a spy records only signals sent after it was
  // made.
  QSignalSpy scrolled(m.get(), &vel::ProductOptionsSheetModel::scrollToGroup);
  QSignalSpy totals(m.get(), &vel::ProductOptionsSheetModel::totalTextChanged);
  QSignalSpy finished(m.get(), &vel::ProductOptionsSheetModel::finished);
  EXPECT_EQ(m->totalText(), "10.000 KWD");  // the currency's own decimals
  EXPECT_EQ(m->breakdownText(), "");
  EXPECT_EQ(m->confirmLabel(), "Choose Milk");
  EXPECT_TRUE(m->confirmEnabled());  // it points at the unmet group

  // With milk and pick both unmet, the press finishes nothing and points at the first of them, row
  // 0, which flashes until the next choice.
  m->pressConfirm();
  EXPECT_EQ(finished.count(), 0);
  ASSERT_EQ(scrolled.count(), 1);
  EXPECT_EQ(scrolled.at(0).at(0).toInt(), 0);
  EXPECT_TRUE(role(m->groups(), 0, "flash").toBool());

  m->toggleAddon("milk", "oat");
  EXPECT_FALSE(role(m->groups(), 0, "flash").toBool());
  m->toggleAddon("pick", "a");
  m->toggleAddon("pick", "b");
  m->toggleAddon("extra", "cream");
  m->raiseQuantity();
  EXPECT_EQ(m->totalText(), "23.000 KWD");  // (10 + 2.5 - 1) x 2
  // The breakdown is for one unit and ignores the quantity: 2.5 - 1 = 1.5 of extras, while the
  // total above is doubled.
  EXPECT_EQ(m->breakdownText(), "10.000 KWD + 1.500 KWD extras");
  EXPECT_GE(totals.count(), 1);
  // A negative sum still shows its breakdown.
  m->toggleAddon("milk", "full");
  EXPECT_EQ(m->breakdownText(), "10.000 KWD + -1.000 KWD extras");
  EXPECT_EQ(m->confirmLabel(), "Add to cart");
  ASSERT_TRUE(m->canConfirm());

  m->setNote("  hot ");
  m->pressConfirm();
  ASSERT_EQ(finished.count(), 1);
  ASSERT_TRUE(m->result());
  EXPECT_EQ(m->result()->quantity, 2);
  EXPECT_EQ(m->result()->note, "hot");
  // The add-ons come in the order of the groups, not of the taps: full was tapped last and is
  // first, and cream precedes the two picks chosen before it.
  ASSERT_EQ(m->result()->addons.size(), 4u);
  EXPECT_EQ(m->result()->addons[0].id, "full");
  EXPECT_EQ(m->result()->addons[1].id, "cream");
  // Once finished nothing changes it, and a dismissal does not finish it again.
  m->raiseQuantity();
  m->dismiss();
  EXPECT_EQ(m->result()->quantity, 2);
  EXPECT_EQ(finished.count(), 1);
}

TEST_F(OptionsSheetModel, AnEditedLineSavesAndAWeightSheetDisablesOnlyOnASettlingScale)
{
  EXPECT_EQ(make({}, true)->confirmLabel(), "Save changes");

  // At 20 per kg the quarter kilo chip costs 0.25 x 20 = 5.00. The keys are read from the model,
  // so the test does not depend on how they are spelt.
  auto m = make({{"sell_by", "weight"}, {"price", "20"}, {"price_unit", "kg"}});
  EXPECT_TRUE(m->showWeight());
  ASSERT_EQ(m->quickWeights()->rowCount(), 6);
  EXPECT_EQ(role(m->quickWeights(), 0, "label").toString(), "¼ kg");
  EXPECT_EQ(role(m->quickWeights(), 0, "second").toString(), "5.00 SAR");
  m->pickWeight(role(m->quickWeights(), 3, "key").toString());
  EXPECT_EQ(m->weightText(), "1.000");
  EXPECT_TRUE(role(m->quickWeights(), 3, "selected").toBool());
  EXPECT_EQ(m->totalText(), "20.00 SAR");

  // A bare "250" is taken as grams, and the line shows the conversion so the cashier can see how
  // the entry was read.
  m->weightEdited("250");
  EXPECT_EQ(m->gramsLine(), "250 g = 0.250 kg");
  m->setByAmount(true);
  EXPECT_EQ(m->gramsLine(), "");  // not in amount mode
  m->setByAmount(false);
  m->nudgeWeight(3);  // +100g over the snapped 0.25
  EXPECT_EQ(m->weightText(), "0.350");

  // An unmet group leaves the button enabled to show what is missing, but an unstable reading
  // disables it, as there is nothing to point at. The same 0.7 reported as stable enables it
  // again.
  m->onScaleReading(0.7, false);
  EXPECT_EQ(m->scaleStatus(), "settling");
  EXPECT_FALSE(m->confirmEnabled());
  EXPECT_EQ(m->confirmLabel(), "Waiting for the scale…");
  m->onScaleReading(0.7, true);
  EXPECT_EQ(m->scaleStatus(), "stable");
  EXPECT_TRUE(m->confirmEnabled());
  EXPECT_EQ(m->confirmLabel(), "Add to cart");
}

TEST_F(OptionsSheetModel, ChipsForSizesColoursAndUnitsInTheInterfaceLanguage)
{
  // Only Red in S has a stock of 0. The other variants give no stock at all and count as
  // available.
  const PsmJson variants = PsmJson::array({{{"id", 1}, {"size", "S"}, {"color", "Red"}, {"stock", 0}},
                                           {{"id", 2}, {"size", "S"}, {"color", "Blue"}},
                                           {{"id", 3}, {"size", "L"}, {"color", "Red"}}});
  const PsmJson units = PsmJson::array({{{"id", "box"}, {"name_ar", "كرتونة"}, {"name_en", "Box"}, {"price", "54"}}});
  auto m = make({{"variants", variants}, {"sell_units", units}});
  EXPECT_TRUE(m->showSizes());
  ASSERT_EQ(m->colors()->rowCount(), 2);
  EXPECT_TRUE(role(m->colors(), 0, "disabled").toBool());  // Red in S is sold out
  EXPECT_TRUE(role(m->colors(), 1, "selected").toBool());
  // Choosing a sold-out colour is ignored, and Blue stays selected.
  m->chooseColor("Red");
  EXPECT_TRUE(role(m->colors(), 1, "selected").toBool());
  // L comes in Red only, so the colour list shrinks to one row and the selection moves from Blue
  // to Red by itself.
  m->chooseSize("L");
  ASSERT_EQ(m->colors()->rowCount(), 1);
  EXPECT_TRUE(role(m->colors(), 0, "selected").toBool());

  // One sell unit gives two rows, because the base unit is put in front. The box's 54 replaces the
  // price of 10 and is not added to it; an empty key goes back to the base unit.
  ASSERT_EQ(m->sellUnits()->rowCount(), 2);
  EXPECT_EQ(role(m->sellUnits(), 0, "label").toString(), "Base unit");
  EXPECT_TRUE(role(m->sellUnits(), 0, "selected").toBool());
  EXPECT_EQ(role(m->sellUnits(), 1, "second").toString(), "54.00 SAR");
  m->chooseSellUnit(role(m->sellUnits(), 1, "key").toString());
  EXPECT_TRUE(role(m->sellUnits(), 1, "selected").toBool());
  EXPECT_EQ(m->totalText(), "54.00 SAR");
  m->chooseSellUnit(QString());
  EXPECT_TRUE(role(m->sellUnits(), 0, "selected").toBool());

  QSignalSpy confirm(m.get(), &vel::ProductOptionsSheetModel::confirmLabelChanged);
  // The language changes under a living model: labels must follow without a rebuild, and the
  // signal is what tells a bound view to read them again.
  vel::I18n::instance().setCurrentLanguage("ar");
  EXPECT_EQ(role(m->sellUnits(), 1, "label").toString(), QString::fromUtf8("كرتونة"));
  EXPECT_EQ(m->confirmLabel(), QString::fromUtf8("أضف للسلة"));
  EXPECT_GE(confirm.count(), 1);
}

TEST_F(OptionsSheetModel, TheSheetDragsWithinItsExtents)
{
  auto m = make({});
  EXPECT_DOUBLE_EQ(m->openExtent(), 0.5);
  EXPECT_DOUBLE_EQ(m->clampExtent(0.1), 0.35);
  EXPECT_DOUBLE_EQ(m->clampExtent(0.99), 0.92);
  EXPECT_DOUBLE_EQ(m->clampExtent(0.6), 0.6);
  // dismissesAt has to be given the raw drag extent, since a clamped one never drops below 0.35.
  // Slightly under that minimum, at 0.34, the sheet stays open; at 0.2 it is dismissed.
  EXPECT_FALSE(m->dismissesAt(0.34));
  EXPECT_TRUE(m->dismissesAt(0.2));
}

}  // namespace
