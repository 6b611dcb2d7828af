/*
 * Reads the back end's JSON into floor records along two paths and writes the older zones answer
 * back out. Table and zone entities go through the floor* helpers, which pass each field to the
 * shared coerce functions and put a default or none where nothing usable comes back. The older
 * answer goes through the strict* helpers, nesting from ZoneModel to Zones to Tables, so one wrong
 * type deep down throws out of the outermost read. The functions share no changing state and can
 * be called in any order.
 */
#include "features/tables/domain/entities/floor_records.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTimeZone>

#include "core/utils/json_readers.h"

namespace vel {

namespace {

using FloorJson = nlohmann::ordered_json;

// Absent and empty fields look the same to the caller afterwards; floorOptionalText keeps none
// apart for fields where that matters, such as active_order_id.
QString floorText(const FloorJson& json, std::string_view key)
{
  return coerceString(jsonField(json, key)).value_or(QString());
}

std::optional<QString> floorOptionalText(const FloorJson& json, std::string_view key)
{
  return coerceString(jsonField(json, key));
}

// Falls back to the epoch, not to an invalid QDateTime, so a record without stamps still holds a
// real time that compares and subtracts.
QDateTime floorTime(const FloorJson& json, std::string_view key)
{
  return coerceDateTime(jsonField(json, key)).value_or(floorEpoch());
}

// Only the boolean true, the number 1 and the texts "1" and "true" (exact).
bool floorFlag(const FloorJson& json, std::string_view key)
{
  const FloorJson& v = jsonField(json, key);
  if (v.is_boolean()) return v.get<bool>();
  // Holds for signed and unsigned integers alike; 2 or -1 is false, not "non-zero is true".
  if (v.is_number_integer()) return v.get<qint64>() == 1;
  if (v.is_number_float()) return v.get<double>() == 1.0;
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    // No trimming or case folding here: "True" and " 1" are both false.
    return s == "1" || s == "true";
  }
  return false;
}

// The strict readers of the older zones answer.
std::optional<QString> strictText(const FloorJson& json, const char* key)
{
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw FloorModelError(std::string("zones: ") + key + " is not text");
  return QString::fromStdString(it->get<std::string>());
}

// Null and absent both give none, but 3.0 throws: a JSON number with a fraction part is a float to
// nlohmann, not an integer.
std::optional<qint64> strictInt(const FloorJson& json, const char* key)
{
  const auto it = json.find(key);
  if (it == json.end() || it->is_null()) return std::nullopt;
  if (!it->is_number_integer()) throw FloorModelError(std::string("zones: ") + key + " is not an integer");
  return it->get<qint64>();
}

// None (absent or null) stays distinct from an empty list, and the toJson methods rely on that to
// leave the key out or write []. A throw from T::fromJson passes straight through, so no partly
// read list is returned.
template <class T>
std::optional<std::vector<T>> strictList(const FloorJson& json, const char* key)
{
  const auto it = json.find(key);
  if (it == json.end()) return std::nullopt;
  if (it->is_null()) return std::nullopt;
  if (!it->is_array()) throw FloorModelError(std::string("zones: ") + key + " is not a list");
  std::vector<T> out;
  for (const FloorJson& element : *it) {
    if (!element.is_object()) throw FloorModelError(std::string("zones: an element of ") + key + " is not an object");
    out.push_back(T::fromJson(element));
  }
  return out;
}

// None turns into JSON null, which strictText and strictInt read back as none, so a record
// survives toJson followed by fromJson unchanged.
FloorJson strictOut(const std::optional<QString>& v) { return v ? FloorJson(v->toStdString()) : FloorJson(); }
FloorJson strictOut(const std::optional<qint64>& v) { return v ? FloorJson(*v) : FloorJson(); }

// Must run before the strict readers: find() on a JSON value that is not an object just gives
// end(), so without this a number or list would read as a record with all fields none.
void requireObject(const FloorJson& json)
{
  if (!json.is_object()) throw FloorModelError("zones: a record is not an object");
}

}  // namespace

QDateTime floorEpoch() { return QDateTime::fromMSecsSinceEpoch(0, QTimeZone::utc()); }

TableStatus tableStatusFromString(const QString& text)
{
  if (text == u"reserved") return TableStatus::reserved;
  if (text == u"occupied") return TableStatus::occupied;
  return TableStatus::available;
}

// The inverse of tableStatusFromString: the name given for a status reads back as that status. The
// available case leaves the switch for the last return, which also serves a value outside the
// enum.
QString tableStatusName(TableStatus status)
{
  switch (status) {
    case TableStatus::reserved: return QStringLiteral("reserved");
    case TableStatus::occupied: return QStringLiteral("occupied");
    case TableStatus::available: break;
  }
  return QStringLiteral("available");
}

