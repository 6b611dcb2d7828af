// The quick add of a scanned code as the sheet drives it: what blocks it,
// what the form checks before anything is sent, where each refusal shows,
// the key a resent form keeps, and the product another device made first.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QSignalSpy>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "features/barcodes/label_strings.h"
#include "features/barcodes/presentation/scan_quick_add_model.h"
#include "features/barcodes/presentation/scan_quick_add_ports.h"
#include "test_support.h"

namespace vel {
namespace {

// The till as the sheet sees it; each request answers what the test queued.
class ScanQuickAddTill final : public ScanQuickAddPorts {
 public:
  // The flags are read live on each call, so a test can flip one while a sheet is open.
  bool online() const override { return isOnline; }
  bool canCreateProducts() const override { return mayCreate; }
  bool sellsByWeight() const override { return byWeight; }
  bool weighs() const override { return weighsGoods; }
  // The body never awaits, so the answer is ready when the call returns, and the tests can check
  // the sheet straight after save() without running an event loop.
  QCoro::Task<QuickAddOutcome> quickAdd(QuickAddRequest request, QString key) override
  {
    // Recorded before an answer is picked, so a send that ends in a refusal still counts in sent
    // and keys.
    sent.push_back(request.body());
    keys.push_back(key);
    if (!answers.empty()) {
      auto next = std::move(answers.front());
      answers.erase(answers.begin());
      // A queued error wins over the outcome beside it and reaches the model as an exception from
      // the awaited task.
      if (next.error) throw *next.error;
      co_return next.outcome;
    }
    // With nothing queued the request succeeds as a newly made product, so only tests that need
    // another answer queue one.
    co_return QuickAddOutcome{false, {{"id", 9001}}};
  }
  // The flag changes before the signal goes out, so a slot that asks online() again reads the new
  // state.
  void goOnline(bool on)
  {
    isOnline = on;
    emit onlineChanged();
  }

  // One queued reply, used up in the order pushed. The outcome counts only while error is empty.
  struct Answer {
    QuickAddOutcome outcome;
    std::optional<QuickAddError> error;
  };
  bool isOnline = true;
  bool mayCreate = true;
  bool byWeight = false;
  bool weighsGoods = false;
  std::vector<Answer> answers;
  std::vector<nlohmann::ordered_json> sent;
  // Runs beside sent: entry i of both belongs to the same call unless a test clears just one of
  // them.
  QStringList keys;
};

class ScanQuickAddModelTest : public ::testing::Test {
 protected:
  // The language is global to the process, so it is set for each test and put back to Arabic
  // afterwards.
  void SetUp() override { ASSERT_TRUE(I18n::instance().setCurrentLanguage("en")); }
  void TearDown() override { I18n::instance().setCurrentLanguage("ar"); }
  // Gives a sheet already past its intro. The till is a fixture member and the sheet a local of
  // the test, so the till outlives it. Flags that matter from the start are set on the till before
  // this call.
  std::unique_ptr<ScanQuickAddModel> open(std::vector<ScanQuickAddCategory> categories = {})
  {
    auto sheet = std::make_unique<ScanQuickAddModel>(till, QStringLiteral("6221"), std::move(categories));
    sheet->startForm();
    return sheet;
  }
  static void fill(ScanQuickAddModel& sheet, const QString& name, const QString& price)
  {
    sheet.setName(name);
    sheet.setPrice(price);
  }
  // Expected texts are looked up by key, so rewording a label breaks no test.
  static QString t(const char* key) { return LabelStrings::t(QString::fromLatin1(key)); }

