/*
 * Reads the back end's JSON into the salon's records and turns statuses and times into what the
 * screens and requests use. Each fromJson first insists on an object, then takes its keys through
 * the small readers at the top, which settle what an absent, null or misshapen value becomes.
 * Nested lists go through salonRecordsOf, so one bad inner record fails the record around it too.
 * Times come in as local time and go out as UTC.
 */
#include "features/salon/domain/salon_records.h"

#include <cmath>
#include <limits>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"

namespace vel {

namespace {

using SalonJson = nlohmann::ordered_json;

// An absent key and an explicit null look the same to every reader built on this. The null is
// static so that the returned reference stays valid; any other result points into j and lives no
// longer than j does.
const SalonJson& salonMember(const SalonJson& j, const char* key)
{
  static const SalonJson kAbsent;
  const auto it = j.find(key);
  return it == j.end() ? kAbsent : *it;
}

// Whatever the key holds, as text: the number 12 reads "12".
QString salonTextForm(const SalonJson& v)
{
  if (v.is_string()) return QString::fromStdString(v.get<std::string>());
  if (v.is_null()) return QString();
  return QString::fromStdString(v.dump());
}

// The fallback stands in for an absent or null value only. An empty string is kept, so a
// "location_type" of "" stays empty and does not become "salon".
QString salonText(const SalonJson& j, const char* key, const QString& fallback = QString())
{
  const SalonJson& v = salonMember(j, key);
  return v.is_null() ? fallback : salonTextForm(v);
}

// Keeps "not given" (nullopt) apart from "given but empty" (an empty string).
std::optional<QString> salonOptionalText(const SalonJson& j, const char* key)
{
  const SalonJson& v = salonMember(j, key);
  if (v.is_null()) return std::nullopt;
  return salonTextForm(v);
}

[[noreturn]] void salonNotANumber(const char* key)
{
  throw SalonShapeError{QStringLiteral("\"%1\" is not a number").arg(QLatin1String(key))};
}

// A whole number, a fraction truncated towards zero; one too large for
// any count of minutes or visits fails the read rather than wrap.
int salonWhole(const SalonJson& j, const char* key)
{
  const SalonJson& v = salonMember(j, key);
  if (v.is_null()) return 0;
  if (!v.is_number()) salonNotANumber(key);
  const double d = v.get<double>();
  // The range is checked before the cast, because casting a double that does not fit an int is
  // undefined. The truncated value is what counts: 2147483647.9 passes as 2147483647, 2147483648
  // throws, and -2.7 reads -2.
  if (!std::isfinite(d) || std::trunc(d) > std::numeric_limits<int>::max() ||
      std::trunc(d) < std::numeric_limits<int>::min())
    salonNotANumber(key);
  return int(std::trunc(d));
}

// Absent and null give nullopt, which callers can tell from a real 0. Text is refused before
// coerceDecimal sees it, so the string "12.50" throws while the number 12.50 reads.
std::optional<Decimal> salonOptionalAmount(const SalonJson& j, const char* key)
{
  const SalonJson& v = salonMember(j, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_number()) salonNotANumber(key);
  const std::optional<Decimal> amount = coerceDecimal(v);
  if (!amount) salonNotANumber(key);
  return amount;
}

Decimal salonAmount(const SalonJson& j, const char* key) { return salonOptionalAmount(j, key).value_or(Decimal()); }

// Null is let through: salonRecordsOf turns it into an empty vector, and a loop over a JSON null
// runs zero times.
const SalonJson& salonList(const SalonJson& j, const char* key)
{
  const SalonJson& v = salonMember(j, key);
  if (!v.is_null() && !v.is_array())
    throw SalonShapeError{QStringLiteral("\"%1\" is not a list").arg(QLatin1String(key))};
  return v;
}

// A bad time does not fail the record here, unlike in AvailabilitySlot::fromJson, so one
// unreadable time does not lose a whole list of appointments.
QDateTime salonTimeOrNow(const SalonJson& j, const char* key)
{
  const QDateTime at = salonLocalTime(salonMember(j, key));
  return at.isValid() ? at : Clock::now().toLocalTime();
}

// Has to run before any key is read: a lookup in a non-object finds nothing, so a stray number or
// string would otherwise become a record full of defaults.
void salonRequireObject(const SalonJson& j)
{
  if (!j.is_object()) throw SalonShapeError{QStringLiteral("a record is not an object")};
}

}  // namespace

// Anything but a string gives an invalid time, which callers test with isValid(). On a device at
// UTC+3, "09:00Z" is held as 12:00, while the same time without an offset stays 09:00.
QDateTime salonLocalTime(const SalonJson& v)
{
  if (!v.is_string()) return {};
  const QString text = QString::fromStdString(v.get<std::string>()).trimmed();
  QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs);
  if (!at.isValid()) at = QDateTime::fromString(text, Qt::ISODate);
  return at.isValid() ? at.toLocalTime() : QDateTime();
}

