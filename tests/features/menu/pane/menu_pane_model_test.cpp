// The sale menu pane's logic on a till of its own: the shortcut keys, the
// quantity typed before a scan, the typed letter that opens the search, the
// debounced search, the reload on coming back, and the add path of a tap.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <QtTest/QSignalSpy>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/session/pos_display_defaults.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "core/catalog/product_model.h"
#include "features/menu/domain/menu_view_prefs.h"
#include "features/menu/presentation/menu_pane_model.h"
#include "qml_view_host.h"
#include "test_support.h"
#include <QtQuick/QQuickView>
#include <QtTest/QTest>

namespace {

using PaneJ = nlohmann::ordered_json;

// Both answers are fixed: the second holds a known false, not an empty optional, so a test never
// meets the case where the tier is unknown.
struct PaneFacts final : vel::MenuCatalogFacts {
  bool largeActive() const override { return false; }
  std::optional<bool> largeTier() const override { return false; }
};

// Each sheet answers through `done` before its open call returns, so nothing has to wait for a
// user. The counters show how often a sheet was asked for, whatever it answered.
struct PaneSheets final : vel::ProductSheets {
  int options = 0, weights = 0;
  // Left empty, this is what a dismissed sheet answers, and no line is added. A test that wants a
  // confirmed choice has to fill it before the tap.
  std::optional<vel::ProductOptionsResult> optionsAnswer;
  void openOptions(QQuickItem*, vel::ProductRef, const QString&, std::optional<double>, Done done) override
  {
    ++options;
    done(optionsAnswer);
  }
  void openWeightEntry(QQuickItem*, vel::ProductRef, const QString&, std::optional<double>,
                       std::function<void(std::optional<vel::Decimal>)> done) override
  {
    ++weights;
    // Every weighing comes out at 0.5, so a product priced 20 by weight becomes a line priced
    // 10.0.
    done(vel::Decimal::parse("0.5"));
  }
  void openProductActions(QQuickItem*, vel::ProductRef, bool, std::function<void(bool)> done) override { done(true); }
};

// A till held in plain members: the pane calls it through the ports, and the tests set its state
// directly and read back what the pane asked for. Payment, collapse and hide are only counted, and
// a reload is noted without changing the list.
class PaneTill final : public vel::SalePanePorts {
 public:
  // Its view preferences keep their settings in `store`, the test's.
  explicit PaneTill(vel::CacheHelper& store)
      : displayDefaults{store}, prefs{store, std::make_shared<PaneFacts>(), displayDefaults}
  {
  }
  // What the pane is shown. It has to be filled before the till is handed to the pane, as `attach`
  // does.
  vel::MenuList list;
  std::vector<vel::SelectOrderProductModel> lines;
  QStringList reloads;
  int payments = 0, collapses = 0, hides = 0;
  vel::Decimal runningTotal;
  // Has to stay declared before `prefs`, which is built from it: members are made in declaration
  // order, whatever the order in the constructor's list.
  vel::PosDisplayDefaults displayDefaults;
  vel::MenuViewPrefs prefs;
  PaneSheets sheetsDouble;

