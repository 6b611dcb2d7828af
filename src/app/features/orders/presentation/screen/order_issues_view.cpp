/*
 * Turns the complaints JSON from the back end into display rows and sends the manager's decisions
 * back. A load stores the raw issues, and show() rebuilds the rows from them with the expanded and
 * saving marks laid on top, so a change to either mark is followed by show(). Requests run as
 * coroutines that hold the model through a QPointer and check it after waiting, since the tab can
 * be gone by then. A load counter drops outdated list answers, and saving_ keeps a second decision
 * from starting before the first has ended. After an accepted decision the list is loaded again
 * before that lock is released.
 */
#include "features/orders/presentation/screen/order_issues_view.h"

#include <QCoroTask>
#include <QtCore/QUrl>


#include "core/currency/app_currency.h"
#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/money/decimal.h"
#include "core/network/http_helper.h"
#include "core/observability/report_caught.h"
#include "core/widgets/dialogs/vo_dialog.h"

namespace vel {
namespace {

// Reads a field leniently: text as it is, numbers as their digits, and an empty string for a
// missing key, null, a boolean or a nested value. Callers therefore test for empty and need no
// type checks of their own.
QString issueText(const nlohmann::ordered_json& j, const char* key)
{
  if (!j.is_object()) return QString();
  const auto it = j.find(key);
  if (it == j.end()) return QString();
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  if (it->is_number_integer()) return QString::number(it->get<qint64>());
  if (it->is_number()) return QString::number(it->get<double>());
  return QString();
}

QString issueTr(const char* key) { return translate(QString::fromLatin1(key)); }

QString issueTrNamed(const char* key, const char* name, const QString& value)
{
  return translateNamed(QString::fromLatin1(key), {{QString::fromLatin1(name), value}});
}

// The five known reasons become translation keys, so "late" looks up "issues.reason_late". Another
// word, or an empty one, is shown as it came instead of as a key with no translation.
QString reasonLabel(const QString& reason)
{
  if (reason == u"missing" || reason == u"wrong" || reason == u"quality" || reason == u"late" || reason == u"other")
    return translate(QStringLiteral("issues.reason_") + reason);
  return reason;
}

// An issue without a readable status counts as submitted, which leaves it open to a decision.
QString issueStatusOf(const nlohmann::ordered_json& issue)
{
  const QString s = issueText(issue, "status");
  return s.isEmpty() ? QStringLiteral("submitted") : s;
}

}  // namespace

// JSON numbers go through their printed text, not a double, so the decimal digits stay as written.
// With 2 decimals, 12.345 becomes 12.35 and -12.345 becomes -12.35. Text that does not parse, null
// and other types end as zero.
QString orderIssueMoney(const nlohmann::ordered_json& value, int decimals)
{
  Decimal amount;
  if (value.is_number()) {
    amount = Decimal::parse(QString::fromStdString(value.dump())).value_or(Decimal());
  } else if (value.is_string()) {
    amount = Decimal::parse(QString::fromStdString(value.get<std::string>()).trimmed()).value_or(Decimal());
  }
  return amount.roundHalfAwayFromZero(decimals).toFixed(decimals);
}

QString orderIssuePhoto(const nlohmann::ordered_json& value)
{
  if (!value.is_string()) return QString();
  const QUrl url(QString::fromStdString(value.get<std::string>()).trimmed(), QUrl::StrictMode);
  const QString scheme = url.scheme().toLower();
  if (!url.isValid() || url.host().isEmpty() || (scheme != u"http" && scheme != u"https")) return QString();
  return url.toString();
}

// Builds the display texts from one issue. The issue must be a JSON object, because value() throws
// on other types; runLoad() and runExpand() let only objects into the list. The expanded and
// saving marks stay false here and are set by show().
OrderIssueRow orderIssueRowOf(const nlohmann::ordered_json& issue, bool arabic, int decimals)
{
  OrderIssueRow r;
  r.id = issueText(issue, "id");
  static const nlohmann::ordered_json kNone;
  // The type is checked before indexing because operator[] on a const object needs the key to
  // exist. The static null stands in for a missing order, so the reference stays valid and the
  // lookups below give empty strings.
  const nlohmann::ordered_json& order =
      issue.contains("order") && issue["order"].is_object() ? issue["order"] : kNone;
  QString number = issueText(order, "order_number");
  // Without an order number, the first 8 characters of the issue's own id stand in: "a1b2c3d4e5"
  // is shown as "#a1b2c3d4".
  if (number.isEmpty()) number = QStringLiteral("#") + r.id.left(8);
  r.title = number + QStringLiteral(" · ") + reasonLabel(issueText(issue, "reason"));
  QStringList who;
  for (const char* key : {"customer_name", "customer_phone"}) {
    const QString v = issueText(order, key).trimmed();
    if (!v.isEmpty()) who << v;
  }
  r.subtitle = who.join(QStringLiteral(" · "));
  const QString requested = orderIssueMoney(issue.value("requested_amount", nlohmann::ordered_json()), decimals);
  r.requested = issueTrNamed("issues.requested", "amount", requested);
  r.partialHint = issueTrNamed("issues.partialHint", "amount", requested);
  const QString status = issueStatusOf(issue);
  // A decision can be made on just these two statuses. A status not known here reads as submitted
  // in a muted tone but offers no decision.
  r.actionable = status == u"submitted" || status == u"reviewing";
  if (status == u"submitted") { r.statusText = issueTr("issues.statusSubmitted"); r.statusTone = QStringLiteral("brand"); }
  else if (status == u"reviewing") { r.statusText = issueTr("issues.statusReviewing"); r.statusTone = QStringLiteral("brand"); }
  else if (status == u"approved") { r.statusText = issueTr("issues.statusApproved"); r.statusTone = QStringLiteral("green"); }
  else if (status == u"partially_approved") { r.statusText = issueTr("issues.statusPartial"); r.statusTone = QStringLiteral("green"); }
  else if (status == u"rejected") { r.statusText = issueTr("issues.statusRejected"); r.statusTone = QStringLiteral("red"); }
  else { r.statusText = issueTr("issues.statusSubmitted"); r.statusTone = QStringLiteral("muted"); }

  QStringList lines;
  if (issue.contains("lines") && issue["lines"].is_array()) {
    for (const auto& line : issue["lines"]) {
      if (!line.is_object()) continue;
      const QString ar = issueText(line, "name_ar"), en = issueText(line, "name_en");
      // The name in the interface's language wins, and the other language fills in when it is
      // empty.
      const QString name = arabic ? (ar.isEmpty() ? en : ar) : (en.isEmpty() ? ar : en);
      lines << name + QStringLiteral(" × ") + issueText(line, "quantity") + QStringLiteral(" — ") +
                   orderIssueMoney(line.value("claim_amount", nlohmann::ordered_json()), decimals);
    }
  }
  r.lines = lines.join(QLatin1Char('\n'));
  const QString note = issueText(issue, "note").trimmed();
  if (!note.isEmpty()) r.note = issueTrNamed("issues.note", "note", note);
  r.photo = orderIssuePhoto(issue.value("photo_url", nlohmann::ordered_json()));
  const QString why = issueText(issue, "decision_reason").trimmed();
  // The decision's reason is shown for a rejected issue alone, even if the back end sends one with
  // another status.
  if (status == u"rejected" && !why.isEmpty()) r.rejectedWhy = issueTrNamed("issues.rejectedWhy", "reason", why);
  return r;
}

std::optional<Decimal> orderIssuePartialAmount(const QString& typed, int decimals)
{
  const std::optional<Decimal> v = Decimal::parse(typed.trimmed());
  if (!v || v->isNegative() || v->isZero()) return std::nullopt;
  // A fraction the currency cannot pay would be rounded by someone later;
  // the manager sees the refusal now instead.
  if (v->roundHalfAwayFromZero(decimals) != *v) return std::nullopt;
  return v;
}

// The issue id is the key that tells rows apart in the list model. The strings are the role names
// a QML delegate reads, so renaming one here means renaming it there too.
OrderIssuesModel::OrderIssuesModel(QObject* parent)
    : QObject(parent),
      rows_([](const OrderIssueRow& r) { return r.id; },
            {{"issueId", [](const OrderIssueRow& r) { return QVariant(r.id); }},
             {"title", [](const OrderIssueRow& r) { return QVariant(r.title); }},
             {"subtitle", [](const OrderIssueRow& r) { return QVariant(r.subtitle); }},
             {"requested", [](const OrderIssueRow& r) { return QVariant(r.requested); }},
             {"partialHint", [](const OrderIssueRow& r) { return QVariant(r.partialHint); }},
             {"statusText", [](const OrderIssueRow& r) { return QVariant(r.statusText); }},
             {"statusTone", [](const OrderIssueRow& r) { return QVariant(r.statusTone); }},
             {"actionable", [](const OrderIssueRow& r) { return QVariant(r.actionable); }},
             {"expanded", [](const OrderIssueRow& r) { return QVariant(r.expanded); }},
             {"saving", [](const OrderIssueRow& r) { return QVariant(r.saving); }},
             {"lines", [](const OrderIssueRow& r) { return QVariant(r.lines); }},
             {"note", [](const OrderIssueRow& r) { return QVariant(r.note); }},
             {"photo", [](const OrderIssueRow& r) { return QVariant(r.photo); }},
             {"rejectedWhy", [](const OrderIssueRow& r) { return QVariant(r.rejectedWhy); }}})
{
}

OrderIssuesModel::~OrderIssuesModel() = default;

// Setting the same till again does nothing, so a repeated binding does not cause another request.
// The change is announced before the load starts.
void OrderIssuesModel::setTill(OrdersScreenTill* till)
{
  if (till_ == till) return;
  till_ = till;
  emit changed();
  if (till_) load();
}

// The pointer goes into issues_ and is valid until that list is replaced. Use it before a
// co_await, not after, and carry the id across the wait instead.
const nlohmann::ordered_json* OrderIssuesModel::find(const QString& id) const
{
  for (const auto& issue : issues_)
    if (issueText(issue, "id") == id) return &issue;
  return nullptr;
}

int OrderIssuesModel::moneyDecimals() const
{
  return AppCurrency::decimalsForCode(till_ ? till_->ports().currencyCode() : QString());
}

// Rebuilds the rows from issues_, expanded_ and saving_. Issues without an id are left out, and of
// two with the same id the first one stays.
void OrderIssuesModel::show()
{
  const bool arabic = isArabicUi();
  std::vector<OrderIssueRow> rows;
  QSet<QString> seen;
  for (const auto& issue : issues_) {
    OrderIssueRow row = orderIssueRowOf(issue, arabic, moneyDecimals());
    if (row.id.isEmpty() || seen.contains(row.id)) continue;  // a row needs its own key
    seen.insert(row.id);
    row.expanded = expanded_ == row.id;
    row.saving = saving_ == row.id;
    rows.push_back(std::move(row));
  }
  rows_.replace(std::move(rows));
  // A successful load relies on this signal to announce loading, failed and empty, as it does not
  // emit them itself.
  emit changed();
}

// The task starts at once and is not awaited; its outcome shows in the model's state.
void OrderIssuesModel::load() { runLoad(this); }

QCoro::Task<void> OrderIssuesModel::runLoad(QPointer<OrderIssuesModel> self)
{
  if (!self || !self->till_) co_return;
  // A newer load makes older ones outdated. If "closed" is chosen while "open" is still loading,
  // the first answer carries generation 1 against a counter of 2 and is dropped, leaving loading_
  // for the second to end.
  const int generation = ++self->loadGeneration_;
  self->loading_ = true;
  self->failed_ = false;
  emit self->changed();
  HttpQuery query;
  query.append({QStringLiteral("status"), self->filter_});
  HttpHelper& http = self->till_->ports().http();
  HttpResult result;
  try {
    result = co_await http.get(QStringLiteral("/store/order-issues"), query);
  } catch (...) {
    reportCaught(u"the complaints list");
  }
  // The object is tested before its counter is read, since it may have been destroyed during the
  // wait.
  if (!self || generation != self->loadGeneration_) co_return;
  const nlohmann::ordered_json* data = nullptr;
  if (result.ok()) {
    const auto& body = result.response().data;
    if (body.is_object()) {
      const auto it = body.find("data");
      static const nlohmann::ordered_json kEmptyList = nlohmann::ordered_json::array();
      // A missing or null "data" means no complaints, not a failure. The empty list is static
      // because data still points to it after this block ends. A body that is no object leaves
      // data null and counts as failed.
      data = it == body.end() || it->is_null() ? &kEmptyList : &*it;
    }
  }
  self->loading_ = false;
  // On failure the issues and rows loaded before stay in place; only the flags change.
  if (!data || !data->is_array()) {
    self->failed_ = true;
    emit self->changed();
    co_return;
  }
  std::vector<nlohmann::ordered_json> issues;
  for (const auto& entry : *data)
    if (entry.is_object()) issues.push_back(entry);
  self->issues_ = std::move(issues);
  self->show();
}

// Unknown words are ignored. Choosing the current filter again is allowed and reloads it.
void OrderIssuesModel::chooseFilter(const QString& filter)
{
  if (filter != u"open" && filter != u"closed") return;
  filter_ = filter;
  expanded_.reset();
  load();
}

// A second call for the open complaint closes it. Otherwise the row opens at once with what the
// list already holds, and the details follow when the back end answers.
void OrderIssuesModel::expand(const QString& id)
{
  if (expanded_ == id) {
    expanded_.reset();
    show();
    return;
  }
  expanded_ = id;
  show();
  runExpand(this, id);
}

QCoro::Task<void> OrderIssuesModel::runExpand(QPointer<OrderIssuesModel> self, QString id)
{
  if (!self || !self->till_) co_return;
  HttpHelper& http = self->till_->ports().http();
  HttpResult result;
  try {
    // The id is percent-encoded so that it stays one path segment: "a/b" becomes "a%2Fb".
    const QString path = QStringLiteral("/store/order-issues/") + QString::fromUtf8(QUrl::toPercentEncoding(id));
    result = co_await http.get(path);
  } catch (...) {
    reportCaught(u"a complaint's details");
  }
  // A failed detail request shows no error here: the row stays open with the list's own data.
  if (!self || !result.ok()) co_return;
  const auto& body = result.response().data;
  if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) co_return;
  // The issue is searched for again by id because a reload during the wait may have replaced the
  // list. If it is no longer there, the answer changes nothing.
  for (auto& issue : self->issues_)
    if (issueText(issue, "id") == id) issue = body["data"];
  self->show();
}

