/*
 * Turns the order codes of the back end into labels, badge colours and yes/no answers, and order
 * times into short texts. The status, payment status and type labels go through one table lookup
 * that translates a known code and hands an unknown one back unchanged. The time functions share
 * one parser that brings a text to local time, and each decides itself what to show when it fails.
 * Nothing is kept between calls, but labels depend on the language translate() currently uses,
 * while functions taking `arabic` or a locale name follow their caller for the texts they build
 * themselves.
 */
#include "features/orders/domain/order_status_labels.h"

#include <QtCore/QLocale>
#include <QtCore/QTimeZone>

#include "core/errors/failures.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/time_text.h"

namespace vel {
namespace {

const QString kDash = QStringLiteral("\u2014");

// Codes match exactly, case included. A value missing from the table comes back untranslated, so a
// status the back end adds later shows as its raw code instead of a blank.
QString keyFor(const QString& value, std::initializer_list<std::pair<const char*, const char*>> table) {
  for (const auto& [from, key] : table)
    if (value == QLatin1String(from)) return translate(QString::fromUtf8(key));
  return value;
}

// `placedKey` is the only entry that differs between callers: translateOrderStatus passes
// "placed", orderStatusLabel "orders.accepted".
QString statusLabel(const QString& s, const char* placedKey) {
  return keyFor(s, {{"cart", "cart"},
                    {"pos_review", "pos_review"},
                    {"placed", placedKey},
                    {"preparing", "preparing"},
                    {"ready", "ready"},
                    {"served", "served"},
                    {"out_for_delivery", "out_for_delivery"},
                    {"delivered", "delivered"},
                    {"delivery_failed", "delivery_failed"},
                    {"completed", "Completed"},
                    {"canceled", "Cancelled"},
                    {"pending", "In progress"}});
}

QString paymentLabel(const QString& s, const char* pendingKey) {
  // Must come before the lookup, which would return an empty value as an empty label.
  if (s.isEmpty()) return kDash;
  return keyFor(s, {{"pending", pendingKey},
                    {"partially_paid", "partially_paid"},
                    {"paid", "payment_paid"},
                    {"refunded", "refunded"},
                    {"partially_refunded", "partially_refunded"},
                    {"voided", "voided"},
                    {"failed", "payment_failed"},
                    {"unpaid", "unpaid"},
                    {"refund_due", "refund_due"}});
}

// The tender labels follow the language the "Cash" text is shown in, so a
// language whose table lacks them still gets one consistent form.
bool cashTextIsArabic() {
  // One character in the Arabic block, U+0600 to U+06FF, is enough to decide.
  const QString cash = translate(QStringLiteral("Cash"));
  for (QChar c : cash)
    if (c.unicode() >= 0x0600 && c.unicode() <= 0x06FF) return true;
  return false;
}

// Accepts a date and time with or without milliseconds, or a bare date, which counts from the
// start of that local day. A text with "Z" or an offset is converted to local time; one without is
// read as local already. None for a blank or unreadable text.
std::optional<QDateTime> orderStatusLabelsParseLocal(const QString& text) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return std::nullopt;
  QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
  if (!dt.isValid()) dt = QDateTime::fromString(t, Qt::ISODate);
  if (!dt.isValid()) {
    const QDate d = QDate::fromString(t, Qt::ISODate);
    if (d.isValid()) dt = d.startOfDay();
  }
  if (!dt.isValid()) return std::nullopt;
  return dt.toLocalTime();
}

bool isBlank(const std::optional<QString>& s) { return !s || s->trimmed().isEmpty(); }

}  // namespace

QString translateOrderStatus(const std::optional<QString>& status) {
  // An absent status gives an empty text, not the dash that an absent payment status gets.
  return status ? statusLabel(*status, "placed") : QString();
}

QString orderStatusLabel(const QString& status) { return statusLabel(status, "orders.accepted"); }

AppBadgeVariant orderStatusBadgeVariant(const QString& s) {
  if (s == u"placed" || s == u"out_for_delivery") return AppBadgeVariant::primary;
  if (s == u"preparing" || s == u"pos_review" || s == u"pending") return AppBadgeVariant::warning;
  if (s == u"ready" || s == u"delivered" || s == u"completed") return AppBadgeVariant::success;
  if (s == u"delivery_failed" || s == u"canceled") return AppBadgeVariant::danger;
  // "served", "cart" and any unknown status end here.
  return AppBadgeVariant::neutral;
}