  vel::MenuCatalogState catalogState() const override { return vel::MenuCatalogState::success; }
  bool hasProductPage() const override { return true; }
  bool pageHasProducts() const override { return !list.isEmpty(); }
  vel::ShownProducts shownProducts() const override { return {list, nullptr}; }
  // Notes the query, with "!" added for a refresh: "tea" is a plain reload for tea, "tea!" would
  // be a refreshing one. Comparing the whole list therefore checks the number of reloads, their
  // text and their kind together.
  void reloadProducts(const QString& query, bool refresh) override { reloads << query + (refresh ? "!" : ""); }
  std::vector<vel::SelectOrderProductModel> cartLines() const override { return lines; }
  // A line whose key is already in the cart adds its quantity to that one, so two taps on the same
  // plain product leave one line of quantity 2. Either way `cartChanged` goes out after the lines
  // are up to date, so a listener reads the new cart.
  void addCartLine(const vel::SelectOrderProductModel& line) override
  {
    // Taken by reference, so that the sum lands in the cart's line and not in a copy.
    for (auto& l : lines)
      if (l.lineKey() == line.lineKey()) {
        l.quantity += line.quantity;
        emit cartChanged();
        return;
      }
    lines.push_back(line);
    emit cartChanged();
  }
  // The index must be that of a line in the cart; the lines after it move down by one.
  void removeCartLine(int index) override { lines.erase(lines.begin() + index); }
  void setRunningCartTotal(const vel::Decimal& total) override { runningTotal = total; }
  void startPayment() override { ++payments; }
  void toggleCartCollapse() override { ++collapses; }
  void toggleCartHidden() override { ++hides; }
  // The till keeps ownership of the preferences and the sheets, so these pointers hold only as
  // long as the till does.
  vel::MenuViewPrefs* viewPrefs() override { return &prefs; }
  vel::ProductSheets* sheets() override { return &sheetsDouble; }
  // One entry for each call, so the size counts the calls and an entry holds the addresses of that
  // call in order.
  QList<QStringList> prefetched;
  void prefetchImages(const QStringList& urls) override { prefetched << urls; }
};

// Makes a product priced 10 from JSON, the way a sent row is read. Fields in `extra` are added or
// replace the defaults.
vel::ProductRef paneProduct(const char* id, const PaneJ& extra = PaneJ::object())
{
  PaneJ j = {{"id", id}, {"name", std::string("Item ") + id}, {"price", "10"}};
  // Assigning by key replaces a default already there, so {"price", nullptr} really gives a null
  // price and not the 10.
  for (auto it = extra.begin(); it != extra.end(); ++it) j[it.key()] = it.value();
  return std::make_shared<vel::Products>(vel::Products::fromJson(j));
}

// Gives each test a fresh till and pane over settings kept in memory. A test calls `attach` first,
// then drives the pane by keys, taps and clock steps.
class MenuPaneModelTest : public ::testing::Test {
 protected:
  vtest::MemoryPrefs preferences;
  void SetUp() override
  {
    preferences.initInMemory();
    // Titles such as "Milk" and "Select size" are compared in English, so the language is set
    // before the pane is made.
    vel::I18n::instance().setCurrentLanguage("en");
    till = std::make_unique<PaneTill>(preferences);
    pane = std::make_unique<vel::MenuPaneModel>();
  }
  void TearDown() override
  {
    // The pane goes first because it was given a bare pointer to the till.
    pane.reset();
    till.reset();
  }
  void attach(QList<vel::ProductRef> products = {})
  {
    till->list = vel::MenuList(products);
    pane->setTillObject(till.get());
    // Drops any reload that attaching asked for, so a test sees only those it causes itself.
    till->reloads.clear();
  }
  // A key outside any text field.
  bool key(int k, const QString& text = {}, Qt::KeyboardModifiers mods = Qt::NoModifier, bool textFocused = false)
  {
    return pane->handleKey(k, mods, text, false, textFocused);
  }
  void type(const QString& keys)
  {
    // Qt's digit keys follow each other as the characters do, so '3' gives Key_0 + 3. Only digits
    // and the star may be passed.
    for (const QChar c : keys) key(c == '*' ? Qt::Key_Asterisk : Qt::Key_0 + (c.unicode() - '0'), QString(c));
  }

