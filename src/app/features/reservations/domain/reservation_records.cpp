/*
 * Turns the back end's JSON replies into the till's reservation records. The fromJson functions
 * read each field through resvField and a small converter, so a missing, null or wrongly typed
 * field falls back to a default or an unset optional and does not throw. The exception is a slot's
 * start, without which TableSlot::fromJson throws. A page is built row by row through
 * PosReservation::fromJson, and start times go through BookingUi::parseInstant, so they come out
 * in local time.
 */
#include "features/reservations/domain/reservation_records.h"

#include "features/reservations/presentation/kit/booking_ui.h"

namespace vel {

namespace {

using ResvJson = nlohmann::ordered_json;

const ResvJson& resvField(const ResvJson& json, const char* key)
{
  // The null value is static because the function returns a reference, which has to outlive the
  // call. A lookup in it gives null again, so lookups can be chained, as for "counts" then
  // "pending".
  static const ResvJson kAbsent;
  if (!json.is_object()) return kAbsent;
  const auto it = json.find(key);
  return it == json.end() ? kAbsent : *it;
}

// Ids may come as numbers or strings: 12 and "12" both give the text 12. Strings are taken
// directly because dump() would put quotes around them.
QString resvTextForm(const ResvJson& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_null()) return QString();
  return QString::fromStdString(v.dump());
}

std::optional<QString> resvOptionalText(const ResvJson& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  return std::nullopt;
}

QString resvText(const ResvJson& v) { return resvOptionalText(v).value_or(QString()); }

bool resvTrue(const ResvJson& v) { return v.is_boolean() && v.get<bool>(); }

}  // namespace

std::optional<int> reservationWholeNumber(const ResvJson& value)
{
  if (value.is_null() || value.is_object() || value.is_array() || value.is_boolean()) return std::nullopt;
  bool ok = false;
  // A number too large for int fails here as well and gives nothing, not a wrapped value.
  const int n = resvTextForm(value).toInt(&ok);
  return ok ? std::optional<int>(n) : std::nullopt;
}

bool PosReservation::live() const
{
  // Both spellings count as cancelled. A status not named here, even an unknown one, counts as
  // live.
  return status != QStringLiteral("cancelled") && status != QStringLiteral("canceled") &&
         status != QStringLiteral("no_show");
}

PosReservation PosReservation::fromJson(const ResvJson& json)
{
  PosReservation r;
  r.id = resvTextForm(resvField(json, "id"));
  // Without a status text the record keeps its default, "pending".
  if (const auto status = resvOptionalText(resvField(json, "status"))) r.status = *status;
  r.partySize = reservationWholeNumber(resvField(json, "party_size")).value_or(0);
  r.localTime = resvText(resvField(json, "local_time"));
  r.localDate = resvText(resvField(json, "local_date"));
  r.isToday = resvTrue(resvField(json, "is_today"));
  r.customerName = resvOptionalText(resvField(json, "customer_name"));
  r.customerPhone = resvOptionalText(resvField(json, "customer_phone"));
  r.notes = resvOptionalText(resvField(json, "notes"));
  const ResvJson& table = resvField(json, "table");
  if (table.is_object()) {
    r.tableNameAr = resvOptionalText(resvField(table, "name_ar"));
    r.tableNameEn = resvOptionalText(resvField(table, "name_en"));
    const ResvJson& id = resvField(table, "id");
    // A null table id stays unset; through the text form it would become an empty id.
    if (!id.is_null()) r.tableId = resvTextForm(id);
  }
  const ResvJson& actions = resvField(json, "actions");
  if (actions.is_array())
    for (const ResvJson& a : actions) r.actions << resvTextForm(a);
  if (const auto start = resvOptionalText(resvField(json, "start_at"))) {
    const QDateTime at = BookingUi::parseInstant(*start);
    // An unreadable start leaves the field unset and keeps the reservation, unlike a slot's start.
    if (at.isValid()) r.start = at;
  }
  return r;
}

PosReservationsPage PosReservationsPage::fromJson(const ResvJson& body)
{
  PosReservationsPage page;
  const ResvJson& data = resvField(body, "data");
  // A "data" that is no array gives an empty page, and rows that are not objects are skipped, so
  // one bad row does not lose the rest.
  if (data.is_array())
    for (const ResvJson& row : data)
      if (row.is_object()) page.items.push_back(PosReservation::fromJson(row));
  page.pending = reservationWholeNumber(resvField(resvField(body, "counts"), "pending")).value_or(0);
  return page;
}

TableSlot TableSlot::fromJson(const ResvJson& json)
{
  TableSlot s;
  const auto start = resvOptionalText(resvField(json, "start_at"));
  s.start = start ? BookingUi::parseInstant(*start) : QDateTime();
  if (!s.start.isValid()) throw TableSlotUnreadable{QStringLiteral("a slot without a readable \"start_at\"")};
  s.time = resvText(resvField(json, "time"));
  s.available = resvTrue(resvField(json, "available"));
  return s;
}

QString TableChoice::name(bool arabic) const
{
  if (arabic) return nameAr.isEmpty() ? nameEn : nameAr;
  return nameEn.isEmpty() ? nameAr : nameEn;
}

TableChoice TableChoice::fromJson(const ResvJson& json)
{
  TableChoice t;
  t.id = resvTextForm(resvField(json, "id"));
  t.nameAr = resvText(resvField(json, "name_ar"));
  t.nameEn = resvText(resvField(json, "name_en"));
  t.seats = reservationWholeNumber(resvField(json, "seats")).value_or(0);
  t.free = resvTrue(resvField(json, "free"));
  t.fits = resvTrue(resvField(json, "fits"));
  return t;
}

}  // namespace vel