QString translatePaymentStatus(const std::optional<QString>& paymentStatus) {
  // Absent becomes empty, which paymentLabel shows as the dash.
  return paymentLabel(paymentStatus.value_or(QString()), "payment_pending");
}

QString paymentBadgeLabel(const QString& paymentStatus) { return paymentLabel(paymentStatus, "unpaid"); }

QString translateOrderType(const std::optional<QString>& orderType) {
  if (!orderType) return QString();
  return keyFor(*orderType, {{"take_away", "Take Away"},
                             {"qr_code", "QR Code"},
                             {"time", "Scheduled"},
                             {"table", "Dine In"},
                             {"delivery", "Delivery Menu"},
                             {"retail", "Retail sale"}});
}

QString translateTenderMethod(const QString& m) {
  if (m.isEmpty()) return kDash;
  // Answered before the table because its two spellings are fixed here and have no translation
  // key.
  if (m == u"instapay") return cashTextIsArabic() ? QStringLiteral("إنستاباي") : QStringLiteral("InstaPay");
  for (const auto& [from, key] : {std::pair{"cash", "Cash"},
                                  {"credit", "Credit Card"},
                                  {"points", "Points"},
                                  {"qr", "QR / Mobile pay"},
                                  {"card", "zreport.method.card"},
                                  {"wallet", "zreport.method.wallet"}})
    if (m == QLatin1String(from)) return translate(QString::fromUtf8(key));
  // Unlike the status labels, an unknown method never shows its raw code.
  return cashTextIsArabic() ? QStringLiteral("طريقة دفع أخرى") : QStringLiteral("Other method");
}

std::optional<QString> paymentMethodLabelOrNull(bool arabic, const std::optional<orders::Payment>& payment) {
  if (!payment) return std::nullopt;
  if (payment->gateway) {
    const auto& g = *payment->gateway;
    // The general name steps in only when the language's own name is absent. If the chosen name is
    // blank, the method below decides.
    std::optional<QString> name = arabic ? g.nameAr : g.nameEn;
    if (!name) name = g.name;
    if (!isBlank(name)) return name;
  }
  const QString method = payment->method.value_or(QString()).trimmed();
  if (!method.isEmpty()) return translateTenderMethod(method);
  return std::nullopt;
}

QString paymentMethodLabel(bool arabic, const orders::Payment& payment) {
  return paymentMethodLabelOrNull(arabic, payment).value_or(kDash);
}

// The method is asked first and the gateway last, the reverse of paymentMethodLabelOrNull: "cash"
// with a gateway reads "Cash" here, and a gateway payment with an unlisted method reads "Online".
std::optional<QString> shortPaymentMethodLabel(const std::optional<orders::Payment>& payment, bool arabic) {
  if (!payment) return std::nullopt;
  const QString m = payment->method.value_or(QString()).trimmed().toLower();
  auto pick = [arabic](const char* ar, const char* en) { return QString::fromUtf8(arabic ? ar : en); };
  if (m == u"cash") return pick("كاش", "Cash");
  if (m == u"credit" || m == u"card") return pick("فيزا", "Card");
  if (m == u"qr") return QStringLiteral("QR");
  if (m == u"points") return pick("نقاط", "Points");
  if (m == u"wallet") return pick("محفظة", "Wallet");
  if (m == u"instapay") return pick("إنستاباي", "InstaPay");
  if (payment->gateway) return pick("أونلاين", "Online");
  return std::nullopt;
}

// Lists the settled statuses, so everything else still needs paying: "partially_paid", "failed",
// "refund_due", an unknown code and an absent status.
bool orderNeedsPayment(const std::optional<QString>& ps) {
  if (!ps) return true;
  return !(*ps == u"paid" || *ps == u"refunded" || *ps == u"partially_refunded" || *ps == u"voided");
}

QString completedPaymentStatus(const std::optional<QString>& ps) {
  // `*ps` is read only when a status is present, because orderNeedsPayment answers true for an
  // absent one.
  return orderNeedsPayment(ps) ? QStringLiteral("paid") : *ps;
}

// Only delivery orders are held back, and only in the statuses listed. Any other status, such as
// "served" or "delivered", allows completion.
bool canCompleteOrderFromPos(const QString& orderType, const QString& s) {
  if (orderType != u"delivery") return true;
  return !(s == u"pos_review" || s == u"placed" || s == u"preparing" || s == u"ready" || s == u"out_for_delivery" ||
           s == u"pending");
}

