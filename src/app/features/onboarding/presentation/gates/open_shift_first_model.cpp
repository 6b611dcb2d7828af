#include "features/onboarding/presentation/gates/open_shift_first_model.h"

#include <QCoroFuture>
#include <QCoroTask>
#include <QtCore/QPointer>

#include <nlohmann/json.hpp>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "features/shift/domain/shift_guard.h"
#include "core/errors/failures.h"

namespace vel {

namespace {
QString openShiftFirstModelPick(const char* ar, const char* en) { return QString::fromUtf8(isEnglishUi() ? en : ar); }

// A refusal that says the shift is already open: its body is the shift.
bool alreadyOpen(const TransportError& e)
{
  if (!e.response) return false;
  const auto& body = e.body();
  const QString code = body.is_object() && body.contains("code") && body["code"].is_string()
                           ? QString::fromStdString(body["code"].get<std::string>())
                           : QString();
  return code == QLatin1String("shift_already_open") || (e.status() == 409 && body.is_object());
}
}  // namespace

QString openingCashAfterKey(const QString& amount, const QString& key)
{
  if (key == QLatin1String("<")) return amount.isEmpty() ? amount : amount.left(amount.size() - 1);
  if (key == QLatin1String(".")) {
    if (amount.contains(QLatin1Char('.'))) return amount;
    return amount.isEmpty() ? QStringLiteral("0.") : amount + QLatin1Char('.');
  }
  if (key.size() != 1 || key.at(0) < QLatin1Char('0') || key.at(0) > QLatin1Char('9')) return amount;
  const qsizetype dot = amount.indexOf(QLatin1Char('.'));
  if (dot >= 0 && amount.size() - dot - 1 >= 2) return amount;
  if (dot < 0 && amount.size() >= 9) return amount;
  if (amount == QLatin1String("0")) return key;
  return amount + key;
}

OpenShiftFirstModel::OpenShiftFirstModel(QObject* parent)
    : QObject(parent), key_(QStringLiteral("shift-open-first-") + QString::number(Clock::now().toMSecsSinceEpoch() * 1000))
{
}

void OpenShiftFirstModel::setHttp(HttpHelper* http)
{
  if (http_ == http) return;
  http_ = http;
  emit httpChanged();
}

void OpenShiftFirstModel::setPrefs(CacheHelper* prefs)
{
  if (prefs_ == prefs) return;
  prefs_ = prefs;
  emit prefsChanged();
}

void OpenShiftFirstModel::press(const QString& key)
{
  if (busy_) return;
  error_.clear();
  amount_ = openingCashAfterKey(amount_, key);
  emit changed();
}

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
  bool ok = false;
  const double cash = shownAmount().toDouble(&ok);
  if (!ok || cash < 0) {
    error_ = openShiftFirstModelPick("اكتب مبلغ صحيح", "Enter a valid amount");
    emit changed();
    return;
  }
  busy_ = true;
  error_.clear();
  emit changed();
  runOpen(cash);
}

namespace {

nlohmann::ordered_json openBody(double cash) { return nlohmann::ordered_json{{"opening_cash", cash}}; }

HttpHeaders keyHeader(const QString& key)
{
  HttpHeaders h;
  h.set("Idempotency-Key", key.toUtf8());
  return h;
}

struct OpenAnswer {
  std::optional<QString> shift;  // the record to keep, when it has an id
  int carried = 0;
};

// The shift is the answer's "shift" object, else the answer itself.
OpenAnswer readAnswer(const nlohmann::ordered_json& answer)
{
  OpenAnswer out;
  const nlohmann::ordered_json shift =
      answer.is_object() && answer.contains("shift") && answer["shift"].is_object() ? answer["shift"] : answer;
  const bool hasId = shift.is_object() && shift.contains("id") && !shift["id"].is_null() &&
                     !(shift["id"].is_string() && shift["id"].get<std::string>().empty());
  if (hasId) out.shift = QString::fromStdString(shift.dump());
  if (answer.is_object() && answer.contains("carried_order_ids") && answer["carried_order_ids"].is_array())
    out.carried = int(answer["carried_order_ids"].size());
  return out;
}

QString carriedNotice(int count)
{
  const QString n = QString::number(count);
  return isEnglishUi() ? QStringLiteral("This shift took ") + n +
                           QStringLiteral(" open order(s) from the last shift — see Orders.")
                     : QStringLiteral("الوردية دي استلمت ") + n +
                           QStringLiteral(" طلب مفتوح من الوردية اللي فاتت — تلاقيهم في الطلبات.");
}

QString failureText(const ServerFailure& failure)
{
  return failure.hasServerMessage && !failure.message.trimmed().isEmpty() ? failure.message
                                                                           : AppNotice::messageFor(failure);
}

}  // namespace

QCoro::Task<void> OpenShiftFirstModel::runOpen(double cash)
{
  QPointer<OpenShiftFirstModel> self(this);
  HttpResult r = HttpHelper::unsent();
  if (http_)
    r = co_await http_->postDataWithToken(http_->token(), QString::fromLatin1("/store/shift/open"), openBody(cash), keyHeader(key_));
  if (!self) co_return;
  OpenAnswer answer;
  if (r.ok()) {
    answer = readAnswer(r.data());
  } else if (alreadyOpen(r.error())) {
    answer = readAnswer(r.error().body());
  } else {
    busy_ = false;
    error_ = failureText(r.failure());
    if (attached_) emit changed();
    co_return;
  }
  if (answer.shift && prefs_) co_await prefs_->putString(ShiftGuard::kShiftKey, *answer.shift);
  if (!self || !attached_) co_return;
  busy_ = false;
  emit changed();
  emit opened(answer.carried);
  if (answer.carried > 0) AppNotice::showGlobal(carriedNotice(answer.carried));
}

}  // namespace vel