TableEntity TableEntity::fromJson(const FloorJson& json)
{
  TableEntity t;
  t.id = floorText(json, "id");
  t.nameEn = floorText(json, "name_en");
  t.nameAr = floorText(json, "name_ar");
  t.seats = floorText(json, "seats");
  const QString rawStatus = floorText(json, "status");
  t.status = tableStatusFromString(rawStatus);
  t.zoneId = floorText(json, "zone_id");
  t.storeId = floorText(json, "store_id");
  t.activeOrderId = floorOptionalText(json, "active_order_id");
  // Positions stay none when unreadable, so a table that was never placed is not mistaken for one
  // at 0, 0.
  t.positionX = coerceInt(jsonField(json, "position_x"));
  t.positionY = coerceInt(jsonField(json, "position_y"));
  t.createdAt = floorTime(json, "created_at");
  t.updatedAt = floorTime(json, "updated_at");
  t.orderOpenedAt = coerceDateTime(jsonField(json, "order_opened_at"));
  // A busy table without its opening time was opened when it last changed.
  if (!t.orderOpenedAt && rawStatus == u"occupied") t.orderOpenedAt = coerceDateTime(jsonField(json, "last_status_change_at"));
  // An unknown total stays none and is not turned into zero.
  t.currentTotal = coerceDecimal(jsonField(json, "current_total"));
  t.kitchenHold = floorFlag(json, "kitchen_hold");
  t.kitchenFired = floorFlag(json, "kitchen_fired");
  // Normalised here because isPaid and isPartiallyPaid compare exactly: " Paid " has to become
  // "paid" to match.
  if (const auto payment = floorOptionalText(json, "payment_status")) t.paymentStatus = payment->trimmed().toLower();
  t.paidAmount = coerceDecimal(jsonField(json, "paid_amount"));
  return t;
}