QString formatOrderTimestamp(const QString& dateTime, const QString& localeName) {
  const QString t = dateTime.trimmed();
  if (t.isEmpty()) return kDash;
  const auto local = orderStatusLabelsParseLocal(t);
  if (!local) return t;
  const QString pattern = QStringLiteral("yyyy/MM/dd \u2022 hh:mm a");
  const QLocale locale(localeName);
  // QLocale falls back to "C" for a name it does not know: that is the
  // formatting failure, answered in the default locale without conversion.
  if (locale.language() == QLocale::C && !localeName.startsWith(u'C'))
    return QLocale().toString(*local, pattern);
  return localTimeText(*local, pattern, localeName);
}

QString friendlyFailureMessage(FailureKind kind, std::optional<int> statusCode) {
  // The kind is looked at before the status code: a timeout carrying 401 still gives the timeout
  // text. An absent code equals neither 401 nor 404 and ends in the general text.
  switch (kind) {
    case FailureKind::connectivity:
      return translate(QStringLiteral("No internet connection. Check your network and try again."));
    case FailureKind::timeout:
      return translate(QStringLiteral("Request timed out. Please try again."));
    default:
      break;
  }
  if (statusCode == 401) return translate(QStringLiteral("Session expired. Please sign in again."));
  if (statusCode == 404) return translate(QStringLiteral("Orders could not be found."));
  return translate(QStringLiteral("Something went wrong. Please try again."));
}

QString orderAgeLabel(const QString& dateTime, bool arabic, std::optional<QDateTime> now) {
  const auto at = orderStatusLabelsParseLocal(dateTime);
  if (!at) return QString();
  const QDateTime current = now ? now->toLocalTime() : QDateTime::currentDateTime();
  // Whole minutes, rounded down. A time ahead of the till's clock gives 0 and so reads "now".
  const qint64 minutes = std::max<qint64>(0, at->secsTo(current) / 60);
  const QString ago = QStringLiteral("منذ ");
  if (minutes < 1) return arabic ? QStringLiteral("دلوقتي") : QStringLiteral("now");
  if (minutes < 60)
    return arabic ? ago + QString::number(minutes) + QStringLiteral(" د") : QString::number(minutes) + QStringLiteral(" min");
  const qint64 hours = minutes / 60;
  // 125 minutes give 2 hours and a rest of 5, shown as "2 h 5 min"; 120 leave no rest and show "2
  // h".
  const qint64 rest = minutes % 60;
  if (hours > 23) {
    // Days are elapsed spans of 24 hours, not calendar days: 47 hours show "1 d". The hours step
    // runs up to 23 h 59 min, so the count here starts at 1.
    const qint64 days = at->secsTo(current) / 86400;
    return arabic ? ago + QString::number(days) + QStringLiteral(" يوم") : QString::number(days) + QStringLiteral(" d");
  }
  if (rest == 0) return arabic ? ago + QString::number(hours) + QStringLiteral(" س") : QString::number(hours) + QStringLiteral(" h");
  return arabic ? ago + QString::number(hours) + QStringLiteral(" س ") + QString::number(rest) + QStringLiteral(" د")
                : QString::number(hours) + QStringLiteral(" h ") + QString::number(rest) + QStringLiteral(" min");
}

std::optional<QString> orderDayChipLabel(const QString& dateTime, bool arabic, std::optional<QDateTime> now) {
  const auto at = orderStatusLabelsParseLocal(dateTime);
  if (!at) return std::nullopt;
  const QDate today = (now ? now->toLocalTime() : QDateTime::currentDateTime()).date();
  // Counts calendar dates, unlike orderAgeLabel: an order from 23:50 seen at 00:10 is "Yesterday"
  // here, though its age is "20 min".
  const qint64 days = at->date().daysTo(today);
  if (days <= 0) return std::nullopt;
  if (days == 1) return arabic ? QStringLiteral("أمس") : QStringLiteral("Yesterday");
  QString text = at->date().toString(QStringLiteral("dd/MM"));
  if (at->date().year() != today.year()) text += u'/' + QString::number(at->date().year()).rightJustified(4, u'0');
  return text;
}

}  // namespace vel