  ScanQuickAddTill till;
};

TEST_F(ScanQuickAddModelTest, TheIntroSaysWhyItCannotGoOn)
{
  struct Case {
    const char* name;
    bool mayCreate, online;
    const char* note;  // none: not blocked
    const char* icon;
  };
  const Case cases[] = {
      {"may create, online", true, true, nullptr, ""},
      {"may create, offline", true, false, "qaNeedsNet", "cloud_off"},
      {"may not, online", false, true, "qaNoPermission", "lock"},
      {"may not, offline", false, false, "qaNoPermission", "lock"},
  };
  // The last row settles the order of the reasons: with both the permission and the network
  // missing, the permission is the one named.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    till.mayCreate = c.mayCreate;
    till.isOnline = c.online;
    ScanQuickAddModel sheet(till, QStringLiteral("6221"), {});
    EXPECT_EQ(sheet.blocked(), c.note != nullptr);
    // Called on blocked sheets too, since starting the form must itself refuse to show it.
    sheet.startForm();
    EXPECT_EQ(sheet.formShown(), c.note == nullptr);
    if (c.note) {
      EXPECT_EQ(sheet.blockNote(), t(c.note));
      EXPECT_EQ(sheet.blockIcon(), QLatin1String(c.icon));
    }
  }
  // The code keeps its digits' order inside Arabic text.
  ScanQuickAddModel sheet(till, QStringLiteral("6221"), {});
  // U+200E is the left-to-right mark, here on both sides of the digits. The till still has the
  // last case's flags, so this title belongs to a blocked sheet.
  EXPECT_TRUE(sheet.title().endsWith(QStringLiteral(" · \u200E6221\u200E")));
}

TEST_F(ScanQuickAddModelTest, TheFormIsCheckedBeforeAnythingIsSent)
{
  struct Case {
    const char* name;
    const char* price;
    bool nameMissing, priceMissing;
  };
  // A price of 0 is accepted while a lone "." is not a number. Spaces around a price do no harm,
  // but a name of spaces alone counts as missing. Both fields can show their error at once.
  const Case cases[] = {
      {"Tea", "0", false, false},     {"Tea", ".", false, true}, {"Tea", "", false, true},
      {"   ", "5", true, false},      {"", "", true, true},      {"Tea", " 12.5 ", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " / " + c.price);
    // The till is shared by all the cases, so without this the count below would include earlier
    // sends.
    till.sent.clear();
    auto sheet = open();
    fill(*sheet, QString::fromUtf8(c.name), QString::fromUtf8(c.price));
    // Attached before save(), because the answer is ready at once and the close request comes
    // during that call.
    QSignalSpy closed(sheet.get(), &ScanQuickAddModel::closeRequested);
    sheet->save();
    EXPECT_EQ(sheet->nameError(), c.nameMissing ? t("qaNameRequired") : QString());
    EXPECT_EQ(sheet->priceError(), c.priceMissing ? t("qaPriceRequired") : QString());
    const bool valid = !c.nameMissing && !c.priceMissing;
    EXPECT_EQ(till.sent.size(), valid ? 1u : 0u);
    EXPECT_EQ(closed.count(), valid ? 1 : 0);
    // Typing clears the field's error.
    if (c.priceMissing) {
      sheet->setPrice(QStringLiteral("1"));
      EXPECT_EQ(sheet->priceError(), QString());
    }
  }
}

TEST_F(ScanQuickAddModelTest, TheCategoryAndTheWeightGoOutAsChosen)
{
  // Blank and "0" ids are none to pick.
  auto sheet = open({{"4", "Coffee"}, {"", "Blank"}, {"0", "All"}, {"7", "Tea"}});
  // Of the four entries only "4" and "7" remain.
  EXPECT_EQ(sheet->categories()->rowCount(), 2);
  EXPECT_FALSE(sheet->showWeight());
  // Set although the till does not weigh goods; the body below must still say "unit".
  sheet->setByWeight(true);
  fill(*sheet, "Mint", "8");
  sheet->save();
  ASSERT_EQ(till.sent.size(), 1u);
  // With nothing picked the member is left out, not sent as null or an empty string.
  EXPECT_FALSE(till.sent[0].contains("category_id"));
  EXPECT_EQ(till.sent[0]["sell_by"], "unit") << "no switch shown, always sold by unit";

  till.weighsGoods = true;
  till.byWeight = true;
  auto weighed = open({{"4", "Coffee"}, {"7", "Tea"}});
  EXPECT_TRUE(weighed->showWeight());
  // The switch starts from the till's own setting; nothing here has touched it yet.
  EXPECT_TRUE(weighed->byWeight());
  weighed->toggleCategory("7");
  weighed->toggleCategory("4");
  weighed->toggleCategory("4");  // picked again: no category
  // The picks run 7, 4, none, 7: another id replaces the pick, the same id clears it.
  weighed->toggleCategory("7");
  fill(*weighed, "Cheese", "85.50");
  weighed->save();
  ASSERT_EQ(till.sent.size(), 2u);
  EXPECT_EQ(till.sent[1]["category_id"], "7");
  EXPECT_EQ(till.sent[1]["sell_by"], "weight");
  // The price travels as the text typed, keeping its last zero, and not as a number.
  EXPECT_EQ(till.sent[1]["price"], "85.50");
}

TEST_F(ScanQuickAddModelTest, ARefusalShowsByItsFieldAndTheFormStaysForAnotherTry)
{
  auto sheet = open();
  fill(*sheet, "Tea", "5");
  // The error's second argument names the field it shows by; without one it goes to generalError.
  // The third reply alone passes false at the end, which marks a request whose answer was lost.
  till.answers.push_back({{}, QuickAddError(QStringLiteral("Must be a number."), QStringLiteral("price"))});
  till.answers.push_back({{}, QuickAddError(t("qaBusy"), std::nullopt)});
  till.answers.push_back({{}, QuickAddError(t("qaNeedsNet"), std::nullopt, false)});
  sheet->save();
  EXPECT_EQ(sheet->priceError(), QStringLiteral("Must be a number."));
  EXPECT_FALSE(sheet->saving());
  sheet->save();
  EXPECT_EQ(sheet->generalError(), t("qaBusy"));
  // The new attempt cleared the price error left by the first one.
  EXPECT_EQ(sheet->priceError(), QString());
  // An answer decided each of those: a new key each time. The lost one is
  // sent again under its own key, and that one made the product.
  sheet->save();
  // The queue is empty by now, so this fourth send gets the default success.
  sheet->save();
  ASSERT_EQ(till.keys.size(), 4);
  EXPECT_NE(till.keys[0], till.keys[1]);
  EXPECT_NE(till.keys[1], till.keys[2]);
  EXPECT_EQ(till.keys[2], till.keys[3]);
  ASSERT_TRUE(sheet->created());
  // Another body is another product: another key.
  auto again = open();
  fill(*again, "Tea", "5");
  till.answers.push_back({{}, QuickAddError(t("qaNeedsNet"), std::nullopt, false)});
  again->save();
  // The send before was lost, which alone would keep its key, but the price changes the body from
  // 5 to 6. Reusing the key would pass off a different product as a repeat of the first.
  again->setPrice(QStringLiteral("6"));
  again->save();
  EXPECT_NE(till.keys[4], till.keys[5]);
}

TEST_F(ScanQuickAddModelTest, OfflineTheFormCannotBeSent)
{
  auto sheet = open();
  fill(*sheet, "Tea", "5");
  // Attached after the fields are filled, so the changes made by typing are not counted.
  QSignalSpy redrawn(sheet.get(), &ScanQuickAddModel::changed);
  till.goOnline(false);
  EXPECT_GE(redrawn.count(), 1);
  EXPECT_FALSE(sheet->canSave());
  // save() is called although canSave() is false: it must check the network itself and not rely on
  // a disabled button.
  sheet->save();
  EXPECT_EQ(sheet->generalError(), t("qaNeedsNet"));
  EXPECT_TRUE(till.sent.empty());
  till.goOnline(true);
  EXPECT_TRUE(sheet->canSave());
}

TEST_F(ScanQuickAddModelTest, AProductAnotherDeviceMadeFirstShowsTheNoticeThenCloses)
{
  // Declared before the sheets, so it is in place when the notice starts its wait and is destroyed
  // after them.
  FakeClock clock;
  auto sheet = open();
  fill(*sheet, "Tea", "5");
  // The leading true marks a product that already existed.
  till.answers.push_back({QuickAddOutcome{true, {{"id", 7}}}, std::nullopt});
  QSignalSpy closed(sheet.get(), &ScanQuickAddModel::closeRequested);
  sheet->save();
  EXPECT_EQ(sheet->alreadyNotice(), t("qaAlready"));
  EXPECT_FALSE(sheet->canSave());
  // One millisecond short of the limit first, then the last one, which pins the exact moment of
  // closing.
  clock.advance(ScanQuickAddModel::kAlreadyShownMs - 1);
  EXPECT_EQ(closed.count(), 0);
  clock.advance(1);
  ASSERT_EQ(closed.count(), 1);
  EXPECT_TRUE(closed[0][0].toBool());
  // The product made elsewhere is handed over just like one created here.
  EXPECT_EQ((*sheet->created())["id"], 7);

  // Closed by hand meanwhile: the notice's end closes nothing.
  auto gone = open();
  fill(*gone, "Tea", "5");
  till.answers.push_back({QuickAddOutcome{true, {{"id", 7}}}, std::nullopt});
  QSignalSpy goneClosed(gone.get(), &ScanQuickAddModel::closeRequested);
  gone->save();
  // The sheet object stays alive, so the wait could still end on it; detach() alone has to keep it
  // from asking to close.
  gone->detach();
  clock.advance(ScanQuickAddModel::kAlreadyShownMs);
  EXPECT_EQ(goneClosed.count(), 0);
}

}  // namespace
}  // namespace vel
