// The barcode dialogs' rules: the manual lookup closes with the product or
// the miss marker and stays open, with its words, on a refusal the cashier
// can fix; the camera sheet takes the digits of the first code with any;
// the link dialog's field takes digits only, at most 20, and the link goes
// to the back end once per code, the refusal's own words under the field.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include "core/async/async_notifier.h"
#include "core/errors/server_message_locale.h"
#include "core/scale/scale_label_strings.h"
#include "features/pharmacy/data/link_barcode_repo.h"
#include "features/pharmacy/data/pharmacy_repo.h"
#include "features/pharmacy/presentation/barcode_lookup_dialog.h"
#include "features/pharmacy/presentation/link_barcode_dialog.h"
#include "pharmacy_fixture.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// A lookup whose answer the test gives: a product, none, or a throw.
struct ScriptedLookup {
  // Called once the hold is over; what it throws comes out of the awaited task, as the failure of
  // a real lookup would.
  std::function<std::optional<Json>()> answer;
  std::vector<QString> asked;
  bool hold = false;
  AsyncNotifier release;

  BarcodeLookupCall call()
  {
    // The call keeps a pointer to this object, so the lookup has to outlive the model it is given
    // to.
    return [this](QString code) { return run(this, std::move(code)); };
  }
  // A static function with self as a parameter, because a coroutine copies its parameters into its
  // own frame. The captures of a lambda coroutine would stay in the lambda, which may be gone by
  // the time it resumes.
  static QCoro::Task<std::optional<Json>> run(ScriptedLookup* self, QString code)
  {
    self->asked.push_back(code);
    if (self->hold) co_await qCoro(&self->release, &AsyncNotifier::fired);
    co_return self->answer();
  }
};

TEST(BarcodeLookupModel, EachAnswerClosesWithTheProductOrTheMissOrStaysWithItsWords)
{
  // Set before the table, since some expected texts are fetched in the current language while the
  // table is built.
  I18n::instance().setCurrentLanguage("en");
  const Json product{{"id", 7}, {"name", "Panadol"}};
  const Json miss{{"__barcode_miss", "628"}};
  // A result means the dialog closes and shows no error. Without one it stays open with its words,
  // and the cashier is asked to type again only where another code can help. No connection counts
  // as a miss, not as an error.
  const struct {
    const char* what;
    std::function<std::optional<Json>()> answer;
    std::optional<Json> result;  // none: the dialog stays
    QString error;
    bool retype;
  } cases[] = {
      {"a product", [&] { return std::optional<Json>(product); }, product, {}, false},
      {"no product", [] { return std::optional<Json>(); }, miss, {}, false},
      {"no connection", []() -> std::optional<Json> { throw BarcodeLookupOfflineException(); }, miss, {}, false},
      {"not sold at the till", []() -> std::optional<Json> { throw ProductNotSoldInPosException(); }, std::nullopt,
       productNotSoldInPosMessage(), true},
      {"a bad scale label",
       []() -> std::optional<Json> { throw InvalidScaleBarcodeException(QStringLiteral("scale_label_unknown_item"), "42"); },
       std::nullopt, ScaleLabelStrings::scanFailure(QStringLiteral("scale_label_unknown_item"), QStringLiteral("42")), true},
      {"anything else", []() -> std::optional<Json> { throw std::runtime_error("boom"); }, std::nullopt,
       QStringLiteral("Lookup failed"), false},
  };
  for (const auto& c : cases) {
    ScriptedLookup lookup;
    lookup.answer = c.answer;
    BarcodeLookupModel model(lookup.call(), QString());
    QSignalSpy closed(&model, &BarcodeLookupModel::closeRequested);
    QSignalSpy retype(&model, &BarcodeLookupModel::retypeRequested);
    model.setCode(QStringLiteral(" 628 "));
    model.lookup();
    ASSERT_TRUE(vtest::waitUntil([&] { return !model.busy(); })) << c.what;
    // The code was set with spaces around it; the lookup and the miss marker both get it without
    // them.
    EXPECT_EQ(lookup.asked, std::vector<QString>{QStringLiteral("628")}) << c.what << ": the code trimmed";
    EXPECT_EQ(model.result(), c.result) << c.what;
    // Closing is asked for exactly once with a result, and not at all without one.
    EXPECT_EQ(closed.count(), c.result ? 1 : 0) << c.what;
    EXPECT_EQ(model.error(), c.error) << c.what;
    EXPECT_EQ(retype.count(), c.retype ? 1 : 0) << c.what;
  }
}

