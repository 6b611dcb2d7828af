// The fleet's driver dialogs: every field's check on the table of texts a
// cashier types, the draft a save hands over (trimmed by its JSON, money in
// minor units of the currency, empty optionals left out), busy and failed
// saves, the three ways a dialog ends, a vehicle the till does not know
// kept as it came, the reset's optional password, and the temporary
// password copied and taken off the clipboard a minute later.
#include <gtest/gtest.h>

#include <QtTest/QAbstractItemModelTester>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include <QtTest/QSignalSpy>
#include "delivery_gate.h"
#include "features/delivery/data/delivery_failure.h"
#include "features/delivery/presentation/fleet/fleet_driver_dialogs.h"

namespace {

using Json = nlohmann::ordered_json;
using vel::FleetDriverValidators;

// One typed text and what its check must say. key is the translation key of the error and not its
// wording; no key means that the text is accepted.
struct FleetCheckCase {
  const char* what;
  std::function<std::optional<QString>(const QString&)> check;
  QString text;
  std::optional<QString> key;
};

TEST(FleetDriverChecks, EachFieldRefusesWhatItMustAndTakesTheRest)
{
  // The checks are wrapped in lambdas because a function taken by its address loses its default
  // arguments. password has a second one, which optionalPassword sets to true for the reset.
  const auto name = [](const QString& t) { return FleetDriverValidators::name(t); };
  const auto phone = [](const QString& t) { return FleetDriverValidators::phone(t); };
  const auto email = [](const QString& t) { return FleetDriverValidators::email(t); };
  const auto password = [](const QString& t) { return FleetDriverValidators::password(t); };
  const auto optionalPassword = [](const QString& t) { return FleetDriverValidators::password(t, true); };
  const auto max = [](const QString& t) { return FleetDriverValidators::positiveInt(t); };
  const QString required = QStringLiteral("delivery.fleet.required");
  const QString badPhone = QStringLiteral("delivery.invalidPhone");
  const QString badEmail = QStringLiteral("delivery.fleet.invalidEmail");
  const QString short8 = QStringLiteral("delivery.fleet.passwordTooShort");
  const QString badNumber = QStringLiteral("delivery.fleet.invalidNumber");
  // Most limits are tried from both sides. Names run from 2 to 100 characters after trimming, and
  // a maximum from 1 to 20. "@b.com" has 6 characters, so 95 letters before it make 101, refused,
  // while 94 make 100, accepted although blanks surround it. Passwords are not trimmed, so eight
  // blanks pass.
  const std::vector<FleetCheckCase> cases = {
      {"one letter after trimming", name, QStringLiteral(" a "), required},
      {"101 letters", name, QString(101, u'n'), required},
      {"two letters", name, QStringLiteral(" Al "), std::nullopt},
      {"100 letters", name, QString(100, u'n'), std::nullopt},
      {"no phone", phone, QStringLiteral("  "), required},
      {"a plus alone", phone, QStringLiteral("+"), badPhone},
      {"a blank after the plus", phone, QStringLiteral("+ 123456"), badPhone},
      {"five digits", phone, QStringLiteral("12345"), badPhone},
      {"32 digits after the plus", phone, QStringLiteral("+") + QString(32, u'5'), badPhone},
      {"31 digits after the plus", phone, QStringLiteral("+") + QString(31, u'5'), std::nullopt},
      {"blanks and dashes inside", phone, QStringLiteral(" 055 000-0501 "), std::nullopt},
      {"no e-mail", email, QString(), required},
      {"no dot after the at", email, QStringLiteral("a@b"), badEmail},
      {"a blank inside", email, QStringLiteral("a b@c.d"), badEmail},
      {"101 long", email, QString(95, u'a') + QStringLiteral("@b.com"), badEmail},
      {"100 long, trimmed", email, QStringLiteral(" ") + QString(94, u'a') + QStringLiteral("@b.com "), std::nullopt},
      {"no password when adding", password, QString(), required},
      {"seven characters", password, QStringLiteral("1234567"), short8},
      {"101 characters", password, QString(101, u'p'), short8},
      {"eight blanks count as typed", password, QString(8, u' '), std::nullopt},
      {"a reset left empty", optionalPassword, QString(), std::nullopt},
      {"a reset of seven", optionalPassword, QStringLiteral("1234567"), short8},
      {"a maximum of 0", max, QStringLiteral("0"), badNumber},
      {"a maximum of 21", max, QStringLiteral("21"), badNumber},
      {"a fraction", max, QStringLiteral("2.5"), badNumber},
      {"no maximum", max, QStringLiteral(" "), std::nullopt},
      {"a maximum of 20", max, QStringLiteral(" 20 "), std::nullopt},
  };
  for (const FleetCheckCase& c : cases) EXPECT_EQ(c.check(c.text), c.key) << c.what;
}

// A complete driver as the back end sends it, with the cash cap in minor units: 50000 stands for
// 500.00 SAR. Tests change single fields of the result.
vel::FleetDriver dialogKhalid()
{
  return vel::FleetDriver::fromJson(Json::parse(R"({"id": 501, "name": "Khalid Al-Otaibi",
      "email": "khalid@drivers.demo.test", "phone": "+966550000501", "vehicle_type": "motorcycle",
      "vehicle_plate": "RUH 1234", "cash_cap": 50000, "max_concurrent_deliveries": 2})"));
}

// The dialog's save action ends in a gate, so a test sees what was handed over and chooses when
// and how it is answered. The gate belongs to the fixture and outlives the dialogs.
class FleetDriverDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { vel::I18n::instance().setCurrentLanguage(QStringLiteral("en")); }
  // The dialog's action: each draft waits in the gate for the test's answer.
  vel::FleetDriverDialog::Submit submit()
  {
    // The lambda is no coroutine itself: it turns the draft into JSON text and returns the task of
    // answerOf. A coroutine lambda would read its captures from the closure after each wait, when
    // the closure may already be gone.
    return [gate = &gate](vel::FleetDriverDraft draft) -> QCoro::Task<vel::FailurePtr> {
      return answerOf(gate, QString::fromStdString(draft.toJson().dump()));
    };
  }
  // The gate pointer and the text are taken by value and so live in the coroutine itself while it
  // waits. An empty pointer is the action's sign of success.
  static QCoro::Task<vel::FailurePtr> answerOf(vtest::DeliveryGate<vel::Unit>* gate, QString asked)
  {
    const vel::Result<vel::Unit> r = co_await gate->wait(std::move(asked));
    co_return r.ok() ? vel::FailurePtr() : r.failurePtr();
  }
  // Blanks are put round most fields on purpose. The draft must come out without them, except in
  // the password, where they belong to what was typed.
  void fill(vel::FleetDriverDialog& d)
  {
    d.setName(QStringLiteral(" Sara Ali "));
    d.setPhone(QStringLiteral(" +966550000504 "));
    d.setEmail(QStringLiteral("sara@drivers.demo.test "));
    d.setPassword(QStringLiteral(" pass-word "));
    d.setVehicle(QStringLiteral("bicycle"));
    d.setPlate(QStringLiteral(" RUH 9 "));
  }
  // It holds one entry per save, with the draft's JSON as the text asked. Its size therefore shows
  // whether a save was handed over at all.
  vtest::DeliveryGate<vel::Unit> gate;
};

