// The cart panel's rules without a view: rows and their undo row, the line
// subtitles, the quick clear with its process-wide undo, the pay bar's single
// flight and texts, the totals card's figures and box, the compact views'
// labels, the order chips and the panel preferences.
#include <gtest/gtest.h>

#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QSignalSpy>

#include "core/currency/app_currency.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "features/cart/presentation/panel/cart_compact.h"
#include "features/cart/presentation/panel/cart_order_chips_model.h"
#include "features/checkout/domain/fast_checkout.h"
#include "features/cart/presentation/panel/cart_panel_model.h"
#include "features/home/presentation/cart_panel_prefs.h"
#include "cart_panel_fixture.h"

namespace {

using vel::CartClearUndo;
using vel::CartPanelModel;
using vel::Decimal;

// One panel is bound to the base fixture's live cart, till undo and preferences. Tests act on the
// cart or the panel and read the outcome from the panel's lists, so they cover the whole path from
// a cart state to the shown row without a view.
class CartPanelRulesTest : public cpanel::CartPanelFixture {
 protected:
  void SetUp() override
  {
    // The base setup stores the signed-in store and picks English, which the SAR amounts and
    // English labels expected in the tests rely on.
    CartPanelFixture::SetUp();
    panel.setCart(&cart);
    panel.setClearUndo(&clearUndo);
    panel.setPrefs(&prefs);
  }
  // Flattens the rows to names, with "undo" for the undo row, so a single list comparison checks
  // count, order and where the undo row stands.
  QStringList keys() const
  {
    QStringList out;
    for (const auto& r : panel.rowList().rows()) out << (r.isUndo ? QStringLiteral("undo") : r.name);
    return out;
  }
  QString summaryValue(const QString& key) const
  {
    for (const auto& r : panel.summaryList().rows())
      if (r.key == key) return r.value;
    return QStringLiteral("<none>");
  }
  // Being a member of the derived class, the panel is destroyed before the base's cart, undo and
  // preferences, to which it was given pointers.
  CartPanelModel panel;
};

TEST_F(CartPanelRulesTest, RemovingTheMiddleLineShowsTheUndoRowInItsPlaceUntilItExpires)
{
  for (const char* id : {"1", "2", "3"}) cart.selectOrder(cpanel::line(id));
  EXPECT_EQ(keys(), (QStringList{"Item 1", "Item 2", "Item 3"}));
  cart.removeOrder(1);
  EXPECT_EQ(keys(), (QStringList{"Item 1", "undo", "Item 3"}));
  // Row position and cart index part while the undo row shows: Item 3 is in row 2, but the cart
  // holds just two lines, so its index is 1. An action on a row must pass this index, not the row
  // number.
  EXPECT_EQ(panel.rowList().at(2).index, 1);  // the cart's own index of the line
  cart.undoRemove();
  EXPECT_EQ(keys(), (QStringList{"Item 1", "Item 2", "Item 3"}));

  cart.removeOrder(1);
  // The undo above ended the first removal, so this one runs its own full time. Reaching exactly
  // kUndoMs is enough to end it.
  clock.advance(vel::OrderDetailsCubit::kUndoMs);
  EXPECT_EQ(keys(), (QStringList{"Item 1", "Item 3"}));
}

TEST_F(CartPanelRulesTest, TheOnlyLineRemovedLeavesTheUndoRowAloneThenTheEmptyView)
{
  cart.selectOrder(cpanel::line("1"));
  cart.removeOrder(0);
  EXPECT_EQ(keys(), QStringList{"undo"});
  // The undo row alone keeps the empty view away although the cart has no lines, so
  // showEmptyState() and hasLines() are both false here and neither can stand in for the negation
  // of the other.
  EXPECT_FALSE(panel.showEmptyState());
  EXPECT_FALSE(panel.hasLines());
  clock.advance(vel::OrderDetailsCubit::kUndoMs);
  EXPECT_TRUE(keys().isEmpty());
  EXPECT_TRUE(panel.showEmptyState());
}

TEST_F(CartPanelRulesTest, AQuantityChangeRepaintsOnlyItsOwnRow)
{
  for (const char* id : {"1", "2", "3"}) cart.selectOrder(cpanel::line(id));
  auto* model = panel.rows();
  // The tester follows the model's signals through the changes below and aborts the run if they
  // contradict its rows. The spies are made after the three lines went in, so those inserts are
  // not counted.
  QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QSignalSpy changed(model, &QAbstractItemModel::dataChanged);
  QSignalSpy inserted(model, &QAbstractItemModel::rowsInserted);
  QSignalSpy removed(model, &QAbstractItemModel::rowsRemoved);
  QSignalSpy reset(model, &QAbstractItemModel::modelReset);
  cart.plusCount(1);
  ASSERT_GE(changed.size(), 1);
  // Arguments 0 and 1 of dataChanged are the first and last changed cell. Both must be in row 1; a
  // signal spanning the whole list would fail here. How many signals arrive is left open.
  for (const auto& call : changed) {
    EXPECT_EQ(call.at(0).toModelIndex().row(), 1);
    EXPECT_EQ(call.at(1).toModelIndex().row(), 1);
  }
  EXPECT_EQ(inserted.size() + removed.size() + reset.size(), 0);
  EXPECT_EQ(panel.rowList().at(1).quantity, 2);
  EXPECT_EQ(panel.rowList().at(1).totalText, vel::formatAmountByCode(20, "SAR"));

  // A line removed above the others moves them; nothing else is rebuilt.
  changed.clear();
  // The insert and remove spies are still at zero here, so the counts below belong to this removal
  // alone: one line leaves and one undo row comes, with no model reset.
  cart.removeOrder(0);
  EXPECT_EQ(reset.size(), 0);
  EXPECT_EQ(inserted.size(), 1);  // the undo row
  EXPECT_EQ(removed.size(), 1);
}

TEST_F(CartPanelRulesTest, LinesOfOneKeyGetTheKeyAndTheKeyWithTheirIndex)
{
  cart.cart().products = {cpanel::line("1"), cpanel::line("1")};
  cart.plusCount(0);  // any state rebuilds the rows
  ASSERT_EQ(panel.rowList().rows().size(), 2u);
  const QString key = cart.cart().products[0].lineKey();
  EXPECT_EQ(panel.rowList().at(0).rowKey, key);
  // Two rows with the same key could not be told apart, so the later one adds its index: the line
  // at index 1 gets "#1". Quantity is no part of the key, as the first line already counts two
  // units and the second one.
  EXPECT_EQ(panel.rowList().at(1).rowKey, key + "#1");
}

TEST(CartPanelSubtitles, WeightAndVariantTexts)
{
  // The unit in the screen's language: one language per line.
  struct Case {
    std::optional<const char*> weight, unit;
    bool arabic;
    std::optional<QString> expected;
  };
  // Weights print with three decimals, so 0.5 reads 0.500. A missing unit counts as kilograms, " G
  // " is trimmed and matched without regard to case, and a line without a weight has no subtitle
  // at all.
  const Case weights[] = {
      {"0.5", std::nullopt, true, QStringLiteral("0.500 كجم")},
      {"0.5", std::nullopt, false, QStringLiteral("0.500 kg")},
      {"250", "g", true, QStringLiteral("250.000 جم")},
      {"250", " G ", false, QStringLiteral("250.000 g")},
      {"1.25", "lb", true, QStringLiteral("1.250 رطل")},
      {"2", "kg", true, QStringLiteral("2.000 كجم")},
      // A unit with no Arabic name keeps its own: ounces are no kilograms.
      {"3", "oz", true, QStringLiteral("3.000 oz")},
      {std::nullopt, std::nullopt, true, std::nullopt},
  };
  // The app stays in English for all cases, yet the Arabic ones expect Arabic units: the flag
  // passed in decides, not the app's current language.
  vel::I18n::instance().setCurrentLanguage("en");
  for (const Case& c : weights) {
    auto l = cpanel::line("1");
    if (c.weight) l.weight = Decimal::parse(*c.weight);
    if (c.unit) l.weightUnit = QString::fromLatin1(*c.unit);
    EXPECT_EQ(vel::weightCartSubtitle(l, c.arabic), c.expected) << (c.weight ? *c.weight : "none") << c.arabic;
  }

  auto v = cpanel::line("1");
  // An empty SKU adds neither a part nor a leading separator. The parts come in a fixed order,
  // SKU, size, colour, sell unit, whatever order they are set in, and a line with none of them
  // gives no subtitle.
  v.variantSku = QString();
  v.variantSize = QStringLiteral("L");
  v.variantColor = QStringLiteral("Red");
  EXPECT_EQ(vel::variantCartSubtitle(v), QStringLiteral("L · Red"));
  v.sellUnitName = QStringLiteral("Box");
  v.variantSku = QStringLiteral("SK-1");
  EXPECT_EQ(vel::variantCartSubtitle(v), QStringLiteral("SK-1 · L · Red · Box"));
  EXPECT_EQ(vel::variantCartSubtitle(cpanel::line("2")), std::nullopt);
}

TEST_F(CartPanelRulesTest, APriceOverriddenLineShowsTheOldCatalogPrice)
{
  auto l = cpanel::line("1", "8");
  // The line is sold at 8 while the catalog says 10. The total follows the price charged, and the
  // catalog price is a text of its own beside it.
  l.priceOverride = Decimal::parse("8");
  l.catalogUnitPrice = QStringLiteral("10");
  cart.selectOrder(l);
  ASSERT_EQ(panel.rowList().rows().size(), 1u);
  EXPECT_EQ(panel.rowList().at(0).totalText, vel::formatAmountByCode(8, "SAR"));
  EXPECT_EQ(panel.rowList().at(0).catalogPriceText, vel::formatAmountByCode(10, "SAR"));
}

// A panel given no undo still clears at once; it only has nothing to offer.
TEST_F(CartPanelRulesTest, WithoutTheTillsUndoAQuickClearClearsAndOffersNothing)
{
  // This panel shares the cart with the fixture's panel but gets no setClearUndo(). The till's
  // undo must therefore stay empty, although another panel on the same cart holds it.
  CartPanelModel bare;
  bare.setCart(&cart);
  cart.selectOrder(cpanel::line("1"));
  EXPECT_FALSE(bare.clearCart());
  EXPECT_EQ(cart.lineCount(), 0);
  EXPECT_FALSE(bare.showClearUndo());
  EXPECT_FALSE(clearUndo.hasPending());
  // Undoing without an undo object is allowed and changes nothing.
  bare.undoClear();
  EXPECT_EQ(cart.lineCount(), 0);
}

TEST_F(CartPanelRulesTest, AQuickClearOffersAnUndoThatBringsBackLinesCustomerAndCoupon)
{
  cart.selectOrder(cpanel::line("1"));
  cart.selectOrder(cpanel::line("2", "5", 2));
  cart.attachCustomer(cpanel::customer("7", "Mona"));
  cart.applyCoupon(QStringLiteral("SAVE"), 3);
  // clearCart() returns true when the cashier must confirm first, with the cart still untouched.
  // False means no question is needed: either the cart was cleared or it was already empty.
  EXPECT_FALSE(panel.clearCart());  // cleared at once, no question
  EXPECT_EQ(cart.lineCount(), 0);
  EXPECT_TRUE(panel.showClearUndo());

  panel.undoClear();
  // A successful undo uses up its record, so the same cart cannot be brought back twice.
  EXPECT_FALSE(clearUndo.hasPending());
  ASSERT_EQ(cart.lineCount(), 2);
  EXPECT_EQ(cart.cart().products[1].quantity, 2);
  ASSERT_TRUE(cart.attachedCustomer());
  EXPECT_EQ(cart.attachedCustomer()->id, QStringLiteral("7"));
  EXPECT_EQ(cart.couponValue(), 3);
}

TEST_F(CartPanelRulesTest, TheUndoEndsAfterFiveSecondsAndANewerClearReplacesIt)
{
  cart.selectOrder(cpanel::line("1"));
  panel.clearCart();
  clock.advance(CartClearUndo::kUndoMs - 1);
  EXPECT_TRUE(panel.showClearUndo());
  // Adding a product hides the strip; emptying again within the time shows it.
  cart.selectOrder(cpanel::line("2"));
  // The strip needs two things, a pending record and an empty cart. The record is still running
  // here; the new line alone hides it.
  EXPECT_FALSE(panel.showClearUndo());
  panel.clearCart();  // a second quick clear: a new record and a new 5 s
  // With 5 s per undo this moment is 9,998 ms after the first clear. The strip can still show only
  // because the second clear started its own time.
  clock.advance(CartClearUndo::kUndoMs - 1);
  EXPECT_TRUE(panel.showClearUndo());
  panel.undoClear();
  ASSERT_EQ(cart.lineCount(), 1);
  // Only the latest record is kept, so product 2 comes back and product 1 does not.
  EXPECT_EQ(cart.cart().products[0].productId, QStringLiteral("2"));

  panel.clearCart();
  clock.advance(CartClearUndo::kUndoMs);
  EXPECT_FALSE(panel.showClearUndo());
  panel.undoClear();
  EXPECT_EQ(cart.lineCount(), 0);
}

TEST_F(CartPanelRulesTest, AnUndoIntoACartWithLinesRestoresNothingAndStillEnds)
{
  cart.selectOrder(cpanel::line("1"));
  panel.clearCart();
  cart.selectOrder(cpanel::line("9"));
  // The undo refuses a cart that has lines, as the old sale would otherwise mix with the new one.
  // The record is dropped all the same, so emptying the cart later does not offer it again.
  EXPECT_FALSE(clearUndo.undo(&cart));
  EXPECT_FALSE(clearUndo.hasPending());
  ASSERT_EQ(cart.lineCount(), 1);
  EXPECT_EQ(cart.cart().products[0].productId, QStringLiteral("9"));
}

TEST_F(CartPanelRulesTest, ACartTiedToTheServerOrATableAsksFirstAndGivesNoUndo)
{
  struct Case {
    const char* what;
    std::function<void()> arrange;
  };
  // Each case ties the cart to something outside it in one way only, so each condition must be
  // enough by itself to bring the question.
  const Case cases[] = {
      {"server order", [&] { cart.cart().serverOrderId = QStringLiteral("55"); }},
      {"table id", [&] { cart.cart().tableId = QStringLiteral("T1"); }},
      {"server line", [&] { cart.cart().products[0].isServerLine = true; }},
      {"table order", [&] { panel.setTableOrder(true); }},
  };
  for (const Case& c : cases) {
    cart.deleteAllOrder();
    // The table order flag lives in the panel and the server and table ids in the cart model, so
    // both are reset before each case. The line goes in before arrange(), because the server line
    // case writes to products[0].
    panel.setTableOrder(false);
    cart.cart() = vel::SelectedOrderModel();
    cart.selectOrder(cpanel::line("1"));
    c.arrange();
    EXPECT_TRUE(panel.clearCart()) << c.what;
    EXPECT_EQ(cart.lineCount(), 1) << c.what;
    EXPECT_FALSE(clearUndo.hasPending()) << c.what;
    // The confirmed clear empties the cart but leaves no undo, unlike a quick clear.
    panel.confirmClearCart();
    EXPECT_EQ(cart.lineCount(), 0) << c.what;
    EXPECT_FALSE(panel.showClearUndo()) << c.what;
  }
  // An empty cart: nothing at all.
  EXPECT_FALSE(panel.clearCart());
  EXPECT_FALSE(clearUndo.hasPending());
}

TEST_F(CartPanelRulesTest, ThePayBarStartsOnePaymentAtATime)
{
  cart.selectOrder(cpanel::line("1"));
  QSignalSpy asked(&panel, &CartPanelModel::payRequested);
  panel.pay();
  // The second tap comes while the first payment is still starting and is swallowed. Only
  // payFinished(), or the pay screen opening, lets the next tap through.
  panel.pay();
  EXPECT_EQ(asked.size(), 1);
  EXPECT_TRUE(panel.paying());
  panel.payFinished();
  panel.pay();
  EXPECT_EQ(asked.size(), 2);
  // Reaching the pay screen ends the start too.
  panel.setPaymentScreenOpen(true);
  EXPECT_FALSE(panel.paying());
}

TEST_F(CartPanelRulesTest, ThePayBarNamesTheLinesNotTheUnits)
{
  for (const char* id : {"1", "2", "3"}) cart.selectOrder(cpanel::line(id, "10", 4));
  // Three lines of four units are 12 units, but the label counts 3. The amount still covers all
  // units: 3 × 4 × 10 = 120, plus 15 % VAT makes 138.
  EXPECT_EQ(panel.payLinesText(), QStringLiteral("  ·  3 items"));
  EXPECT_EQ(panel.payLabel(), QStringLiteral("Pay"));
  EXPECT_EQ(panel.payAmountText(),
            vel::formatAmountByCode(cart.invoice().getTotalPriceWithVetAndDiscount().toDouble(), "SAR"));
  vel::I18n::instance().setCurrentLanguage("ar");
  cart.removeOrder(2);
  EXPECT_EQ(panel.payLinesText(), QStringLiteral("  ·  صنفين"));
  // The language is shared by the whole process, so it is put back for the tests that run after
  // this one.
  vel::I18n::instance().setCurrentLanguage("en");
}

TEST(CartPanelLabels, LinesLabelsInBothLanguages)
{
  struct Case {
    int count;
    const char* ar;
    const char* en;
  };
  // Arabic has a wording of its own for one and for two, without a digit. Every other count here,
  // 0 and 11 included, takes the number with the same plural. English uses the singular for 1
  // alone.
  const Case cases[] = {{1, "صنف واحد", "1 item"}, {2, "صنفين", "2 items"}, {3, "3 أصناف", "3 items"},
                        {11, "11 أصناف", "11 items"}, {0, "0 أصناف", "0 items"}};
  for (const Case& c : cases) {
    EXPECT_EQ(vel::cartLinesLabel(c.count, true), QString::fromUtf8(c.ar)) << c.count;
    EXPECT_EQ(vel::cartLinesLabel(c.count, false), QString::fromUtf8(c.en)) << c.count;
    EXPECT_EQ(CartPanelModel::linesLabel(c.count, false), QString::fromUtf8(c.en)) << c.count;
  }
}

TEST(CartPanelLabels, TheTotalsBoxHeight)
{
  struct Case {
    bool expanded;
    double scale;
    int lines;
    double available;
    double expected;
  };
  // Folded, the height is 56 × scale + 24 and ignores the line count: 80 at scale 1. Expanded, 400
  // and 200 available give half, while 800 stops at the cap of 230, as does an available height of
  // -1. In the case of 150 with two lines the result, 56, is below half, so half is not the only
  // limit.
  const Case cases[] = {
      {false, 1, 5, 400, 80},   {true, 1, 5, 400, 200}, {true, 1, 5, 800, 230},
      {true, 1, 2, 150, 56},    {true, 1, 1, 200, 100}, {true, 1, 3, -1, 230},
      {false, 1.3, 1, 400, 56 * 1.3 + 24},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(CartPanelModel::totalsMaxHeight(c.expanded, c.scale, c.lines, c.available), c.expected)
        << c.expanded << " " << c.lines << " " << c.available;
}

TEST_F(CartPanelRulesTest, TheTotalsFoldStartsFoldedForEveryNewCart)
{
  cart.selectOrder(cpanel::line("1"));
  EXPECT_FALSE(panel.totalsExpanded());
  panel.toggleTotals();
  EXPECT_TRUE(panel.totalsExpanded());
  cart.deleteAllOrder();
  cart.selectOrder(cpanel::line("2"));
  // The fold belongs to the panel and not to the cart, so it has to be closed when the cart is
  // emptied; otherwise the next sale would open with the last one's choice.
  EXPECT_FALSE(panel.totalsExpanded());
}

TEST_F(CartPanelRulesTest, TheTotalsCardListsDiscountsTaxAndTheDeliveryFee)
{
  cart.selectOrder(cpanel::line("1", "100"));
  // No discounts: the folded bar names no sum.
  EXPECT_TRUE(panel.discountText().isEmpty());
  EXPECT_EQ(summaryValue("vat"), QStringLiteral("15.00 %"));
  EXPECT_EQ(summaryValue("subtotal"), vel::formatAmountByCode(100, "SAR"));
  EXPECT_EQ(summaryValue("taxAmount"), "+ " + vel::formatAmountByCode(cart.invoice().calcTotalVat().toDouble(), "SAR"));
  EXPECT_EQ(summaryValue("coupon"), "<none>");
  EXPECT_EQ(summaryValue("delivery"), "<none>");

  // A coupon and a 10 % manual discount approved by a manager.
  cart.cart().manualDiscountMode = QStringLiteral("percent");
  cart.cart().manualDiscountValue = Decimal::parse("10");
  cart.cart().discountApproverName = QStringLiteral("Sara");
  // The fields are written by hand, so the line's amount must agree with the mode and value: 10 %
  // of 100 is 10. Writing them notifies nobody; applyCoupon() follows and brings the panel up to
  // date.
  cart.cart().products[0].manualDiscount = *Decimal::parse("10");
  cart.applyCoupon(QStringLiteral("SAVE"), 5);
  // The folded bar shows one sum for all discounts, here 5 coupon + 10 manual = 15.
  EXPECT_EQ(panel.discountText(), vel::formatAmountByCode(15, "SAR"));
  EXPECT_EQ(summaryValue("coupon"), "- " + vel::formatAmountByCode(5, "SAR"));
  EXPECT_EQ(summaryValue("manual"), "- " + vel::formatAmountByCode(10, "SAR"));
  const auto manual = std::find_if(panel.summaryList().rows().begin(), panel.summaryList().rows().end(),
                                   [](const auto& r) { return r.key == u"manual"; });
  ASSERT_NE(manual, panel.summaryList().rows().end());
  EXPECT_EQ(manual->label, QStringLiteral("Manual discount · 10% · approved by Sara"));
  EXPECT_TRUE(manual->green);

  // A take-away cart never shows a fee; a delivery cart does.
  cart.cart().deliveryFee = QStringLiteral("7.5");
  // The fee was written straight into the cart, so this state change is what makes the panel read
  // it. The added unit does not matter to the fee.
  cart.plusCount(0);
  EXPECT_EQ(summaryValue("delivery"), "<none>");
  cart.cart().orderType = QStringLiteral("delivery");
  cart.plusCount(0);
  EXPECT_EQ(summaryValue("delivery"), "+ " + vel::formatAmountByCode(7.5, "SAR"));
}

TEST(CartPanelChips, TableNamesThatTakeThePrefix)
{
  struct Case {
    const char* name;
    bool prefix;
  };
  // Surrounding spaces are ignored. Plain digits take the prefix, and so does a letter with one or
  // three digits; a letter with four digits, a word or an empty name does not.
  const Case cases[] = {{"12", true}, {" A1 ", true}, {"A123", true}, {"A1234", false}, {"Terrace", false}, {"", false},
                        {"طاولة", false}};
  for (const Case& c : cases)
    EXPECT_EQ(vel::fast_checkout::tableNameNeedsPrefix(QString::fromUtf8(c.name)), c.prefix) << c.name;
}

TEST_F(CartPanelRulesTest, TheChipsFollowTheCustomerTheTableAndTheMode)
{
  vel::CartOrderChipsModel chips;
  chips.setPrefs(&prefs);
  chips.setCart(&cart);
  EXPECT_TRUE(chips.showCustomerChip());
  EXPECT_FALSE(chips.showTableChip());  // no tables on the floor yet
  chips.setStoreHasTables(true);
  EXPECT_TRUE(chips.showTableChip());
  EXPECT_EQ(chips.tableValue(), QStringLiteral("Table"));
  // The chip may be shown without being active: until a table is chosen it carries only the
  // general word.
  EXPECT_FALSE(chips.tableActive());

  vel::CartTable t;
  t.id = QStringLiteral("5");
  t.name = QStringLiteral("12");
  cart.setTableDetails(t);
  EXPECT_TRUE(chips.tableActive());
  // The bare number "12" gets the word Table in front. "Table 1" below already has it and is shown
  // as it is.
  EXPECT_EQ(chips.tableValue(), QStringLiteral("Table 12"));
  // A table with a name in each language shows the screen's one.
  t.name = t.nameEn = QStringLiteral("Table 1");
  t.nameAr = QStringLiteral("طاولة 1");
  cart.setTableDetails(t);
  vel::I18n::instance().setCurrentLanguage("ar");
  // No cart change comes between the language switch and this read, so the chip must pick the name
  // by the current language each time.
  EXPECT_EQ(chips.tableValue(), QStringLiteral("طاولة 1"));
  vel::I18n::instance().setCurrentLanguage("en");
  EXPECT_EQ(chips.tableValue(), QStringLiteral("Table 1"));
  chips.setStoreHasTables(false);
  EXPECT_TRUE(chips.showTableChip());  // the cart has one
  // A table order hides the chip even though the cart has a table, so this flag outranks the rule
  // just checked. It is cleared again before the mode is set, so that the mode alone explains the
  // next hiding.
  chips.setTableOrder(true);
  EXPECT_FALSE(chips.showTableChip());
  chips.setTableOrder(false);
  chips.setOrderMode(2);
  EXPECT_FALSE(chips.showTableChip());

  cart.attachCustomer(cpanel::customer("7", "Mona"));
  EXPECT_FALSE(chips.showCustomerChip());
}

TEST(CartPanelPrefsRules, StatesAreKeptAndEachToggleGoesBackToExpanded)
{
  vtest::MemoryPrefs preferences;
  vel::CartPanelPrefs prefs{std::make_shared<vel::CacheHelperCartPanelStore>(preferences)};
  // A known start, expanded at snap 0, is set before the spy exists, so the next expand() is truly
  // a repeat and must emit nothing.
  prefs.expand(0);
  QSignalSpy changed(&prefs, &vel::CartPanelPrefs::layoutChanged);
  prefs.expand();  // unchanged: nothing happens
  EXPECT_EQ(changed.size(), 0);
  prefs.toggleCollapse();
  EXPECT_TRUE(prefs.collapsed());
  prefs.toggleCollapse();
  EXPECT_EQ(prefs.state(), vel::CartPanelState::expanded);
  prefs.hide();
  EXPECT_TRUE(prefs.hidden());
  EXPECT_EQ(preferences.getDataString(vel::CartPanelPrefs::kPanelKey), QStringLiteral("hidden"));
  // From hidden, toggleCollapse() goes to expanded and not to collapsed, so one tap always gives
  // the full panel back.
  prefs.toggleCollapse();  // a hidden panel expands
  EXPECT_EQ(prefs.state(), vel::CartPanelState::expanded);
  prefs.toggleHidden();
  prefs.toggleHidden();
  EXPECT_EQ(prefs.state(), vel::CartPanelState::expanded);
  // A snap beyond the range is clamped to the last one, 7 to 2, and the clamped value is what gets
  // stored, so a later start never reads the 7.
  prefs.expand(7);
  EXPECT_EQ(prefs.snap(), 2);
  EXPECT_EQ(preferences.getDataInt(vel::CartPanelPrefs::kSnapKey), 2);
  prefs.expand(0);
}

}  // namespace
