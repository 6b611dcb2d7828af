/*
 * Formats dates, amounts and errors for the booking screens and builds the cells of the date
 * strip. Instants are turned to local time before a day or an hour is read from them, so labels
 * and day comparisons follow the till's calendar. BookingDays rebuilds its whole cell list in
 * relabel() whenever the count or the selected day changes, taking each day from dayStart and its
 * text from dayLabel. Error texts pass through one path: the message in the reply body, then the
 * network text, then the generic one.
 */
#include "features/reservations/presentation/kit/booking_ui.h"

#include <QtCore/QTimeZone>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"

namespace vel {

namespace {

using BookingJson = nlohmann::ordered_json;

QString bookingTextForm(const BookingJson& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_null()) return QString();
  return QString::fromStdString(v.dump());
}

// The back end's own words in a refusal body, when it has any.
std::optional<QString> bookingBodyMessage(const BookingJson& body)
{
  if (!body.is_object()) return std::nullopt;
  // Field errors come before "message". For {"errors": {"phone": ["Too short", "Bad"]}} the result
  // is "Too short"; ordered_json keeps the reply's own key order, so the first entry is the one
  // the back end wrote first.
  const auto errors = body.find("errors");
  if (errors != body.end() && errors->is_object() && !errors->empty()) {
    const BookingJson& first = errors->begin().value();
    if (first.is_array() && !first.empty()) return bookingTextForm(first.front());
    return bookingTextForm(first);
  }
  const auto message = body.find("message");
  if (message != body.end() && message->is_string()) return QString::fromStdString(message->get<std::string>());
  return std::nullopt;
}

}  // namespace

QString BookingUi::ymd(const QDateTime& at) { return at.toLocalTime().date().toString(QStringLiteral("yyyy-MM-dd")); }

QString BookingUi::hm(const QDateTime& at) { return at.toLocalTime().time().toString(QStringLiteral("HH:mm")); }

// 12 gives "12" and 12.5 gives "12.50".
QString BookingUi::money(const Decimal& amount) { return amount.isWhole() ? amount.toFixed(0) : amount.toFixed(2); }

QString BookingUi::price(const Decimal& amount, const std::optional<BookingCurrency>& currency)
{
  if (!currency || currency->code.trimmed().isEmpty()) return money(amount);
  return amount.toFixed(currency->decimals) + u' ' + currencyLabel(currency->code);
}

QString BookingUi::dayLabel(const QDateTime& at) { return dayLabel(at, Clock::now()); }

QString BookingUi::dayLabel(const QDateTime& at, const QDateTime& now)
{
  const QDate day = at.toLocalTime().date();
  // Counts calendar days, not 24-hour spans: from 23:30 to 00:30 is one day and reads as tomorrow.
  const qint64 days = now.toLocalTime().date().daysTo(day);
  if (days == 0) return translate(QStringLiteral("booking.today"));
  if (days == 1) return translate(QStringLiteral("booking.tomorrow"));
  // dayOfWeek() runs from 1 for Monday to 7 for Sunday, which picks the keys booking.wd_1 to
  // booking.wd_7. The fifth of March ends in "5/3".
  return translate(QStringLiteral("booking.wd_") + QString::number(day.dayOfWeek())) + u' ' +
         QString::number(day.day()) + u'/' + QString::number(day.month());
}

QString BookingUi::friendlyError(const TransportError* error, bool arabic)
{
  std::optional<QString> message;
  if (error) {
    message = bookingBodyMessage(error->body());
    // The kind of failure matters only when the body held no message, so the back end's words win
    // over the network text.
    if (!message && (error->kind == TransportErrorKind::connectionError ||
                     error->kind == TransportErrorKind::connectionTimeout ||
                     error->kind == TransportErrorKind::receiveTimeout))
      return translate(QStringLiteral("booking.err_network"));
  }
  if (!message || message->trimmed().isEmpty()) return translate(QStringLiteral("booking.err_generic"));
  // Two-language messages come as the Arabic text, " / ", then the English.
  const QStringList parts = message->split(QStringLiteral(" / "));
  // "A / B / C" gives "A" in Arabic and "B / C" otherwise, since just the first separator divides
  // the languages. A message without the separator is shown as it is in both.
  if (parts.size() < 2) return *message;
  if (arabic) return parts.front().trimmed();
  return parts.mid(1).join(QStringLiteral(" / ")).trimmed();
}

QString BookingUi::friendlyError(const std::exception_ptr& error, bool arabic)
{
  // Rethrowing is the way to learn what an exception_ptr holds. A null pointer or any other
  // exception type ends at the generic text.
  try {
    if (error) std::rethrow_exception(error);
  } catch (const BookingRequestError& e) {
    return friendlyError(&e.error, arabic);
  } catch (...) {
  }
  // The cast picks the pointer overload; a bare nullptr would fit exception_ptr too and be
  // ambiguous.
  return friendlyError(static_cast<const TransportError*>(nullptr), arabic);
}

QString BookingUi::utcIso(const QDateTime& at) { return at.toUTC().toString(Qt::ISODateWithMs); }

QDateTime BookingUi::parseInstant(const QString& text)
{
  QDateTime at = QDateTime::fromString(text.trimmed(), Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(text.trimmed(), Qt::ISODate);
  return at.isValid() ? at.toLocalTime() : QDateTime();
}

QDateTime BookingUi::dayStart(int days, const QDateTime& now)
{
  // Days are added to the date, not as 24-hour steps, so a clock change in between does not move
  // the result off midnight.
  return QDateTime(now.toLocalTime().date().addDays(days), QTime(0, 0));
}

BookingDays::BookingDays(QObject* parent)
    : QObject(parent),
      cells_([](const BookingDayCell& c) { return QString::number(c.index); },
             {{"cellIndex", [](const BookingDayCell& c) { return QVariant(c.index); }},
              {"label", [](const BookingDayCell& c) { return QVariant(c.label); }},
              {"selected", [](const BookingDayCell& c) { return QVariant(c.selected); }}},
             this)
{
  // Fills the strip with its default 14 days before a count or selection is set.
  relabel();
}

void BookingDays::setCount(int count)
{
  // A negative count becomes 0, an empty strip. An unchanged count returns early and signals
  // nothing.
  count = std::max(0, count);
  if (count == count_) return;
  count_ = count;
  relabel();
  emit changed();
}

void BookingDays::setSelected(const QDateTime& day)
{
  if (day == selected_) return;
  selected_ = day;
  relabel();
  emit changed();
}

// Measured from the clock's day at the moment of the call, not read from the stored cells.
QDateTime BookingDays::dayAt(int index) const { return BookingUi::dayStart(index, Clock::now()); }

void BookingDays::relabel()
{
  // The time is read once for the whole loop, so the cells agree on which day is today even if
  // midnight passes meanwhile.
  const QDateTime now = Clock::now();
  const QDate chosen = selected_.isValid() ? selected_.toLocalTime().date() : QDate();
  std::vector<BookingDayCell> cells;
  cells.reserve(std::size_t(count_));
  for (int i = 0; i < count_; ++i) {
    BookingDayCell c;
    c.index = i;
    c.day = BookingUi::dayStart(i, now);
    c.label = BookingUi::dayLabel(c.day, now);
    // Compares calendar days, so a selection at 18:30 marks that day's midnight cell. Without a
    // valid selection no cell is marked.
    c.selected = chosen.isValid() && c.day.date() == chosen;
    cells.push_back(c);
  }
  cells_.replace(std::move(cells));
}

}  // namespace vel