TEST_F(FleetDriverDialogTest, AnAddedDriverPassesItsFieldErrorsThenSavesOnceWithItsDraft)
{
  // No driver is given, so this is the adding dialog, where a password is required.
  vel::FleetDriverDialog d(std::nullopt, QStringLiteral("SAR"), submit());
  // Checks the list model's consistency by itself for as long as it lives, and reports a broken
  // rule as it happens.
  QAbstractItemModelTester tester(d.vehicles());
  EXPECT_FALSE(d.isEdit());
  EXPECT_EQ(d.title(), QStringLiteral("Add driver"));
  EXPECT_EQ(d.vehicle(), QStringLiteral("motorcycle"));
  ASSERT_EQ(d.vehicleRows().rows().size(), 4u) << "the four vehicles, nothing more";

  // All fields but the e-mail get a bad text; the e-mail stays untouched and must be reported as
  // well. One save has to mark every failing field, not stop at the first.
  d.setName(QStringLiteral("a"));
  d.setPhone(QStringLiteral("+"));
  d.setPassword(QStringLiteral("1234567"));
  d.setCashCap(QStringLiteral("12.345"));
  d.setMaxConcurrent(QStringLiteral("2.5"));
  d.save();
  EXPECT_TRUE(gate.calls.empty()) << "nothing is handed over while a field fails";
  EXPECT_FALSE(d.busy());
  EXPECT_EQ(d.nameError(), QStringLiteral("This field is required"));
  EXPECT_EQ(d.phoneError(), QStringLiteral("Enter a valid phone number"));
  EXPECT_EQ(d.emailError(), QStringLiteral("This field is required"));
  EXPECT_EQ(d.passwordError(), QStringLiteral("Password must be at least 8 characters"));
  EXPECT_EQ(d.cashCapError(), QStringLiteral("Invalid number")) << "more decimals than the riyal has";
  EXPECT_EQ(d.maxConcurrentError(), QStringLiteral("Invalid number"));

  fill(d);
  // Arabic-Indic digits with the Arabic decimal separator, meaning 12.5. With the riyal's two
  // decimals that is 1250 minor units, the cash_cap expected below.
  d.setCashCap(QStringLiteral("١٢٫٥"));
  d.setMaxConcurrent(QStringLiteral(" 3 "));
  d.save();
  ASSERT_EQ(gate.calls.size(), 1u);
  // ordered_json keeps its keys in order and compares them in order, so the expected text must
  // list them as the draft writes them.
  EXPECT_EQ(Json::parse(gate.calls[0].asked.toStdString()), Json::parse(R"({"name": "Sara Ali",
      "email": "sara@drivers.demo.test", "phone": "+966550000504", "password": " pass-word ",
      "vehicle_type": "bicycle", "vehicle_plate": "RUH 9", "cash_cap": 1250, "max_concurrent_deliveries": 3})"));
  EXPECT_TRUE(d.busy());
  EXPECT_TRUE(d.nameError().isEmpty());
  // Neither call may have an effect while the first save is unanswered: a second save could add
  // the driver twice, and a cancel would leave the answer without a dialog.
  d.save();
  d.cancel();
  EXPECT_EQ(gate.calls.size(), 1u) << "one save at a time";
  EXPECT_FALSE(d.outcome()) << "cancel waits while busy";

  // Refused: the dialog stays with the message, and may save again.
  gate.answer(0, vel::DeliveryFailure(QStringLiteral("The e-mail is taken"), QStringLiteral("validation_failed"), 422));
  EXPECT_FALSE(d.busy());
  EXPECT_FALSE(d.outcome());
  EXPECT_EQ(d.error(), QStringLiteral("The e-mail is taken"));
  // Both optional fields are emptied after having held values. The second draft must leave their
  // keys out, neither sending 0 nor repeating the 1250 and 3 of the first.
  d.setCashCap(QString());
  d.setMaxConcurrent(QString());
  d.save();
  ASSERT_EQ(gate.calls.size(), 2u);
  EXPECT_TRUE(d.error().isEmpty()) << "the last error goes as the next save starts";
  const Json second = Json::parse(gate.calls[1].asked.toStdString());
  EXPECT_FALSE(second.contains("cash_cap"));
  EXPECT_FALSE(second.contains("max_concurrent_deliveries"));
  // Success ends the dialog by itself, with no further call from the test.
  gate.answer(1, vel::Unit{});
  EXPECT_EQ(d.outcome(), vel::FleetDriverDialog::Outcome::saved);
}

