/*
 * Drives the opening-cash keypad and opens the shift with the typed amount. Pad and keyboard both
 * go through press(), which edits the text by openingCashAfterKey(), and open() checks the amount
 * before runOpen() calls the back end. busy_ locks typing and opening during that call, and fail()
 * releases it for another try. On success the shift is stored first, and only then does the model
 * signal opened().
 */
#include "features/onboarding/presentation/gates/open_shift_first_model.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <nlohmann/json.hpp>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/money/decimal.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "core/utils/json_readers.h"
#include "core/widgets/notices/app_notice.h"
#include "features/shift/data/shift_repo.h"
#include "features/shift/domain/entities/shift_entity.h"

namespace vel {

namespace {
QString openShiftFirstModelPick(const char* ar, const char* en) { return QString::fromUtf8(!isArabicUi() ? en : ar); }
}  // namespace

// Returns the text after one key and gives it back unchanged when the key does not fit. "<" drops
// the last character, and "." on an empty text gives "0.".
QString openingCashAfterKey(const QString& amount, const QString& key)
{
  if (key == QLatin1String("<")) return amount.isEmpty() ? amount : amount.left(amount.size() - 1);
  if (key == QLatin1String(".")) {
    if (amount.contains(QLatin1Char('.'))) return amount;
    return amount.isEmpty() ? QStringLiteral("0.") : amount + QLatin1Char('.');
  }
  if (key.size() != 1 || key.at(0) < QLatin1Char('0') || key.at(0) > QLatin1Char('9')) return amount;
  const qsizetype dot = amount.indexOf(QLatin1Char('.'));
  // Two decimals at most: "12.3" takes a 4 and becomes "12.34", which then ignores further digits.
  if (dot >= 0 && amount.size() - dot - 1 >= 2) return amount;
  // Without a point the text stops at nine digits; a point and two decimals may still follow.
  if (dot < 0 && amount.size() >= 9) return amount;
  // The digit replaces a lone zero, so "0" and then 5 gives "5", not "05".
  if (amount == QLatin1String("0")) return key;
  return amount + key;
}

// The key is made once per model and runOpen() sends it with every attempt, so a retry after a
// failure carries the same key as the first try.
OpenShiftFirstModel::OpenShiftFirstModel(QObject* parent)
    : QObject(parent), key_(QStringLiteral("shift-open-first-") + QString::number(Clock::now().toMSecsSinceEpoch() * 1000))
{
}

void OpenShiftFirstModel::setShift(ShiftGuard* shift)
{
  if (shift_ == shift) return;
  shift_ = shift;
  emit shiftChanged();
}

void OpenShiftFirstModel::press(const QString& key)
{
  if (busy_) return;
  error_.clear();
  amount_ = openingCashAfterKey(amount_, key);
  emit changed();
}

// True means the key was used up here. That holds during a running call too, when press() and
// open() do nothing.
bool OpenShiftFirstModel::handleKey(const QString& text, int key)
{
  if (key == Qt::Key_Backspace) {
    press(QStringLiteral("<"));
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    open();
    return true;
  }
  if (text.size() == 1 && ((text.at(0) >= QLatin1Char('0') && text.at(0) <= QLatin1Char('9')) || text.at(0) == QLatin1Char('.'))) {
    press(text);
    return true;
  }
  return false;
}

void OpenShiftFirstModel::open()
{
  if (busy_) return;
  const std::optional<Decimal> cash = Decimal::parse(shownAmount());
  if (!cash || cash->isNegative()) {
    error_ = openShiftFirstModelPick("اكتب مبلغ صحيح", "Enter a valid amount");
    emit changed();
    return;
  }
  // Set before the coroutine starts, so a second Enter cannot send another request.
  busy_ = true;
  error_.clear();
  emit changed();
  (void)runOpen(QPointer<OpenShiftFirstModel>(this), *cash);
}

void OpenShiftFirstModel::fail(const QString& text)
{
  busy_ = false;
  error_ = text;
  // The text is stored in any case, but a detached model does not signal it.
  if (attached_) emit changed();
}

namespace {

QString carriedNotice(int count)
{
  const QString n = QString::number(count);
  return !isArabicUi() ? QStringLiteral("This shift took ") + n +
                           QStringLiteral(" open order(s) from the last shift — see Orders.")
                     : QStringLiteral("الوردية دي استلمت ") + n +
                           QStringLiteral(" طلب مفتوح من الوردية اللي فاتت — تلاقيهم في الطلبات.");
}

// The server's message when the failure carries one, else the friendly text.
QString openShiftFirstFailureText(const ServerFailure& failure)
{
  return failure.hasServerMessage && !failure.message.trimmed().isEmpty() ? failure.message
                                                                           : AppNotice::messageFor(failure);
}

}  // namespace

// Works through the guarded pointer because the model can be destroyed during any of the waits;
// the amount is a copy for the same reason.
QCoro::Task<void> OpenShiftFirstModel::runOpen(QPointer<OpenShiftFirstModel> self, Decimal cash)
{
  const QPointer<ShiftGuard> guard = self->shift_;
  if (!guard) {
    self->fail(openShiftFirstFailureText(HttpHelper::unsent().failure()));
    co_return;
  }
  // Copied into the coroutine, so it stays valid if the model goes during the call.
  const QString key = self->key_;
  const ShiftCall<nlohmann::ordered_json> call = co_await guard->repo().openShift(key, cash);
  if (!self) co_return;
  nlohmann::ordered_json answer;
  if (call) {
    answer = call.value();
  } else if (call.error().kind == ShiftCallError::Kind::alreadyOpen) {
    // Already open counts as opened: the refusal holds the shift.
    answer = call.error().refusal->body;
  } else {
    const ShiftCallError& e = call.error();
    self->fail(e.isHttp() ? openShiftFirstFailureText(e.httpFailure()) : AppNotice::messageFor(QVariant(e.text())));
    co_return;
  }
  // The answer may hold the record under "shift" or be the record itself; both are read.
  const nlohmann::ordered_json& inner = jsonField(answer, "shift");
  std::optional<ShiftEntity> shift;
  try {
    shift = ShiftEntity::fromJson(inner.is_object() ? inner : answer);
  } catch (const ShiftFormatError& e) {
    self->fail(AppNotice::messageFor(QVariant(QString::fromUtf8(e.what()))));
    co_return;
  }
  if (!guard) co_return;
  // A record without an id is not kept: the back end is asked instead.
  if (!shift->id.isEmpty()) co_await guard->persist(*shift);
  else (void)co_await guard->syncFromBackend();
  // Comes after the storing, so a sheet that closed meanwhile still leaves the shift kept and
  // merely gets no signals.
  if (!self || !self->attached_) co_return;
  const nlohmann::ordered_json& carriedIds = jsonField(answer, "carried_order_ids");
  // A missing or malformed list counts as 0 and shows no notice; three ids give opened(3) and a
  // notice naming 3.
  const int carried = carriedIds.is_array() ? int(carriedIds.size()) : 0;
  self->busy_ = false;
  emit self->changed();
  emit self->opened(carried);
  // Uses only local values, so it still works if a handler of opened() destroyed the model.
  if (carried > 0) AppNotice::showGlobal(carriedNotice(carried));
}

}  // namespace vel