void OrderIssuesModel::approveFull(const QString& id) { runApproveFull(this, id); }

// Asks for confirmation with the full requested amount, then sends the decision. Nothing is locked
// while the dialog is open, so runDecide() tests saving_ again and quietly ends if another
// decision has started meanwhile.
QCoro::Task<void> OrderIssuesModel::runApproveFull(QPointer<OrderIssuesModel> self, QString id)
{
  if (!self || !self->till_ || self->saving_) co_return;
  const nlohmann::ordered_json* issue = self->find(id);
  if (!issue) co_return;
  ConfirmRequest request;
  request.title = issueTr("issues.approveFull");
  request.message = issueTrNamed("issues.approveFullConfirm", "amount",
                                 orderIssueMoney(issue->value("requested_amount", nlohmann::ordered_json()), self->moneyDecimals()));
  request.icon = QStringLiteral("verified");
  request.tone = VoTone::success;
  request.confirmLabel = issueTr("issues.approve");
  request.cancelLabel = issueTr("issues.cancel");
  request.confirmKey = QStringLiteral("issues.confirmApprove");
  // The shared pointer held by the coroutine keeps the presenter alive for as long as the dialog
  // is awaited.
  std::shared_ptr<VoDialogPresenter> dialogs = self->till_->ports().dialogs();
  if (!dialogs) co_return;
  const bool yes = co_await dialogs->confirm(request);
  if (!yes || !self) co_return;
  nlohmann::ordered_json body = nlohmann::ordered_json::object();
  body["decision"] = "approve_full";
  co_await self->decide(id, std::move(body));
}