// Picks a name first and only then applies the number rule, so a name borrowed from the other
// language is still worded in the asked one: with a blank nameAr and nameEn "Table 7", the Arabic
// name is "ترابيزة 7". Empty when both names are blank.
QString TableEntity::displayName(bool arabic) const
{
  QString name = (arabic ? nameAr : nameEn).trimmed();
  if (name.isEmpty()) name = (arabic ? nameEn : nameAr).trimmed();
  // Static, so the pattern is compiled once. The anchors make the whole name match: "VIP 5" and
  // "Table 5 B" stay as they are. With Unicode properties on, \d also takes Arabic-Indic digits;
  // the digits are carried over as typed, so "t05" gives "Table 05".
  static const QRegularExpression numbered(
      QStringLiteral("^(?:طاوله|طاولة|ترابيزه|ترابيزة|table|t)?\\s*#?\\s*(\\d+)$"),
      QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
  const QRegularExpressionMatch m = numbered.match(name);
  if (!m.hasMatch()) return name;
  return (arabic ? QStringLiteral("ترابيزة ") : QStringLiteral("Table ")) + m.captured(1);
}

// Negative when the opening time lies after `now`; minutesSeated filters that out.
std::optional<qint64> TableEntity::elapsedMs(const QDateTime& now) const
{
  if (!orderOpenedAt) return std::nullopt;
  return orderOpenedAt->msecsTo(now);
}

std::optional<qint64> TableEntity::minutesSeated(const QDateTime& now) const
{
  const auto ms = elapsedMs(now);
  // The sign is tested before dividing because integer division drops towards zero: -30,000 ms
  // would otherwise come out as 0 minutes seated. 119,999 ms gives 1.
  if (!ms || *ms < 0) return std::nullopt;
  return *ms / 60'000;
}

ZoneEntity ZoneEntity::fromJson(const FloorJson& json)
{
  ZoneEntity z;
  z.id = floorText(json, "id");
  z.nameEn = floorText(json, "name_en");
  z.nameAr = floorText(json, "name_ar");
  z.numOfTables = coerceInt(jsonField(json, "num_of_tables")).value_or(0);
  z.status = floorText(json, "status");
  z.branchId = floorOptionalText(json, "branch_id");
  z.storeId = floorText(json, "store_id");
  z.createdAt = floorTime(json, "created_at");
  z.updatedAt = floorTime(json, "updated_at");
  return z;
}

// A zone whose status field is missing has empty text from fromJson and therefore counts as
// active; a text outside the list, such as "closed", does not.
bool ZoneEntity::isActive() const
{
  static const QStringList active = {QString(), QStringLiteral("0"), QStringLiteral("active"),
                                     QStringLiteral("available"), QStringLiteral("enabled"), QStringLiteral("true")};
  return active.contains(status.trimmed().toLower());
}

// A snapshot: later changes to the table or zone do not reach it. Without a zone both zone names
// are empty while zoneId still carries the table's value.
SelectedTableModel SelectedTableModel::fromEntities(const TableEntity& table, const std::optional<ZoneEntity>& zone)
{
  SelectedTableModel s;
  s.id = table.id;
  s.nameEn = table.nameEn;
  s.nameAr = table.nameAr;
  s.zoneId = table.zoneId;
  s.zoneNameEn = zone ? zone->nameEn : QString();
  s.zoneNameAr = zone ? zone->nameAr : QString();
  s.status = table.status;
  s.seats = table.seats;
  s.activeOrderId = table.activeOrderId;
  s.orderOpenedAt = table.orderOpenedAt;
  s.currentTotal = table.currentTotal;
  s.updatedAt = table.updatedAt;
  return s;
}

QString SelectedTableModel::formattedElapsedTime(const QDateTime& now) const
{
  if (!orderOpenedAt) return QString();
  // Seconds are dropped: 7,530,000 ms is 125 minutes, then 2 hours and a rest of 5, giving "2h
  // 5m". Hours are not folded into days, so a long stay reads like "26h 5m".
  const qint64 minutes = orderOpenedAt->msecsTo(now) / 60'000;
  const qint64 hours = minutes / 60;
  const qint64 rest = minutes - 60 * hours;
  if (hours < 1) return QString::number(rest) + u'm';
  return QString::number(hours) + QStringLiteral("h ") + QString::number(rest) + u'm';
}

// Times and seats stay the text that arrived; nothing is parsed, so toJson gives back the same
// text.
Tables Tables::fromJson(const FloorJson& json)
{
  requireObject(json);
  Tables t;
  t.id = strictText(json, "id");
  t.name = strictText(json, "name");
  t.nameEn = strictText(json, "name_en");
  t.nameAr = strictText(json, "name_ar");
  t.seats = strictText(json, "seats");
  t.status = strictText(json, "status");
  t.zoneId = strictText(json, "zone_id");
  t.createdAt = strictText(json, "created_at");
  t.updatedAt = strictText(json, "updated_at");
  t.deletedAt = strictText(json, "deleted_at");
  return t;
}

// Writes all keys, with null for none, in the order listed, which ordered_json keeps.
FloorJson Tables::toJson() const
{
  return FloorJson{{"id", strictOut(id)},           {"name", strictOut(name)},
                   {"name_en", strictOut(nameEn)},   {"name_ar", strictOut(nameAr)},
                   {"seats", strictOut(seats)},      {"status", strictOut(status)},
                   {"zone_id", strictOut(zoneId)},   {"created_at", strictOut(createdAt)},
                   {"updated_at", strictOut(updatedAt)}, {"deleted_at", strictOut(deletedAt)}};
}

Zones Zones::fromJson(const FloorJson& json)
{
  requireObject(json);
  Zones z;
  z.id = strictText(json, "id");
  z.name = strictText(json, "name");
  z.nameEn = strictText(json, "name_en");
  z.nameAr = strictText(json, "name_ar");
  // The one integer among this record's fields: "4" as text throws here, while ZoneEntity passes
  // the same key through coerceInt and falls back to 0.
  z.numOfTables = strictInt(json, "num_of_tables");
  z.status = strictText(json, "status");
  z.branchId = strictText(json, "branch_id");
  z.createdAt = strictText(json, "created_at");
  z.updatedAt = strictText(json, "updated_at");
  z.deletedAt = strictText(json, "deleted_at");
  z.tables = strictList<Tables>(json, "tables");
  return z;
}

FloorJson Zones::toJson() const
{
  FloorJson j{{"id", strictOut(id)},
              {"name", strictOut(name)},
              {"name_en", strictOut(nameEn)},
              {"name_ar", strictOut(nameAr)},
              {"num_of_tables", strictOut(numOfTables)},
              {"status", strictOut(status)},
              {"branch_id", strictOut(branchId)},
              {"created_at", strictOut(createdAt)},
              {"updated_at", strictOut(updatedAt)},
              {"deleted_at", strictOut(deletedAt)}};
  // Unlike the fields above, a missing list leaves its key out instead of writing null; an empty
  // list is written as [].
  if (tables) {
    FloorJson list = FloorJson::array();
    for (const Tables& t : *tables) list.push_back(t.toJson());
    j["tables"] = std::move(list);
  }
  return j;
}

// The status at this level is an integer, whereas the one inside each zone and table is text, so
// the two need different strict readers.
ZoneModel ZoneModel::fromJson(const FloorJson& json)
{
  requireObject(json);
  ZoneModel m;
  m.status = strictInt(json, "status");
  m.zones = strictList<Zones>(json, "zones");
  return m;
}

FloorJson ZoneModel::toJson() const
{
  FloorJson j{{"status", strictOut(status)}};
  if (zones) {
    FloorJson list = FloorJson::array();
    for (const Zones& z : *zones) list.push_back(z.toJson());
    j["zones"] = std::move(list);
  }
  return j;
}

}  // namespace vel
