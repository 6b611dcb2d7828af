// The change-PIN dialog's checks and its one change call: what is refused
// before anything is sent, what is sent for each proof, and how a refusal
// of the back end reads.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QSignalSpy>

#include <deque>

#include "core/errors/error_texts.h"
#include "core/i18n/app_i18n.h"
#include "features/settings/presentation/change_pin_dialog_model.h"
#include "memory_prefs.h"
#include "test_support.h"

namespace vel {
namespace {

// One recorded call with its arguments as received. The two proofs stay optional so that a test
// can tell a proof left out from one sent empty.
struct PinChangeCall {
  std::optional<QString> currentPin;
  QString newPin;
  QString token;
  std::optional<QString> password;
};

// Records every change and answers the next queued refusal (none: taken).
class RecordingPinChanger final : public PinChanger {
 public:
  // The body never waits, and a QCoro task starts running when called, so the call is recorded and
  // answered before setPin returns.
  QCoro::Task<std::optional<PinChangeFailure>> setPin(std::optional<QString> currentPin, QString newPin, QString token,
                                                      std::optional<QString> password) override
  {
    calls.push_back({currentPin, newPin, token, password});
    std::optional<PinChangeFailure> answer;
    // Each call uses up one queued answer. With the queue empty the result stays nullopt, which
    // means the change was taken, so tests of success queue nothing.
    if (!answers.empty()) {
      answer = answers.front();
      answers.pop_front();
    }
    co_return answer;
  }
  std::vector<PinChangeCall> calls;
  std::deque<std::optional<PinChangeFailure>> answers;
};

// All dialogs of a test share one changer and one set of preferences, so the calls of several
// dialogs add up in a single list, in the order they were sent.
class ChangePinDialogTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::setLanguage(prefs, QStringLiteral("en"));
    // Waiting here makes sure the token is stored before any dialog submits; without one, submit
    // refuses and sends nothing.
    prefs.putString(QStringLiteral("token"), QStringLiteral("tok-1")).waitForFinished();
  }
  std::unique_ptr<ChangePinDialogModel> dialog(bool passwordOnly = false,
                                               std::function<void(const QString&)> onSuccess = {})
  {
    return std::make_unique<ChangePinDialogModel>(changer, prefs, passwordOnly, QString(), std::move(onSuccess));
  }
  vtest::MemoryPrefs prefs;
  RecordingPinChanger changer;
};

// Each row has one thing wrong and the rest right, so the error can come only from the check it
// names. "three digits" repeats 123 in both fields, for instance, so that it cannot fail as a
// mismatch.
TEST_F(ChangePinDialogTest, LocalChecksRefuseInOrderWithoutARequest)
{
  struct Case {
    const char* what;
    QString proof, pin, confirm;
    const char* errorKey;
  };
  const std::vector<Case> cases = {
      {"no proof", QString(), "1234", "1234", "Enter your current PIN"},
      {"three digits", "1111", "123", "123", "PIN must be 4 to 6 digits"},
      {"mismatch", "1111", "1234", "1243", "PINs do not match"},
  };
  for (const Case& c : cases) {
    // A fresh dialog for each row keeps an earlier error from passing for this one's.
    auto d = dialog();
    d->setProof(c.proof);
    d->setNewPin(c.pin);
    d->setConfirmPin(c.confirm);
    d->submit();
    // Read straight after submit without waiting: the local checks answer at once.
    EXPECT_EQ(d->error(), translate(QString::fromLatin1(c.errorKey))) << c.what;
    EXPECT_FALSE(d->busy()) << c.what;
  }
  EXPECT_TRUE(changer.calls.empty());
}

// Only the PINs have to be typed again after a mismatch. The password is compared with its spaces,
// since trimming it would change what the user entered.
TEST_F(ChangePinDialogTest, AMismatchEmptiesBothPinFieldsAndKeepsTheProof)
{
  auto d = dialog();
  d->setProofMode(QStringLiteral("password"));
  d->setProof(QStringLiteral("  secret "));
  d->setNewPin(QStringLiteral("1234"));
  d->setConfirmPin(QStringLiteral("4321"));
  d->submit();
  EXPECT_EQ(d->newPin(), QString());
  EXPECT_EQ(d->confirmPin(), QString());
  EXPECT_EQ(d->proof(), QStringLiteral("  secret "));
  // Switching the proof empties it and the error.
  d->setProofMode(QStringLiteral("currentPin"));
  EXPECT_EQ(d->proof(), QString());
  EXPECT_EQ(d->error(), QString());
}

