/*
 * Folds one printer profile into the branch's stored list and writes that list back whole. publish
 * reads the current settings, hands them to merge and sends the body merge built; merge makes no
 * request itself and can end the publish early by giving a result without a body. publishMatches
 * decides whether the profile replaces a stored entry or joins the list. A request that fails
 * comes out as a StationResult.
 */
#include "features/printing/scan/printer_settings_publish.h"

#include <QCoroTask>

#include "core/network/http_helper.h"
#include "features/printing/scan/peripheral_status_service.h"
#include "features/printing/services/receipt_settings_store.h"

namespace vel {

// The switch has no default, so a compiler that checks enum switches can point out a new value
// without a name. A value outside the enum yields a null string.
QString stationResultName(StationResult r)
{
  switch (r) {
    case StationResult::saved: return QStringLiteral("saved");
    case StationResult::savedLocalOnly: return QStringLiteral("savedLocalOnly");
    case StationResult::denied: return QStringLiteral("denied");
    case StationResult::tooMany: return QStringLiteral("tooMany");
    case StationResult::offline: return QStringLiteral("offline");
    case StationResult::failed: return QStringLiteral("failed");
    case StationResult::printed: return QStringLiteral("printed");
    case StationResult::printFailed: return QStringLiteral("printFailed");
    case StationResult::needPaper: return QStringLiteral("needPaper");
    case StationResult::removed: return QStringLiteral("removed");
    case StationResult::invalidManual: return QStringLiteral("invalidManual");
  }
  return {};
}

namespace {

// A JSON value written as text; none for null or a missing key.
std::optional<QString> publishText(const nlohmann::ordered_json& o, const char* key)
{
  const auto it = o.find(key);
  if (it == o.end() || it->is_null()) return std::nullopt;
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  // A number is taken in its JSON spelling, so an id sent as 7 compares equal to the text "7".
  return QString::fromStdString(it->dump());
}

// An equal id settles it. Otherwise a network profile matches a network entry on trimmed host and
// port, where an entry without a port counts as 9100, and a system entry matches on queue name and
// station.
bool publishMatches(const nlohmann::ordered_json& entry, const PrinterProfile& p)
{
  if (publishText(entry, "id") == std::optional<QString>(p.id)) return true;
  const std::optional<QString> transport = publishText(entry, "transport");
  if (p.transport == PrinterTransport::network && transport == std::optional<QString>(QStringLiteral("network"))) {
    const QString host = publishText(entry, "host").value_or(QString()).trimmed();
    const QString port = publishText(entry, "port").value_or(QStringLiteral("9100"));
    return host == p.host.value_or(QString()).trimmed() && port == QString::number(p.port);
  }
  // Queue names are compared without regard to case. Two missing station ids count as equal, but a
  // missing one does not equal a set one.
  if (transport != std::optional<QString>(QStringLiteral("system"))) return false;
  const QString host = publishText(entry, "host").value_or(QString());
  return host.compare(p.host.value_or(QString()), Qt::CaseInsensitive) == 0 &&
         publishText(entry, "station_id") == p.stationId;
}

}  // namespace

// The first matching entry is replaced in place, so the list keeps its order; a profile without a
// match goes to the end.
PrinterSettingsPublisher::Merge PrinterSettingsPublisher::merge(const nlohmann::ordered_json& settings,
                                                                const PrinterProfile& profile, bool remove)
{
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  if (settings.is_object()) {
    const auto it = settings.find("profiles");
    if (it != settings.end() && it->is_array())
      for (const nlohmann::ordered_json& e : *it) {
        if (!e.is_object()) continue;
        // These two keys may come from the back end but are not sent back with the entries that
        // are kept.
        nlohmann::ordered_json copy = e;
        copy.erase("status");
        copy.erase("product_ids");
        list.push_back(copy);
      }
  }
  std::optional<size_t> match;
  for (size_t i = 0; i < list.size(); ++i)
    if (publishMatches(list[i], profile)) {
      match = i;
      break;
    }
  std::optional<QString> defaultId = settings.is_object() ? publishText(settings, "default_profile_id") : std::nullopt;
  if (remove) {
    // Nothing to remove counts as success: without a body publish stops there and sends no PUT.
    if (!match) return {std::nullopt, StationResult::saved};
    list.erase(list.begin() + std::ptrdiff_t(*match));
  } else {
    nlohmann::ordered_json entry = profile.toJson();
    entry.erase("role");
    entry.erase("product_ids");
    QString newId = profile.id;
    if (match) {
      const nlohmann::ordered_json& old = list[*match];
      // The stored id stays, in its JSON type: a stored 7 remains the number 7 even when the
      // profile carries another id. newId holds the same id as text for the default below.
      entry["id"] = old.contains("id") ? old["id"] : nlohmann::ordered_json(profile.id.toStdString());
      newId = publishText(old, "id").value_or(profile.id);
      if (old.contains("category_ids") && !old["category_ids"].is_null()) entry["category_ids"] = old["category_ids"];
      // The stored entry decides the default flag, not the profile; anything but a stored true
      // becomes false.
      entry["isDefault"] = old.contains("isDefault") && old["isDefault"].is_boolean() && old["isDefault"].get<bool>();
      list[*match] = entry;
    } else {
      // Only a new entry is held to the limit: with 20 entries a replacement still goes through,
      // and with 19 one more fits.
      if (list.size() >= size_t(kMaxProfiles)) return {std::nullopt, StationResult::tooMany};
      list.push_back(entry);
    }
    const std::vector<PrinterRole> roles =
        profile.roles && !profile.roles->empty() ? *profile.roles : std::vector<PrinterRole>{profile.role};
    const bool receipt = std::find(roles.begin(), roles.end(), PrinterRole::receipt) != roles.end();
    // A default that is already set is kept; an empty one is filled only by a profile with the
    // receipt role.
    if ((!defaultId || defaultId->isEmpty()) && receipt) defaultId = newId;
  }
  nlohmann::ordered_json body;
  body["profiles"] = list;
  // The key is written either way, as text or as JSON null when there is no default.
  body["default_profile_id"] = defaultId ? nlohmann::ordered_json(defaultId->toStdString()) : nlohmann::ordered_json();
  return {body, StationResult::saved};
}

QCoro::Task<StationResult> PrinterSettingsPublisher::publish(PrinterProfile profile, bool remove)
{
  // No response at all means offline. With one, 403 gives denied, 422 gives tooMany and, say, 500
  // gives failed.
  const auto resultOf = [](const HttpResult& r) {
    const TransportError& e = r.error();
    if (!e.response) return StationResult::offline;
    const int status = e.response->status;
    if (status == 401 || status == 403) return StationResult::denied;
    if (status == 422) return StationResult::tooMany;
    return StationResult::failed;
  };
  PeripheralStatusService* status = &status_;
  try {
    const HttpResult read = co_await http_.get(kPath);
    if (!read.ok()) co_return resultOf(read);
    const nlohmann::ordered_json settings = PrinterSettingsPayload::payloadObject(read.data());
    const Merge m = merge(settings, profile, remove);
    if (!m.body) co_return m.result;
    const HttpResult written = co_await http_.put(kPath, *m.body);
    if (!written.ok()) co_return resultOf(written);
  } catch (...) {
    co_return StationResult::failed;
  }
  // Reached only after a successful PUT; a removal that found no match has already returned.
  status->beat();
  co_return StationResult::saved;
}

}  // namespace vel