TEST(BarcodeLookupModel, AnInitialCodeIsLookedUpAtOnceAndSearchWhileBusyOrBlankDoesNothing)
{
  ScriptedLookup lookup;
  // Held, so the model stays busy long enough to try a second search.
  lookup.hold = true;
  lookup.answer = [] { return std::optional<Json>(Json{{"id", 1}}); };
  // Spaces alone trim to nothing, so neither showing the dialog nor pressing search sends a
  // lookup.
  BarcodeLookupModel blank(lookup.call(), QStringLiteral("   "));
  blank.shown();
  blank.lookup();
  EXPECT_TRUE(lookup.asked.empty());

  BarcodeLookupModel model(lookup.call(), QStringLiteral("6281000200018"));
  // Showing the dialog starts the lookup by itself, and it is busy before any event has run.
  model.shown();
  EXPECT_TRUE(model.busy());
  model.lookup();
  model.lookup();
  EXPECT_EQ(lookup.asked.size(), 1u) << "one lookup at a time";
  emit lookup.release.fired();
  ASSERT_TRUE(vtest::waitUntil([&] { return model.result().has_value(); }));
  EXPECT_EQ((*model.result())["id"], 1);
}

TEST(CameraScanModel, TheFirstCodeWithDigitsClosesTheSheetWithItsDigitsOnce)
{
  EXPECT_EQ(CameraScanModel::digitsOf({QStringLiteral(" AB-12 34x5 ")}), QStringLiteral("12345"));
  // The first code has no digits, and the second is not tried in its place.
  EXPECT_EQ(CameraScanModel::digitsOf({QStringLiteral("ABCDEF"), QStringLiteral("123")}), QString())
      << "only the first code of a detection counts";
  EXPECT_EQ(CameraScanModel::digitsOf({}), QString());
  // No length limit applies here; this function leaves a code of any size whole.
  EXPECT_EQ(CameraScanModel::digitsOf({QString(10'000, u'7')}).size(), 10'000);

  // Made without a parent and never deleted here: the sheet takes it over as its child, which is
  // checked below.
  auto* source = new NoCameraDetectionSource();
  CameraScanModel sheet(source);
  EXPECT_FALSE(sheet.cameraAvailable());
  EXPECT_EQ(source->parent(), &sheet);
  QSignalSpy closed(&sheet, &CameraScanModel::closeRequested);
  emit source->detected({QStringLiteral("NO-DIGITS")});
  EXPECT_EQ(closed.count(), 0) << "a code of letters alone leaves the sheet open";
  emit source->detected({QStringLiteral("AB-12 34x5")});
  // The sheet already has its result, so a later detection neither closes it again nor replaces
  // the digits.
  emit source->detected({QStringLiteral("999999")});
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(sheet.result(), QStringLiteral("12345"));
}

TEST(LinkBarcodeRules, SixToTwentyAsciiDigitsAndNothingElse)
{
  // The lengths stand on both sides of each limit: 5 and 6, 20 and 21. The leading space shows
  // that the rule does not trim, and the Arabic-Indic digits that being a digit in Unicode is not
  // enough.
  const struct {
    const char* text;
    bool valid;
  } cases[] = {
      {"12345", false},          {"123456", true},  {"12345678901234567890", true}, {"123456789012345678901", false},
      {"12345a", false},         {"", false},       {" 123456", false},             {"١٢٣٤٥٦", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isValidLinkBarcode(QString::fromUtf8(c.text)), c.valid) << c.text;
}

class LinkBarcodeTest : public vtest::PharmacyBackendTest {
 protected:
  void SetUp() override
  {
    PharmacyBackendTest::SetUp();
    // Product 1 already has a barcode, for the test of a code that is taken; product 2 has none
    // and is the one the tests link.
    backend.seed()["products"] = Json::array({{{"id", 1}, {"name", "Paracetamol"}, {"barcode", "6281000200018"}},
                                              {{"id", 2}, {"name", "Vitamin C"}}});
  }
  QList<vtest::FakeRequest> links(const char* id = "2")
  {
    return backend.requestsTo(QStringLiteral("/api/store/pharmacy/products/%1/barcode").arg(QLatin1String(id)));
  }
  // Submits and waits for the answer.
  void submit(LinkBarcodeModel& model)
  {
    // A code refused in the dialog never makes the model busy for long, so the wait below ends at
    // once in that case. The callers wrap this in ASSERT_NO_FATAL_FAILURE, because a fatal failure
    // in a helper ends only the helper.
    model.submit();
    ASSERT_TRUE(vtest::waitUntil([&] { return !model.busy(); }));
  }
  LinkBarcodeRepo repo{http};
};

TEST_F(LinkBarcodeTest, TheFieldTakesDigitsOnlyUpToTwentyAndSaysWhyItRefusedACharacter)
{
  LinkBarcodeModel model(repo, QStringLiteral("2"), QString());
  // Typing is filtered by character: the five digits are kept, the letter is dropped and the error
  // says why. Text made up of refused characters, as further down, leaves the field empty.
  model.setCode(QStringLiteral("12345a"));
  EXPECT_EQ(model.code(), QStringLiteral("12345"));
  EXPECT_EQ(model.error(), QStringLiteral("Barcode must be digits only (6 to 20)"));
  model.setCode(QStringLiteral("12345678901234567890"));
  EXPECT_EQ(model.code(), QStringLiteral("12345678901234567890"));
  model.setCode(QStringLiteral("123456789012345678901"));
  EXPECT_EQ(model.code(), QStringLiteral("12345678901234567890")) << "a 21st digit is refused";
  model.setCode(QStringLiteral("١٢٣٤٥٦"));
  EXPECT_EQ(model.code(), QString()) << "Arabic-Indic digits are not the ASCII digits a barcode holds";

  // A scan or a camera read replaces the field as a whole, or not at all.
  model.takeCode(QStringLiteral("62810002"));
  EXPECT_EQ(model.code(), QStringLiteral("62810002"));
  // A code that is taken also clears the error left by the typing before it.
  EXPECT_TRUE(model.error().isEmpty());
  // Typed, "12345a" would leave 12345 in the field. A scan cut down like that would be a different
  // barcode, so here the earlier code stays and only the error changes.
  for (const QString& bad : {QString(10'000, u'7'), QStringLiteral("12345a")}) {
    model.takeCode(bad);
    EXPECT_EQ(model.code(), QStringLiteral("62810002")) << bad.left(12).toStdString();
    EXPECT_EQ(model.error(), QStringLiteral("Barcode must be digits only (6 to 20)"));
  }
  // Filling the field, in either way, sends nothing; that is left to submit.
  EXPECT_TRUE(links().isEmpty());
}

TEST_F(LinkBarcodeTest, FiveDigitsAreRefusedHereAndEightAreLinkedOnTheBackEnd)
{
  LinkBarcodeModel model(repo, QStringLiteral("2"), QString());
  QSignalSpy closed(&model, &LinkBarcodeModel::closeRequested);
  // Five digits can stand in the field, since a longer code has to pass through them, but they
  // cannot be submitted.
  model.setCode(QStringLiteral("12345"));
  ASSERT_NO_FATAL_FAILURE(submit(model));
  EXPECT_EQ(model.error(), QStringLiteral("Barcode must be digits only (6 to 20)"));
  EXPECT_TRUE(links().isEmpty());

  model.setCode(QStringLiteral("62810077"));
  ASSERT_NO_FATAL_FAILURE(submit(model));
  // One request in all, so the refused submit before it sent none.
  ASSERT_EQ(links().size(), 1);
  EXPECT_EQ(links()[0].json(), (Json{{"barcode", "62810077"}}));
  EXPECT_TRUE(links()[0].header("Idempotency-Key").startsWith("barcode-link-"));
  EXPECT_EQ(closed.count(), 1);
  EXPECT_EQ(model.linked(), std::optional<QString>(QStringLiteral("62810077")));
  EXPECT_EQ(model.message(), QStringLiteral("Barcode linked to the catalog."));
  // The link is checked in the back end's own data too: index 1 is the product with id 2.
  EXPECT_EQ(backend.seed()["products"][1]["barcode"], "62810077");
}

TEST_F(LinkBarcodeTest, ARetryAfterALostAnswerLinksOnceAndANewCodeIsANewLink)
{
  vtest::FakeResponse lost;
  lost.dropWithoutResponse = true;
  // Twice: the client sends a request that got no answer once more itself.
  backend.enqueue("POST", "/api/store/pharmacy/products/2/barcode", lost);
  // The first submit uses up both dropped answers, so the second one reaches the ordinary route
  // and succeeds.
  backend.enqueue("POST", "/api/store/pharmacy/products/2/barcode", lost);
  LinkBarcodeModel model(repo, QStringLiteral("2"), QString());
  model.setCode(QStringLiteral("62810077"));
  ASSERT_NO_FATAL_FAILURE(submit(model));
  EXPECT_FALSE(model.error().isEmpty()) << "a lost answer is said";
  EXPECT_FALSE(model.linked());
  // The same model with the same code, as when the cashier presses the button again.
  ASSERT_NO_FATAL_FAILURE(submit(model));
  EXPECT_EQ(model.linked(), std::optional<QString>(QStringLiteral("62810077")));
  // A set keeps each key once, so its size is the number of different keys. One key for every try
  // lets the back end see them as the same link, even if a lost answer had already been carried
  // out.
  QSet<QByteArray> keys;
  for (const auto& r : links()) keys.insert(r.header("Idempotency-Key"));
  EXPECT_EQ(keys.size(), 1) << "every try of one code under one key";

  LinkBarcodeModel other(repo, QStringLiteral("2"), QString());
  other.setCode(QStringLiteral("62810078"));
  ASSERT_NO_FATAL_FAILURE(submit(other));
  // Another code must not share the key, or it could be taken for a repeat of the first link.
  EXPECT_FALSE(keys.contains(links().last().header("Idempotency-Key")));
}

TEST_F(LinkBarcodeTest, ARefusalShowsTheBackEndsOwnWordsUnderTheField)
{
  // An empty shown means that the words are not laid down, only that there must be some. The
  // barcode's own error comes before the general message, and of several the first is used; a
  // message that is a number counts as no words.
  const struct {
    const char* what;
    int status;
    Json body;
    QString shown;
  } cases[] = {
      {"the barcode's first error", 422,
       Json{{"message", "The given data was invalid."}, {"errors", {{"barcode", {"Already used by Panadol.", "x"}}}}},
       QStringLiteral("Already used by Panadol.")},
      {"an empty list: the message", 422, Json{{"message", "Not allowed."}, {"errors", {{"barcode", Json::array()}}}},
       QStringLiteral("Not allowed.")},
      {"no words of its own", 422, Json{{"message", 42}}, QString()},
      {"a server error", 500, Json("oops"), QString()},
  };
  for (const auto& c : cases) {
    // The queued answer is given in place of the route's own, once for each case.
    backend.enqueue("POST", "/api/store/pharmacy/products/2/barcode", vtest::FakeResponse::json(c.status, c.body));
    LinkBarcodeModel model(repo, QStringLiteral("2"), QString());
    model.setCode(QStringLiteral("62810077"));
    ASSERT_NO_FATAL_FAILURE(submit(model)) << c.what;
    if (c.shown.isEmpty()) EXPECT_FALSE(model.error().isEmpty()) << c.what;
    else EXPECT_EQ(model.error(), c.shown) << c.what;
    EXPECT_FALSE(model.linked()) << c.what;
  }
  // The fake back end's own refusal of a code another product has.
  LinkBarcodeModel taken(repo, QStringLiteral("2"), QString());
  // Nothing is queued here, so the route itself refuses: this is the barcode seeded for product 1.
  taken.setCode(QStringLiteral("6281000200018"));
  ASSERT_NO_FATAL_FAILURE(submit(taken));
  EXPECT_EQ(taken.error(), QStringLiteral("This barcode is already linked to another product."));
  // The refusal left product 2 without a barcode.
  EXPECT_FALSE(backend.seed()["products"][1].contains("barcode"));
}

TEST_F(LinkBarcodeTest, AProductIdThatIsNotOnePathSegmentFailsInTheDialogBeforeAnyRequest)
{
  // Put into a path, these would name another route: ".." in products/../barcode drops the
  // products segment, and an empty id leaves a gap. They are stopped before the address is used.
  for (const char* id : {"", ".", ".."}) {
    LinkBarcodeModel model(repo, QString::fromLatin1(id), QString());
    model.setCode(QStringLiteral("62810077"));
    ASSERT_NO_FATAL_FAILURE(submit(model)) << id;
    EXPECT_EQ(model.error(), QStringLiteral("This product cannot be linked: it has no id.")) << id;
  }
  // "a/b" is one encoded segment: it reaches the link route, not another.
  LinkBarcodeModel model(repo, QStringLiteral("a/b"), QString());
  // The slash has to be encoded, or the id would become two segments.
  model.setCode(QStringLiteral("62810077"));
  ASSERT_NO_FATAL_FAILURE(submit(model));
  for (const auto& r : backend.requests()) EXPECT_TRUE(r.path.startsWith("/api/store/pharmacy/products/")) << r.path.toStdString();
  // This counts every request of the test, so it also proves that the three ids above sent
  // nothing.
  EXPECT_EQ(backend.requests().size(), 1);
}

}  // namespace
}  // namespace vel