// The setters filter what is typed, so newPin() can differ from what was set: a seventh digit is
// cut off, and Arabic-Indic digits are dropped rather than converted.
TEST_F(ChangePinDialogTest, PinFieldsTakeSixAsciiDigitsAtMost)
{
  auto d = dialog();
  d->setNewPin(QStringLiteral("1234567"));
  EXPECT_EQ(d->newPin(), QStringLiteral("123456"));
  d->setNewPin(QString::fromUtf16(u"١٢٣٤"));
  EXPECT_EQ(d->newPin(), QString());
  // A new dialog asks for the current PIN, so its proof is filtered to digits as well; in password
  // mode it is kept as typed.
  d->setProof(QStringLiteral("12a4"));
  EXPECT_EQ(d->proof(), QStringLiteral("124"));
  // Four and six are the two ends of the allowed length. "12 34" has five characters and fails
  // only for its space.
  EXPECT_TRUE(ChangePinDialogModel::pinFormatValid(QStringLiteral("1234")));
  EXPECT_TRUE(ChangePinDialogModel::pinFormatValid(QStringLiteral("123456")));
  EXPECT_FALSE(ChangePinDialogModel::pinFormatValid(QStringLiteral("12 34")));
}

TEST_F(ChangePinDialogTest, EachProofSendsItsOwnFieldAsTyped)
{
  auto byPin = dialog();
  // The spy must be connected before submit, or the signal could go by unseen.
  QSignalSpy closed(byPin.get(), &ChangePinDialogModel::finished);
  byPin->setProof(QStringLiteral("2468"));
  byPin->setNewPin(QStringLiteral("13579"));
  byPin->setConfirmPin(QStringLiteral("13579"));
  byPin->submit();
  ASSERT_TRUE(vtest::waitUntil([&] { return closed.size() == 1; }));
  EXPECT_EQ(closed.front().front().toBool(), true);

  auto byPassword = dialog(true);
  EXPECT_EQ(byPassword->proofMode(), QStringLiteral("password"));
  // With passwordOnly set, a change of proof mode is ignored rather than reported.
  byPassword->setProofMode(QStringLiteral("currentPin"));
  EXPECT_EQ(byPassword->proofMode(), QStringLiteral("password"));
  QString handed;
  auto withCallback = dialog(true, [&](const QString& pin) { handed = pin; });
  withCallback->setProof(QStringLiteral(" pass word "));
  withCallback->setNewPin(QStringLiteral("8642"));
  withCallback->setConfirmPin(QStringLiteral("8642"));
  withCallback->submit();
  ASSERT_TRUE(vtest::waitUntil([&] { return handed == u"8642"; }));
  // The caller closes it: it stays busy.
  EXPECT_TRUE(withCallback->busy());

  // byPassword never submits, so the two calls come from byPin and withCallback, in that order.
  // The assertion also guards the indexing below.
  ASSERT_EQ(changer.calls.size(), 2u);
  EXPECT_EQ(changer.calls[0].currentPin, QStringLiteral("2468"));
  EXPECT_EQ(changer.calls[0].password, std::nullopt);
  EXPECT_EQ(changer.calls[0].token, QStringLiteral("tok-1"));
  EXPECT_EQ(changer.calls[1].currentPin, std::nullopt);
  EXPECT_EQ(changer.calls[1].password, QStringLiteral(" pass word "));
  EXPECT_EQ(changer.calls[1].newPin, QStringLiteral("8642"));
}

// The same dialog is submitted twice. The refusal for the missing token leaves its fields filled,
// so once a token is back the second submit goes through to the changer.
TEST_F(ChangePinDialogTest, NoTokenSendsNothingAndARefusalReadsByItsKey)
{
  prefs.removeData(QStringLiteral("token")).waitForFinished();
  auto d = dialog();
  d->setProof(QStringLiteral("2468"));
  d->setNewPin(QStringLiteral("1357"));
  d->setConfirmPin(QStringLiteral("1357"));
  d->submit();
  EXPECT_EQ(d->error(), translate(QStringLiteral("Session expired, please log in again")));
  EXPECT_TRUE(changer.calls.empty());

  prefs.putString(QStringLiteral("token"), QStringLiteral("tok-2")).waitForFinished();
  // Queued before submit, because the changer picks its answer during the call.
  changer.answers.push_back(PinChangeFailure{QStringLiteral("pos_pin_err_locked_minutes"), {{"minutes", "5"}}});
  d->submit();
  ASSERT_TRUE(vtest::waitUntil([&] { return !d->busy() && !d->error().isEmpty(); }));
  // Only the number is checked: it shows that the failure's parameter reached the text, whatever
  // the wording around it.
  EXPECT_TRUE(d->error().contains(u'5')) << d->error().toStdString();
}

}  // namespace
}  // namespace vel