// The step to UTC is what puts the "Z" on the text: Qt writes a local time with no offset, and its
// reader could take it for another instant.
QString salonUtcIso(const QDateTime& at) { return at.toUTC().toString(Qt::ISODateWithMs); }

// A status not listed here becomes unknown and does not throw, so the appointment still reads.
AppointmentStatus appointmentStatusFromWire(const QString& wire)
{
  if (wire == u"booked") return AppointmentStatus::booked;
  if (wire == u"confirmed") return AppointmentStatus::confirmed;
  if (wire == u"checked_in") return AppointmentStatus::checkedIn;
  if (wire == u"completed") return AppointmentStatus::completed;
  if (wire == u"no_show") return AppointmentStatus::noShow;
  if (wire == u"cancelled") return AppointmentStatus::cancelled;
  return AppointmentStatus::unknown;
}

// There is no default case, so a compiler that warns about unhandled enum values can point out a
// newly added status. The empty key for unknown is what salonStatusLabel tests for.
QString salonStatusKey(AppointmentStatus status)
{
  switch (status) {
    case AppointmentStatus::booked: return QStringLiteral("salon.status.booked");
    case AppointmentStatus::confirmed: return QStringLiteral("salon.status.confirmed");
    case AppointmentStatus::checkedIn: return QStringLiteral("salon.status.checked_in");
    case AppointmentStatus::completed: return QStringLiteral("salon.status.completed");
    case AppointmentStatus::noShow: return QStringLiteral("salon.status.no_show");
    case AppointmentStatus::cancelled: return QStringLiteral("salon.status.cancelled");
    case AppointmentStatus::unknown: break;
  }
  return QString();
}

QString salonStatusLabel(AppointmentStatus status)
{
  const QString key = salonStatusKey(status);
  return key.isEmpty() ? QStringLiteral("—") : translate(key);
}

AppBadgeVariant salonStatusBadge(AppointmentStatus status)
{
  switch (status) {
    case AppointmentStatus::confirmed: return AppBadgeVariant::primary;
    case AppointmentStatus::checkedIn: return AppBadgeVariant::warning;
    case AppointmentStatus::completed: return AppBadgeVariant::success;
    case AppointmentStatus::noShow:
    case AppointmentStatus::cancelled: return AppBadgeVariant::danger;
    case AppointmentStatus::booked:
    case AppointmentStatus::unknown: break;
  }
  return AppBadgeVariant::neutral;
}

AppointmentServiceLine AppointmentServiceLine::fromJson(const SalonJson& j)
{
  salonRequireObject(j);
  AppointmentServiceLine line;
  line.id = salonText(j, "id");
  line.staffUserId = salonOptionalText(j, "staff_user_id");
  const SalonJson& custom = salonMember(j, "is_custom");
  // Only true or the number 1 counts as custom; the text "true", a 2 or an absent key reads as
  // false.
  line.isCustom = (custom.is_boolean() && custom.get<bool>()) || (custom.is_number() && custom.get<double>() == 1.0);
  line.serviceId = salonText(j, "service_id");
  line.nameEn = salonText(j, "name_en");
  line.nameAr = salonText(j, "name_ar");
  line.durationMinutes = salonWhole(j, "duration_minutes");
  line.price = salonAmount(j, "price");
  return line;
}

AppointmentModel AppointmentModel::fromJson(const SalonJson& j)
{
  salonRequireObject(j);
  AppointmentModel a;
  a.id = salonText(j, "id");
  a.storeId = salonText(j, "store_id");
  a.branchId = salonOptionalText(j, "branch_id");
  a.staffUserId = salonText(j, "staff_user_id");
  a.staffName = salonOptionalText(j, "staff_name");
  a.customerId = salonOptionalText(j, "customer_id");
  a.customerName = salonOptionalText(j, "customer_name");
  a.customerPhone = salonOptionalText(j, "customer_phone");
  a.source = salonOptionalText(j, "source");
  a.startsAt = salonTimeOrNow(j, "starts_at");
  a.endsAt = salonTimeOrNow(j, "ends_at");
  const SalonJson& status = salonMember(j, "status");
  a.status = status.is_null() ? AppointmentStatus::unknown : appointmentStatusFromWire(salonTextForm(status));
  a.orderId = salonOptionalText(j, "order_id");
  a.notes = salonOptionalText(j, "notes");
  a.locationType = salonText(j, "location_type", QStringLiteral("salon"));
  a.customerAddress = salonOptionalText(j, "customer_address");
  a.homeServiceFee = salonOptionalAmount(j, "home_service_fee");
  a.services = salonRecordsOf<AppointmentServiceLine>(salonList(j, "services"));
  return a;
}

