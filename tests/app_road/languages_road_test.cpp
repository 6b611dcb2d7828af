// The till in Spanish, French, Chinese and German, each picked on the
// sign-in screen's language menu by a new cashier of the demo café: the
// shift opened from the first-run sheet, an espresso sold and paid in cash,
// the day counted and closed. The sign-in screen, the main screen with its
// cart and the pay screen are compared with their pictures at 1280×720, and
// no screen on the way shows an English text of the sale's and the shift's
// texts where the language has its own.
#include <QQuickItem>
#include <QRegularExpression>

#include "core/i18n/app_i18n.h"
#include "core/i18n/text_tables.h"
#include "core/money/decimal.h"
#include "demo_routes.h"
#include "road_text.h"
#include "subset_texts.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using LanguagesJson = nlohmann::ordered_json;

// An English text of the subset as a whole visible text would show it:
// placeholders stand for anything.
struct EnglishText {
  QString key;
  QRegularExpression pattern;
};

// The English texts of the subset that `language` words differently, and
// that hold a word a person would read as English.
std::vector<EnglishText> englishTextsTo(const QString& language)
{
  static const QRegularExpression word(QStringLiteral("[A-Za-z]{3,}"));
  static const QRegularExpression hole(QString::fromLatin1(R"(\\\{[A-Za-z0-9_]*\\\})"));
  std::vector<EnglishText> out;
  for (const vtest::SubsetKey& k : vtest::subsetKeys()) {
    const std::optional<QString> english = CodegenLoader::find(QStringLiteral("en"), k.key);
    const std::optional<QString> own = CodegenLoader::find(language, k.key);
    if (!english || !own || *own == *english || !word.match(*english).hasMatch()) continue;
    QString pattern = QRegularExpression::escape(english->trimmed());
    pattern.replace(hole, QStringLiteral(".+"));
    // A text of two words or more may also stand inside a longer one (a
    // button's "Pay 10.35 SAR · 1 item"); a single word only alone.
    const bool phrase = english->trimmed().contains(u' ');
    out.push_back({k.key, QRegularExpression(phrase ? QStringLiteral("(^|\\W)") + pattern + QStringLiteral("($|\\W)")
                                                    : QStringLiteral("^") + pattern + QStringLiteral("$"))});
  }
  return out;
}

void visibleTexts(QQuickItem* item, QStringList& out)
{
  if (!item || !item->isVisible() || item->opacity() <= 0) return;
  const QVariant text = item->property("text");
  if (text.typeId() == QMetaType::QString && !text.toString().trimmed().isEmpty()) out.append(text.toString().trimmed());
  const QList<QQuickItem*> children = item->childItems();
  for (QQuickItem* child : children) visibleTexts(child, out);
}

class LanguagesRoad : public vtest::TillRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override
  {
    // The demo café as the program serves it: its store asks for an open shift.
    backend.seed()["store"]["require_open_shift"] = true;
    vtest::installDemoRoutes(backend);
    TillRoad::SetUp();
    view->resize(1280, 720);
    ASSERT_TRUE(vtest::waitUntil([&] { return view->contentItem()->width() == 1280; }));
  }
  void TearDown() override
  {
    TillRoad::TearDown();
    I18n::instance().setCurrentLanguage("en");
  }
  QString language() const { return QString::fromLatin1(GetParam()); }
  LanguagesJson shifts() { return backend.seed().value("shifts", LanguagesJson::array()); }
  // What the screen shows now in English where the language has its own text.
  void expectNoEnglish(const char* screen)
  {
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    if (english.empty()) english = englishTextsTo(language());
    QStringList texts;
    visibleTexts(view->contentItem(), texts);
    // A line of parts ("#001 · Cash · 100.00 SAR") is read part by part too.
    for (const QString& text : texts)
      for (const QString& part : QStringList{text} + (text.contains(u'·') ? text.split(u'·') : QStringList{}))
        for (const EnglishText& e : english)
          EXPECT_FALSE(e.pattern.match(part.trimmed()).hasMatch())
              << screen << " shows \"" << text.toStdString() << "\" (" << e.key.toStdString() << ") in English";
  }
  void expectShot(const char* screen)
  {
    // No pointer over a button: no hover, no tooltip in the shot.
    QTest::mouseMove(view.get(), QPoint(640, 1));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    const QString name = QStringLiteral("languages_%1_%2.png").arg(QLatin1String(screen), language());
    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), name)) << name.toStdString();
  }

  std::vector<EnglishText> english;
};

TEST_P(LanguagesRoad, ACashierPicksTheLanguageSellsPaysCashAndClosesTheDayInIt)
{
  ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(language()));
  expectShot("signin");
  expectNoEnglish("the sign-in screen");

  // The store code's and the employee's keypad, then the PIN.
  click("login.mode.employee");
  ASSERT_TRUE(waitFor("login.storeCode"));
  expectNoEnglish("the employee sign-in");
  signInAsCashier();

  // The first-run sheet asks for the drawer's opening cash.
  ASSERT_TRUE(waitFor("firstRun.shift.key.1"));
  expectNoEnglish("the opening cash sheet");
  for (const char* k : {"firstRun.shift.key.1", "firstRun.shift.key.0", "firstRun.shift.key.0"}) click(k);
  click("firstRun.shift.open");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("firstRun.shift.key.1"); }, std::chrono::seconds(10)));
  ASSERT_EQ(shifts().size(), 1u);

  // An espresso in the cart.
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-1"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("product-tile-1");
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1 && cart->readyToCharge(); }, std::chrono::seconds(10)));
  expectShot("cart");
  expectNoEnglish("the main screen with its cart");

  // Paid in cash with 100.
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  ASSERT_TRUE(waitFor("pay-due-amount"));
  expectShot("pay");
  expectNoEnglish("the pay screen");
  const std::optional<Decimal> due = vtest::amountShown(textOf("pay-due-amount"));
  ASSERT_TRUE(due) << textOf("pay-due-amount").toStdString();
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  expectNoEnglish("the cash page");
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  click("cash-confirm");
  ASSERT_TRUE(waitFor("paid-change-amount"));
  expectNoEnglish("the paid view");
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.seed().value("orders", LanguagesJson::array()).size() == 1; },
                               std::chrono::seconds(20)));
  QTest::keyClick(view.get(), Qt::Key_Return);
  ASSERT_TRUE(vtest::waitUntil([&] { return !shown("paid-change"); }, std::chrono::seconds(10)));

  // The day counted and closed.
  click("pos-nav-shift");
  ASSERT_TRUE(viewShown("open"));
  expectNoEnglish("the open shift");
  const QString counted = (Decimal(100) + *due).toString();
  typeOnPad("shift.countedCash", counted.toLatin1().constData());
  click("shift.reconcileButton");
  ASSERT_TRUE(viewShown("reconcile"));
  expectNoEnglish("the shift's count");
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("shift.closeButton");
  ASSERT_TRUE(waitFor("shift.closeConfirm"));
  expectNoEnglish("the close question");
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("shift.closeConfirm");
  ASSERT_TRUE(viewShown("closed"));
  EXPECT_EQ(shifts()[0]["status"], "closed");
  expectNoEnglish("the closed shift");
}

INSTANTIATE_TEST_SUITE_P(Languages, LanguagesRoad, ::testing::Values("es", "fr", "zh", "de"));

}  // namespace
}  // namespace vel