  vel::FakeClock clock;
  std::unique_ptr<PaneTill> till;
  std::unique_ptr<vel::MenuPaneModel> pane;
};

TEST_F(MenuPaneModelTest, DigitsAndStarSetTheNextQuantity)
{
  attach();
  type("3*");
  EXPECT_EQ(pane->pendingQuantity(), 3);
  EXPECT_TRUE(pane->searchExpanded());
  // Taking the quantity also clears it, so it serves one add only.
  EXPECT_EQ(pane->takePendingQuantity(), 3);
  EXPECT_FALSE(pane->pendingQuantity());

  type("1");
  EXPECT_FALSE(key(Qt::Key_Asterisk, "*"));  // 1 is no quantity: the star is left to others
  EXPECT_FALSE(pane->pendingQuantity());

  // Only the last three digits count: 1234 leaves 234.
  type("1234");
  EXPECT_TRUE(key(Qt::Key_Asterisk, "*"));
  EXPECT_EQ(pane->pendingQuantity(), 234);

  type("5");
  key(Qt::Key_Minus, "-");  // any other character clears the digits
  EXPECT_FALSE(key(Qt::Key_Asterisk, "*"));
  // A refused star leaves the quantity set earlier in place.
  EXPECT_EQ(pane->pendingQuantity(), 234);
}

TEST_F(MenuPaneModelTest, ATypedLetterOpensTheSearchAfter70msUnlessAnotherKeyFollows)
{
  attach();
  QSignalSpy focus(pane.get(), &vel::MenuPaneModel::focusSearchRequested);
  key(Qt::Key_A, "a");
  clock.advance(69);
  EXPECT_FALSE(pane->searchOpen());
  clock.advance(1);
  EXPECT_TRUE(pane->searchOpen());
  EXPECT_EQ(pane->searchText(), "a");
  EXPECT_EQ(focus.count(), 1);
  clock.advance(150);
  EXPECT_EQ(till->reloads, QStringList{"a"});

  // A second pane on the same till starts with no typed key behind it. The second letter comes at
  // 30 ms, inside the 70 ms wait, and cancels the opening for both letters.
  auto other = std::make_unique<vel::MenuPaneModel>();
  other->setTillObject(till.get());
  other->handleKey(Qt::Key_A, {}, "a", false, false);
  clock.advance(30);
  other->handleKey(Qt::Key_B, {}, "b", false, false);
  clock.advance(200);
  EXPECT_FALSE(other->searchOpen());
  EXPECT_EQ(other->searchText(), "");
}

TEST_F(MenuPaneModelTest, FunctionKeysActInTextFieldsCtrlZDoesNot)
{
  attach();
  EXPECT_TRUE(key(Qt::Key_F2, {}, Qt::NoModifier, true));
  EXPECT_TRUE(pane->searchOpen());
  EXPECT_TRUE(key(Qt::Key_F8, {}, Qt::NoModifier, true));
  EXPECT_TRUE(key(Qt::Key_F6, {}, Qt::NoModifier, true));
  EXPECT_TRUE(key(Qt::Key_F6, {}, Qt::ShiftModifier, true));
  EXPECT_EQ(till->payments, 1);
  EXPECT_EQ(till->collapses, 1);
  EXPECT_EQ(till->hides, 1);
  EXPECT_TRUE(key(Qt::Key_F7));
  EXPECT_TRUE(till->prefs.lettersOn());
  key(Qt::Key_F7, {}, Qt::ShiftModifier);  // the side does not fit a pane never laid out
  EXPECT_FALSE(till->prefs.savedPlacement());
  // Once the pane has a width of 800 the side list fits, and the same key now saves it as the
  // preferred placement.
  pane->layoutFor(800, 1.0);
  key(Qt::Key_F7, {}, Qt::ShiftModifier);
  EXPECT_EQ(till->prefs.preferredPlacement(), vel::CategoryPlacement::sideList);
  EXPECT_EQ(pane->placement(), int(vel::CategoryPlacement::sideList));
  EXPECT_FALSE(till->prefs.azRailOn());

  vel::SelectOrderProductModel line;
  line.productId = "1";
  line.name = "Tea";
  till->lines = {line};
  // The last argument says a text field has the focus: there Ctrl+Z is left to the field and the
  // cart keeps its line. The same key outside a field removes it.
  EXPECT_FALSE(key(Qt::Key_Z, "\x1a", Qt::ControlModifier, true));
  EXPECT_EQ(till->lines.size(), 1u);
  EXPECT_TRUE(key(Qt::Key_Z, "\x1a", Qt::ControlModifier));
  EXPECT_TRUE(till->lines.empty());

  // Keys while another pane is shown or a dialog is on top are left alone.
  pane->setAcceptsKeys(false);
  EXPECT_FALSE(key(Qt::Key_F8));
  pane->setAcceptsKeys(true);
  pane->setTopRoute(false);
  EXPECT_FALSE(key(Qt::Key_F8));
  EXPECT_EQ(till->payments, 1);
}

// A modal sheet or dialog open in the pane's window takes the keys from it:
// F8 starts no payment and Ctrl+Z removes no line behind it; a tool tip,
// which blocks nothing, leaves them to the pane.
TEST_F(MenuPaneModelTest, KeysBehindAModalPopupAreNotThePanes)
{
  attach();
  QString why;
  auto view = vtest::showQml(QByteArray("import QtQuick\nimport QtQuick.Controls\nItem {\n"
                                         "  width: 400; height: 300\n"
                                         "  property alias sheet: sheet\n  property alias tip: tip\n"
                                         "  Popup { id: sheet; modal: true; width: 200; height: 100 }\n"
                                         "  Popup { id: tip; modal: false; width: 50; height: 20 }\n}"),
                             {.size = {400, 300}}, &why);
  ASSERT_TRUE(view) << why.toStdString();
  QQuickItem* root = view->rootObject();
  // The pane takes its keys from the window of this item, so the clicks below go to the view and
  // `handleKey` is never called directly.
  pane->setContext(root);
  vel::SelectOrderProductModel line;
  line.productId = "1";
  till->lines = {line};

  QObject* sheet = root->property("sheet").value<QObject*>();
  QMetaObject::invokeMethod(sheet, "open");
  // The keys are sent only once the popup reports itself open; before that the pane might still be
  // on top.
  ASSERT_TRUE(vtest::waitUntil([&] { return sheet->property("opened").toBool(); }));
  QTest::keyClick(view.get(), Qt::Key_F8);
  QTest::keyClick(view.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(till->payments, 0);
  EXPECT_EQ(till->lines.size(), 1u);
  EXPECT_FALSE(pane->topRoute());

  QMetaObject::invokeMethod(sheet, "close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !sheet->property("visible").toBool(); }));
  QObject* tip = root->property("tip").value<QObject*>();
  QMetaObject::invokeMethod(tip, "open");
  ASSERT_TRUE(vtest::waitUntil([&] { return tip->property("opened").toBool(); }));
  QTest::keyClick(view.get(), Qt::Key_F8);
  EXPECT_EQ(till->payments, 1);
  EXPECT_TRUE(pane->topRoute());
  // The view is a local and ends with this test, while the pane lives until `TearDown`, so the
  // pane lets go of the item first.
  pane->setContext(nullptr);
}

TEST_F(MenuPaneModelTest, CtrlZTakesBackTheLastNewLineOnlyAndAlwaysConsumesTheKey)
{
  attach();
  vel::SelectOrderProductModel sent, fresh, sentLast;
  sent.productId = "1";
  sent.isServerLine = true;
  fresh.productId = "2";
  sentLast.productId = "3";
  sentLast.isServerLine = true;
  // The new line stands between two already sent, so taking the last line blindly would remove
  // product 3. The one removed has to be product 2.
  till->lines = {sent, fresh, sentLast};
  EXPECT_TRUE(key(Qt::Key_Z, {}, Qt::MetaModifier));
  ASSERT_EQ(till->lines.size(), 2u);
  EXPECT_EQ(till->lines[0].productId, "1");
  EXPECT_EQ(till->lines[1].productId, "3");
  // Only sent lines are left, so nothing is removed, yet the key still counts as handled.
  EXPECT_TRUE(key(Qt::Key_Z, {}, Qt::ControlModifier));
  EXPECT_EQ(till->lines.size(), 2u);
}

TEST_F(MenuPaneModelTest, SearchIsDebouncedAndItsQuantityPrefixDropped)
{
  attach();
  pane->setSearchText("2");
  clock.advance(100);
  // The change at 100 ms starts the wait again: 149 ms later nothing has been sent, at 150 ms one
  // reload goes out, and the "2" alone is never searched.
  pane->setSearchText("2*cola ");
  clock.advance(149);
  EXPECT_TRUE(till->reloads.isEmpty());
  clock.advance(1);
  EXPECT_EQ(till->reloads, QStringList{"cola"});
  EXPECT_EQ(vel::MenuPaneModel::searchTermOf(" 12 * tea"), "tea");
  // Four digits are too many for a quantity, so the text is searched whole.
  EXPECT_EQ(vel::MenuPaneModel::searchTermOf("1234*tea"), "1234*tea");
  EXPECT_TRUE(vel::MenuPaneModel::isTypedLetter(QStringLiteral("ب")));
  EXPECT_FALSE(vel::MenuPaneModel::isTypedLetter("1"));
  EXPECT_FALSE(vel::MenuPaneModel::isTypedLetter("ab"));
}

TEST_F(MenuPaneModelTest, ComingBackAfterFiveMinutesReloadsWithTheSearch)
{
  attach();
  pane->setSearchText("tea");
  clock.advance(150);
  till->reloads.clear();
  // Five minutes from the start's full load, not from the search.
  pane->setAcceptsKeys(false);
  // With the 150 ms of the search this makes 299,999 ms, one short of five minutes, and coming
  // back reloads nothing. That early return does not restart the count: one more millisecond is
  // enough below.
  clock.advance(299'849);
  pane->setAcceptsKeys(true);
  EXPECT_TRUE(till->reloads.isEmpty());
  pane->setAcceptsKeys(false);
  clock.advance(1);
  pane->setAcceptsKeys(true);
  EXPECT_EQ(till->reloads, QStringList{"tea"});
}

TEST_F(MenuPaneModelTest, TapsAddThroughTheCartWithTheirChecks)
{
  // Exactly one choice is required here, which lets the pane ask with a quick pick instead of the
  // full sheet.
  const PaneJ milk = {{"id", "milk"}, {"name_en", "Milk"}, {"min", 1}, {"max", 1},
                      {"options", PaneJ::array({{{"id", "oat"}, {"name_en", "Oat"}, {"price_delta", "2.5"}},
                                                {{"id", "soy"}, {"name_en", "Soy"}}})}};
  // With a minimum of 0 this group can be skipped, so it does not stop the quick pick and only
  // shows up as its extras entry.
  const PaneJ extras = {{"id", "x"}, {"min", 0}, {"options", PaneJ::array({{{"id", "shot"}}})}};
  attach({paneProduct("free", {{"price", "0"}}), paneProduct("bad", {{"price", "abc"}}),
          paneProduct("none", {{"price", nullptr}}), paneProduct("neg", {{"price", "-1"}}),
          paneProduct("low", {{"availability", {{"status", "low"}}}, {"stock_quantity", 3}}),
          paneProduct("gone", {{"is_available", 0}}),
          paneProduct("latte", {{"option_groups", PaneJ::array({milk, extras})}}),
          paneProduct("kg", {{"sell_by", "weight"}, {"price", "20"}}),
          paneProduct("shirt", {{"variants", PaneJ::array({{{"id", "s1"}, {"size", "S"}, {"color", "Red"}},
                                                            {{"id", "s2"}, {"size", "L"}, {"color", "Red"}}})}})});
  QSignalSpy plusOne(pane.get(), &vel::MenuPaneModel::plusOne);
  for (const char* id : {"free", "bad", "none", "neg", "gone"}) pane->tap(pane->products()->rowOf(id));
  // A tap finishes through the event loop, so the cart is read only after the events have run.
  vtest::drainEvents();
  ASSERT_EQ(till->lines.size(), 1u);  // a price of 0 is usable; the others are refused
  EXPECT_EQ(till->lines[0].productId, "free");
  EXPECT_EQ(plusOne.count(), 1);

  pane->tap(pane->products()->rowOf("low"));  // warned, and still added
  pane->tap(pane->products()->rowOf("low"));
  vtest::drainEvents();
  ASSERT_EQ(till->lines.size(), 2u);
  EXPECT_EQ(till->lines[1].quantity, 2);
  EXPECT_EQ(till->runningTotal, vel::Decimal(10));  // the lines' price texts summed
  // The badge shows the quantity, 2, and not the number of lines, 1.
  EXPECT_EQ(pane->products()->data(pane->products()->index(pane->products()->rowOf("low")),
                                   vel::ProductGridModel::inCartCountRole).toInt(), 2);

  QSignalSpy asked(pane.get(), &vel::MenuPaneModel::quickPickRequested);
  pane->tap(pane->products()->rowOf("latte"));
  vtest::drainEvents();
  ASSERT_EQ(asked.count(), 1);
  EXPECT_EQ(pane->quickPickTitle(), "Milk");
  EXPECT_TRUE(pane->quickPickExtras());
  EXPECT_EQ(pane->quickPickChoices()->rowCount(), 2);
  // Choice 0 is oat: 10 for the product plus 2.5 for the option gives 12.5. The line is there at
  // once, with no events to run.
  pane->chooseQuickPick(0);
  ASSERT_EQ(till->lines.size(), 3u);
  EXPECT_EQ(till->lines[2].optionIds, QStringList{"oat"});
  EXPECT_EQ(till->lines[2].price, "12.5");
  EXPECT_EQ(till->lines[2].quantity, 1);

  // Dismissing adds nothing; the extras open the full sheet.
  pane->tap(pane->products()->rowOf("latte"));
  vtest::drainEvents();
  pane->dismissQuickPick();
  pane->tap(pane->products()->rowOf("latte"));
  vtest::drainEvents();
  // -2 is the extras entry, not a row of the choices. The full sheet opens and answers empty, so
  // the cart stays at three lines.
  pane->chooseQuickPick(-2);
  EXPECT_EQ(till->sheetsDouble.options, 1);
  EXPECT_EQ(till->lines.size(), 3u);

  pane->tap(pane->products()->rowOf("kg"));
  vtest::drainEvents();
  ASSERT_EQ(till->lines.size(), 4u);
  EXPECT_EQ(till->lines[3].price, "10.0");
  EXPECT_EQ(till->sheetsDouble.weights, 1);

  pane->tap(pane->products()->rowOf("shirt"));  // sizes and colours: the full sheet, dismissed
  vtest::drainEvents();
  EXPECT_EQ(till->sheetsDouble.options, 2);
  EXPECT_EQ(till->lines.size(), 4u);
  // One for "free" and two for "low"; the quick pick and the weighed line send none.
  EXPECT_EQ(plusOne.count(), 3);  // instant adds only
}

TEST_F(MenuPaneModelTest, AQuickPickOptionGoneFromItsGroupAddsNothing)
{
  const PaneJ milk = {{"id", "milk"}, {"min", 1}, {"max", 1}, {"options", PaneJ::array({{{"id", "oat"}}, {{"id", "soy"}}})}};
  auto latte = paneProduct("latte", {{"option_groups", PaneJ::array({milk})}});
  attach({latte});
  pane->tap(0);
  vtest::drainEvents();
  ASSERT_TRUE(pane->quickPickOpen());
  // The pane shows this same record, so the option goes away while the quick pick is open. Index 1
  // was soy and now points past the end of the group.
  latte->lists.edit().optionGroups[0].options.pop_back();
  pane->chooseQuickPick(1);
  EXPECT_TRUE(till->lines.empty());
}

TEST_F(MenuPaneModelTest, ASizeQuickPickAddsThatVariant)
{
  attach({paneProduct("cup", {{"variants", PaneJ::array({{{"id", "c1"}, {"size", "S"}, {"price", "8"}},
                                                         {{"id", "c2"}, {"size", "L"}, {"price", "12"}}})}})});
  pane->tap(0);
  vtest::drainEvents();
  EXPECT_EQ(pane->quickPickTitle(), "Select size");
  // Choice 1 is the variant c2: its own price of 12 replaces the product's 10, and its size is
  // joined to the name.
  pane->chooseQuickPick(1);
  ASSERT_EQ(till->lines.size(), 1u);
  EXPECT_EQ(till->lines[0].variantId, QStringLiteral("c2"));
  EXPECT_EQ(till->lines[0].name, "Item cup / L");
  EXPECT_EQ(till->lines[0].price, "12.0");
}

TEST_F(MenuPaneModelTest, TheFirstScreensPicturesAreFetchedAhead)
{
  QList<vel::ProductRef> products;
  // Thirty products are more than either fetch asks for, so the sizes below come from the layout
  // and not from the end of the list.
  for (int i = 1; i <= 30; ++i) {
    const std::string id = std::to_string(i);
    products << paneProduct(id.c_str(), {{"photo", "https://img.test/" + id + ".png"}});
  }
  attach(products);
  // Two columns, 310 high, tiles of 140 with their gap: a third row shows
  // in part, plus one.
  pane->prefetchImages(2, 310, 140);
  ASSERT_EQ(till->prefetched.size(), 1);
  // 310 / 140 is a little over 2, so three rows show; with one more that is 4 rows of 2 columns, 8
  // pictures.
  EXPECT_EQ(till->prefetched.front().size(), 8);
  EXPECT_EQ(till->prefetched.front().front(), "https://img.test/1.png");
  EXPECT_EQ(till->prefetched.front().back(), "https://img.test/8.png");

  till->prefs.pickViewMode(vel::ProductViewMode::list);
  pane->prefetchImages(1, 300, 72);
  ASSERT_EQ(till->prefetched.size(), 2);
  EXPECT_EQ(till->prefetched.back().size(), 16);
  // Rows without pictures fetch nothing.
  till->prefs.pickViewMode(vel::ProductViewMode::compact);
  pane->prefetchImages(1, 300, 56);
  // The count stays at 2: the till is not even called with an empty list.
  EXPECT_EQ(till->prefetched.size(), 2);
}

}  // namespace