// True means that the amount was accepted and handed on, not that the back end has saved it. The
// outcome arrives later as a notice.
bool OrderIssuesModel::approvePartial(const QString& id, const QString& typed)
{
  const auto amount = orderIssuePartialAmount(typed, moneyDecimals());
  if (!amount) return false;
  nlohmann::ordered_json body{{"decision", "approve_partial"}};
  body["amount"] = amount->toJson();
  decide(id, std::move(body));
  return true;
}

bool OrderIssuesModel::reject(const QString& id, const QString& reason)
{
  // The text is trimmed first and then cut, so 600 characters are sent as the first 500 and a
  // reason of spaces alone is refused.
  const QString text = reason.trimmed().left(500);
  if (text.isEmpty()) return false;
  decide(id, nlohmann::ordered_json{{"decision", "reject"}, {"reason", text.toStdString()}});
  return true;
}

QCoro::Task<void> OrderIssuesModel::decide(QString id, nlohmann::ordered_json body)
{
  return runDecide(this, std::move(id), std::move(body));
}

// Shared end of the three decisions. The lock is taken before the first wait, so a second call
// made during the request returns at the check below without sending anything.
QCoro::Task<void> OrderIssuesModel::runDecide(QPointer<OrderIssuesModel> self, QString id,
                                              nlohmann::ordered_json body)
{
  if (!self || !self->till_ || self->saving_) co_return;
  self->saving_ = id;
  self->show();
  OrdersScreenPorts& ports = self->till_->ports();
  HttpHelper& http = ports.http();
  HttpResult result;
  try {
    const QString path =
        QStringLiteral("/store/order-issues/") + QString::fromUtf8(QUrl::toPercentEncoding(id)) + QStringLiteral("/decide");
    result = co_await http.post(path, body);
  } catch (...) {
    reportCaught(u"a complaint's decision");
  }
  if (!self) co_return;
  if (result.ok()) {
    const auto& reply = result.response().data;
    QString message;
    if (reply.is_object() && reply.contains("message") && reply["message"].is_string())
      message = QString::fromStdString(reply["message"].get<std::string>()).trimmed();
    ports.notice(message.isEmpty() ? issueTr("issues.decided") : message, false);
    // The lock is held through the reload, so the decided row stays marked as saving until the
    // fresh list has been asked for and answered.
    co_await runLoad(self);
    if (!self) co_return;
    self->saving_.reset();
    self->show();
    co_return;
  }
  QString message;
  const TransportError& error = result.error();
  // A refusal can carry the back end's own explanation, which is shown in preference to the
  // general text. When no response came at all, the general text is used.
  if (error.response && error.response->data.is_object()) {
    const auto& reply = error.response->data;
    if (reply.contains("message") && reply["message"].is_string())
      message = QString::fromStdString(reply["message"].get<std::string>()).trimmed();
  }
  ports.notice(message.isEmpty() ? issueTr("issues.decideFailed") : message, true);
  if (!self) co_return;
  // After a failure the lock is released without a reload, so the same complaint can be tried
  // again.
  self->saving_.reset();
  self->show();
}

}  // namespace vel