// The checkout sheet shows this sum as its total row and on its confirm label, so both change with
// it.
Decimal AppointmentModel::servicesTotal() const
{
  Decimal total;
  for (const AppointmentServiceLine& line : services) total += line.price;
  if (homeServiceFee) total += *homeServiceFee;
  return total;
}

// 90 seconds give 1. An end before the start gives a negative count, as nothing is clamped.
int AppointmentModel::totalMinutes() const { return int(startsAt.secsTo(endsAt) / 60); }

// Lines of 30 and 0 minutes give 30. When no line has minutes, an appointment from 10:00 to 10:45
// gives 45.
int AppointmentModel::serviceMinutes() const
{
  int sum = 0;
  for (const AppointmentServiceLine& line : services) sum += line.durationMinutes;
  return sum > 0 ? sum : totalMinutes();
}

ServiceRecipeItem ServiceRecipeItem::fromJson(const SalonJson& j)
{
  salonRequireObject(j);
  ServiceRecipeItem item;
  item.stockItemId = salonText(j, "stock_item_id");
  item.nameAr = salonText(j, "name_ar");
  item.nameEn = salonText(j, "name_en");
  item.unit = salonOptionalText(j, "unit");
  item.quantity = salonAmount(j, "quantity");
  return item;
}

SalonStaffEntry SalonStaffEntry::fromJson(const SalonJson& j)
{
  salonRequireObject(j);
  SalonStaffEntry s;
  s.id = salonText(j, "id");
  // The first key that is not null wins, even if its text is empty: a "name" of "" ends the search
  // and "name_ar" is not tried.
  for (const char* key : {"name", "name_ar", "name_en"})
    if (!salonMember(j, key).is_null()) {
      s.name = salonText(j, key);
      break;
    }
  for (const SalonJson& id : salonList(j, "service_ids")) s.serviceIds << salonTextForm(id);
  const SalonJson& bookable = salonMember(j, "is_bookable");
  // Only an explicit false makes someone unbookable; absent, null or 0 leaves them bookable.
  s.isBookable = !(bookable.is_boolean() && !bookable.get<bool>());
  return s;
}

SalonStaffModel SalonStaffModel::fromJson(const SalonJson& j)
{
  salonRequireObject(j);
  SalonStaffModel s;
  // Two spellings of the keys are accepted, and "id" and "name" win when both are present.
  s.id = salonMember(j, "id").is_null() ? salonText(j, "staff_user_id") : salonText(j, "id");
  s.name = salonMember(j, "name").is_null() ? salonText(j, "staff_name") : salonText(j, "name");
  return s;
}

SalonServiceModel SalonServiceModel::fromJson(const SalonJson& j)
{
  salonRequireObject(j);
  SalonServiceModel s;
  s.id = salonText(j, "id");
  s.productId = salonOptionalText(j, "product_id");
  s.nameEn = salonText(j, "name_en");
  s.nameAr = salonText(j, "name_ar");
  s.durationMinutes = salonWhole(j, "duration_minutes");
  s.price = salonAmount(j, "price");
  s.eligibleStaff = salonRecordsOf<SalonStaffModel>(salonList(j, "eligible_staff"));
  return s;
}

SalonClient SalonClient::fromJson(const SalonJson& j)
{
  salonRequireObject(j);
  SalonClient c;
  c.clientKey = salonText(j, "client_key");
  c.customerId = salonOptionalText(j, "customer_id");
  c.name = salonText(j, "name");
  c.phone = salonOptionalText(j, "phone");
  c.visits = salonWhole(j, "visits");
  c.noShows = salonWhole(j, "no_shows");
  return c;
}

AvailabilitySlot AvailabilitySlot::fromJson(const SalonJson& j)
{
  salonRequireObject(j);
  AvailabilitySlot slot;
  slot.startsAt = salonLocalTime(salonMember(j, "starts_at"));
  slot.endsAt = salonLocalTime(salonMember(j, "ends_at"));
  if (!slot.startsAt.isValid() || !slot.endsAt.isValid())
    throw SalonShapeError{QStringLiteral("a slot without a readable start or end")};
  return slot;
}

StaffAvailability StaffAvailability::fromJson(const SalonJson& j)
{
  salonRequireObject(j);
  StaffAvailability a;
  a.staffUserId = salonText(j, "staff_user_id");
  a.freeSlots = salonRecordsOf<AvailabilitySlot>(salonList(j, "slots"));
  return a;
}

}  // namespace vel
