/*
 * Builds the texts of the open orders sheet, shows it and turns its answer into a choice.
 * showShiftOpenOrdersSheet makes the model from the refusal, waits for the dialog and passes the
 * raw answer to choiceOf, which gives none when the dialog failed or closed without a known
 * answer. The model fills its texts and rows in its constructor, which its constant properties
 * rely on.
 */
#include "features/shift/presentation/console/shift_open_orders_sheet.h"

#include <QtCore/QPointer>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "features/shift/domain/shift_amounts.h"

namespace vel {

QString shiftOpenOrderStatusLabel(const QString& status)
{
  // Matching below is exact and case-sensitive, so "Ready" or an empty status keeps this label.
  const char* key = "shift.openOrders.status.open";
  if (status == u"pos_review" || status == u"pending") key = "shift.openOrders.status.awaiting";
  else if (status == u"placed" || status == u"accepted" || status == u"confirmed") key = "shift.openOrders.status.sent";
  else if (status == u"preparing" || status == u"in_progress") key = "shift.openOrders.status.preparing";
  else if (status == u"ready") key = "shift.openOrders.status.ready";
  else if (status == u"served" || status == u"delivered") key = "shift.openOrders.status.served";
  return translate(QString::fromLatin1(key));
}

ShiftOpenOrdersSheetModel::ShiftOpenOrdersSheetModel(const ShiftOpenOrdersBlock& block, const QString& currencyCode,
                                                     bool arabic, QObject* parent)
    : QObject(parent),
      rows_([](const ShiftOpenOrderRow& r) { return r.key; },
            {{"title", [](const ShiftOpenOrderRow& r) { return QVariant(r.title); }},
             {"detail", [](const ShiftOpenOrderRow& r) { return QVariant(r.detail); }},
             {"totalText", [](const ShiftOpenOrderRow& r) { return QVariant(r.totalText); }},
             {"spoken", [](const ShiftOpenOrderRow& r) { return QVariant(r.spoken); }}})
{
  const auto filled = [](const std::optional<QString>& s) { return s && !s->trimmed().isEmpty(); };
  // A blank message counts as absent. English falls back to the Arabic text, but Arabic does not
  // fall back to English: with only messageEn filled it gets the translated default.
  if (arabic && filled(block.messageAr)) message_ = *block.messageAr;
  else if (!arabic && filled(block.messageEn)) message_ = *block.messageEn;
  else if (!arabic && filled(block.messageAr)) message_ = *block.messageAr;
  else {
    const std::size_t n = block.orders.size();
    // With no orders listed the argument is an empty string, not "0".
    message_ = translate(QStringLiteral("shift.openOrders.defaultMessage"), {n > 0 ? QString::number(n) : QString()});
  }
  totalText_ = shiftMoneyText(block.total, currencyCode);
  std::vector<ShiftOpenOrderRow> rows;
  int i = 0;
  for (const ShiftOpenOrderLine& line : block.orders) {
    ShiftOpenOrderRow row;
    // The running index keeps keys distinct when ids repeat or are empty: two lines with id "a"
    // give "a#0" and "a#1".
    row.key = line.id + u'#' + QString::number(i++);
    const QString order = translate(QStringLiteral("shift.openOrders.order"));
    row.title = line.orderNumber.isEmpty() ? order : order + QStringLiteral(" #") + line.orderNumber;
    const QString status = shiftOpenOrderStatusLabel(line.status);
    row.detail = status;
    if (line.createdAt && line.createdAt->isValid())
      row.detail += QStringLiteral(" · ") + line.createdAt->toLocalTime().toString(QStringLiteral("HH:mm"));
    row.totalText = shiftMoneyText(line.total, currencyCode);
    row.spoken = u'#' + line.orderNumber + u' ' + status;
    rows.push_back(std::move(row));
  }
  rows_.replace(std::move(rows));
}

std::optional<ShiftOpenOrdersChoice> ShiftOpenOrdersSheetModel::choiceOf(const std::optional<QVariant>& answer)
{
  if (!answer) return std::nullopt;
  const QString text = answer->toString();
  if (text == u"settle") return ShiftOpenOrdersChoice::settleFirst;
  if (text == u"carry") return ShiftOpenOrdersChoice::carry;
  // An unknown answer counts as no choice, so neither path is taken by default.
  return std::nullopt;
}

QCoro::Task<std::optional<ShiftOpenOrdersChoice>> showShiftOpenOrdersSheet(CashMovementPorts& ports,
                                                                         ShiftOpenOrdersBlock block,
                                                                         QString currencyCode, bool arabic)
{
  // The model has no parent, so this function has to delete it. The QPointer turns null if
  // something else destroys it while the dialog is open, which prevents a second delete.
  auto* model = new ShiftOpenOrdersSheetModel(block, currencyCode, arabic);
  const QPointer<ShiftOpenOrdersSheetModel> held(model);
  std::optional<QVariant> answer;
  // A failure leaves the answer empty: the caller gets no choice instead of an exception, and the
  // cleanup below still runs.
  try {
    const QByteArray type = QByteArrayLiteral("ShiftOpenOrdersSheet");
    const QVariantMap none;
    answer = co_await ports.showDialog(type, none, model);
  } catch (...) {
    reportCaught(u"the open orders sheet");
  }
  if (held) held->deleteLater();
  co_return ShiftOpenOrdersSheetModel::choiceOf(answer);
}

}  // namespace vel