TEST_F(FleetDriverDialogTest, AnEditStartsFromTheDriverAndKeepsAVehicleTheTillDoesNotKnow)
{
  vel::FleetDriver driver = dialogKhalid();
  // The three changes set up the edge cases of an edit: a vehicle outside the four known, a cap of
  // 0 and no maximum at all.
  driver.vehicleType = QStringLiteral("truck");
  driver.cashCap = 0;
  driver.maxConcurrentDeliveries.reset();
  vel::FleetDriverDialog d(driver, QStringLiteral("KWD"), submit());
  EXPECT_TRUE(d.isEdit());
  EXPECT_EQ(d.title(), QStringLiteral("Edit driver"));
  EXPECT_EQ(d.name(), QStringLiteral("Khalid Al-Otaibi"));
  EXPECT_EQ(d.plate(), QStringLiteral("RUH 1234"));
  // The Kuwaiti dinar has three decimals, so 0 is shown as 0.000. A cap of 0 is a real limit and
  // must not be shown as an empty field.
  EXPECT_EQ(d.cashCap(), QStringLiteral("0.000")) << "a cap of 0 in the currency's decimals";
  EXPECT_TRUE(d.maxConcurrent().isEmpty());
  // The four known vehicles and the driver's own, added last with its raw word as the label. It is
  // selected at index 4, counted from 0.
  ASSERT_EQ(d.vehicleRows().rows().size(), 5u);
  EXPECT_EQ(d.vehicleRows().rows().back(), (vel::FleetVehicleRow{QStringLiteral("truck"), QStringLiteral("truck")}));
  EXPECT_EQ(d.vehicleIndex(), 4);
  d.setVehicle(QStringLiteral("hovercraft"));
  EXPECT_EQ(d.vehicle(), QStringLiteral("truck")) << "only an offered vehicle is taken";

  d.save();
  ASSERT_EQ(gate.calls.size(), 1u);
  const Json sent = Json::parse(gate.calls[0].asked.toStdString());
  // Saved without touching the vehicle, the unknown word goes back as it came. Falling back to a
  // known vehicle would change the driver unnoticed.
  EXPECT_EQ(sent["vehicle_type"], "truck");
  EXPECT_FALSE(sent.contains("password")) << "an edit sets no password";
  // The 0 is sent as a number, unlike an emptied field, whose key is left out.
  EXPECT_EQ(sent["cash_cap"], 0);

  // Closed by its close button while saving: the late answer changes nothing.
  d.close();
  // Unlike cancel, close works while a save is in flight. The save itself goes on waiting, which
  // is why its answer can still arrive below.
  EXPECT_EQ(d.outcome(), vel::FleetDriverDialog::Outcome::closed);
  gate.answer(0, vel::DeliveryFailure(QStringLiteral("late"), std::nullopt, 500));
  EXPECT_EQ(d.outcome(), vel::FleetDriverDialog::Outcome::closed);
  EXPECT_TRUE(d.error().isEmpty());
}

