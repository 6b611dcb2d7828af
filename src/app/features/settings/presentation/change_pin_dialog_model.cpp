/*
 * Holds the dialog's fields as the user types, checks them on submit and sends one change at a
 * time, then ends the dialog through a single finished signal. The setters filter the input and
 * emit changed only when there is something to update; submit runs the local checks and hands over
 * to the send coroutine with busy_ set. busy_ blocks a second submit, Cancel and a switch of
 * proof, while dismiss still works, so send looks at closed_ once the answer is back.
 */
#include "features/settings/presentation/change_pin_dialog_model.h"

#include <QCoroTask>

#include <optional>

#include "core/errors/error_texts.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

ChangePinDialogModel::ChangePinDialogModel(PinChanger& changer, CacheHelper& prefs, bool passwordOnly, QString title,
                                           std::function<void(const QString&)> onSuccess, QObject* parent)
    : QObject(parent),
      changer_(changer),
      prefs_(prefs),
      passwordOnly_(passwordOnly),
      title_(title.isEmpty() ? translate(QStringLiteral("Change PIN")) : std::move(title)),
      onSuccess_(std::move(onSuccess)),
      proofByPassword_(passwordOnly)
{
}

void ChangePinDialogModel::setProofMode(const QString& mode)
{
  if (passwordOnly_ || busy_) return;
  const bool byPassword = mode == u"password";
  if (byPassword == proofByPassword_) return;
  proofByPassword_ = byPassword;
  // A PIN typed as proof must not stay behind as a password, or the reverse, so the switch starts
  // with an empty field.
  proof_.clear();
  error_.clear();
  emit changed();
}

void ChangePinDialogModel::setProof(const QString& text)
{
  // The current PIN field takes digits only; a password is any text.
  const QString kept = proofByPassword_ ? text : pinDigits(text);
  if (kept == proof_) return;
  proof_ = kept;
  emit changed();
}

// Drops every other character and stops at the sixth digit: "12a34567" gives "123456". Digits of
// other scripts, such as Arabic-Indic ones, are dropped too.
QString ChangePinDialogModel::pinDigits(const QString& text)
{
  QString digits;
  for (QChar c : text) {
    if (c >= u'0' && c <= u'9') digits += c;
    if (digits.size() == 6) break;
  }
  return digits;
}

bool ChangePinDialogModel::pinFormatValid(const QString& pin)
{
  // The last test rejects what pinDigits would alter: "12a4" has a valid length but comes back as
  // "124".
  return pin.size() >= 4 && pin.size() <= 6 && pinDigits(pin) == pin;
}

void ChangePinDialogModel::setNewPin(const QString& text)
{
  const QString kept = pinDigits(text);
  // With an error showing, even an unchanged text goes on, so that the error is cleared and the
  // view told.
  if (kept == newPin_ && error_.isEmpty()) return;
  newPin_ = kept;
  error_.clear();
  emit changed();
}

void ChangePinDialogModel::setConfirmPin(const QString& text)
{
  const QString kept = pinDigits(text);
  if (kept == confirmPin_ && error_.isEmpty()) return;
  confirmPin_ = kept;
  error_.clear();
  emit changed();
}

void ChangePinDialogModel::submit()
{
  if (busy_ || closed_) return;
  error_.clear();
  const auto fail = [this](const char* key) {
    error_ = translate(QString::fromLatin1(key));
    emit changed();
  };
  // Trimming serves this check only; the proof itself is sent with its spaces.
  if (proof_.trimmed().isEmpty())
    return fail(proofByPassword_ ? "Enter your password" : "Enter your current PIN");
  if (!pinFormatValid(newPin_)) return fail("PIN must be 4 to 6 digits");
  // Either entry may hold the typing mistake, so both are emptied and typed again.
  if (newPin_ != confirmPin_) {
    newPin_.clear();
    confirmPin_.clear();
    return fail("PINs do not match");
  }
  const std::optional<QString> token = prefs_.getDataString(QStringLiteral("token"));
  if (!token || token->isEmpty()) return fail("Session expired, please log in again");
  busy_ = true;
  emit changed();
  send(newPin_);
}

QCoro::Task<void> ChangePinDialogModel::send(QString newPin)
{
  // The dialog can be deleted while the call is awaited, so its members are touched afterwards
  // only through this guarded pointer. newPin is a parameter by value and lives in the coroutine's
  // own frame.
  QPointer<ChangePinDialogModel> self(this);
  PinChanger& changer = changer_;
  const QString token = prefs_.getDataString(QStringLiteral("token")).value_or(QString());
  // The proof goes as typed.
  std::optional<QString> current = proofByPassword_ ? std::nullopt : std::optional<QString>(proof_);
  std::optional<QString> password = proofByPassword_ ? std::optional<QString>(proof_) : std::nullopt;
  std::optional<QString> failure;
  try {
    const std::optional<PinChangeFailure> refused =
        co_await changer.setPin(std::move(current), newPin, token, std::move(password));
    if (refused) {
      // The PIN refusals' texts are the error texts' own, in the UI's language.
      TrArgs args;
      for (auto it = refused->args.cbegin(); it != refused->args.cend(); ++it) args.insert(it.key(), it.value());
      failure = ErrorTexts::text(refused->key.isEmpty() ? QStringLiteral("pos_pin_err_unknown") : refused->key, args);
    }
  } catch (...) {
    reportCaught(u"changing the POS PIN");
    failure = ErrorTexts::text(QStringLiteral("pos_pin_err_unknown"));
  }
  // An answer that comes after dismiss is dropped: no error, no notice and no onSuccess_.
  if (!self || self->closed_) co_return;
  if (failure) {
    self->busy_ = false;
    self->error_ = *failure;
    emit self->changed();
    co_return;
  }
  if (self->onSuccess_) {
    // Busy until its caller closes it.
    self->onSuccess_(newPin);
    co_return;
  }
  AppNotice::showGlobal(translate(QStringLiteral("PIN changed successfully")), NoticeKind::success);
  self->close(true);
}

void ChangePinDialogModel::cancel()
{
  if (busy_) return;
  close(false);
}

void ChangePinDialogModel::dismiss() { close(QVariant()); }

void ChangePinDialogModel::close(const QVariant& result)
{
  if (closed_) return;
  // Set before the signal, so a handler of finished that calls back into the dialog cannot make it
  // emit twice.
  closed_ = true;
  emit finished(result);
}

}  // namespace vel