// result has three meanings to keep apart: no value after a cancel, an empty text when confirmed
// without a password, and the password typed.
TEST_F(FleetDriverDialogTest, TheResetTakesAnEmptyPasswordOrOneOfEightAndCancelGivesNone)
{
  vel::FleetResetPasswordDialog refused(QStringLiteral("Khalid"));
  refused.setPassword(QStringLiteral("1234567"));
  // A refused confirm leaves the dialog open with its error, and cancel can still end it.
  refused.confirm();
  EXPECT_FALSE(refused.isDone());
  EXPECT_EQ(refused.error(), QStringLiteral("Password must be at least 8 characters"));
  refused.cancel();
  EXPECT_TRUE(refused.isDone());
  EXPECT_EQ(refused.result(), std::nullopt);

  vel::FleetResetPasswordDialog empty(QStringLiteral("Khalid"));
  empty.confirm();
  // The comparison holds only if result has a value. A dialog that was cancelled or is still open
  // would give no value and fail here.
  EXPECT_EQ(empty.result(), QString()) << "confirmed empty: the back end makes one up";
}

// A clipboard that is just a text. Tests write held directly to play another program that copies
// something, which the secret clipboard is not told about.
class FleetRecordingClipboard final : public vel::ClipboardPort {
 public:
  QString text() override { return held; }
  void setText(const QString& text) override { held = text; }
  QString held;
};

TEST_F(FleetDriverDialogTest, ACopiedPasswordLeavesTheClipboardAMinuteLaterUnlessSomethingElseCameSince)
{
  // Made before the secret clipboard and destroyed after it, since the clearing runs on this
  // clock's time.
  vel::FakeClock clock;
  FleetRecordingClipboard port;
  vel::SecretClipboard secrets(port);
  vel::FleetTemporaryPasswordDialog shown(QStringLiteral("Temp-1501"), secrets);
  QSignalSpy copied(&shown, &vel::FleetTemporaryPasswordDialog::copied);
  shown.copy();
  // The second copy announces itself again although the clipboard already holds the same text.
  shown.copy();
  EXPECT_EQ(port.held, QStringLiteral("Temp-1501"));
  EXPECT_EQ(copied.count(), 2) << "\"Copied\" each time";
  EXPECT_FALSE(shown.isDone()) << "copying keeps the dialog open";
  shown.done();
  EXPECT_TRUE(shown.isDone());

  // The clock has not moved since the copies, so this is one millisecond short of the limit. The
  // next step of 1 reaches it exactly, which pins the moment of clearing.
  clock.advance(vel::SecretClipboard::kClearAfterMs - 1);
  EXPECT_EQ(port.held, QStringLiteral("Temp-1501"));
  // The dialog is done by now. The clearing belongs to the secret clipboard, so that object has to
  // live on after the dialog is closed.
  clock.advance(1);
  EXPECT_TRUE(port.held.isEmpty()) << "cleared after the dialog closed too";

  secrets.copy(QStringLiteral("Temp-2502"));
  port.held = QStringLiteral("an order number the cashier copied");
  // The time is up for Temp-2502, but the clipboard holds another text by then. The clearing must
  // compare before it empties, or it would wipe what the cashier copied since.
  clock.advance(vel::SecretClipboard::kClearAfterMs);
  EXPECT_EQ(port.held, QStringLiteral("an order number the cashier copied"));
}

}  // namespace
