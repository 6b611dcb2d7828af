#include "features/printing/scan/peripheral_status.h"

namespace vel {

QString peripheralKindWire(PeripheralKind kind)
{
  switch (kind) {
    case PeripheralKind::pos: return QStringLiteral("pos");
    case PeripheralKind::kds: return QStringLiteral("kds");
    case PeripheralKind::receiptPrinter: return QStringLiteral("receipt_printer");
    case PeripheralKind::kitchenPrinter: return QStringLiteral("kitchen_printer");
    case PeripheralKind::labelPrinter: return QStringLiteral("label_printer");
    case PeripheralKind::barPrinter: return QStringLiteral("bar_printer");
    case PeripheralKind::scale: return QStringLiteral("scale");
    case PeripheralKind::weightLabel: return QStringLiteral("weight_label");
    case PeripheralKind::scanner: return QStringLiteral("scanner");
    case PeripheralKind::drawer: return QStringLiteral("drawer");
    case PeripheralKind::customerDisplay: return QStringLiteral("customer_display");
  }
  return {};
}

QString peripheralHealthName(PeripheralHealth health)
{
  switch (health) {
    case PeripheralHealth::ok: return QStringLiteral("ok");
    case PeripheralHealth::warn: return QStringLiteral("warn");
    case PeripheralHealth::error: return QStringLiteral("error");
    case PeripheralHealth::none: break;
  }
  return QStringLiteral("none");
}

QString PeripheralStatus::role() const
{
  return profile ? printerRoleName(profile->role) : peripheralKindWire(kind);
}

QString PeripheralStatus::detailCode() const
{
  QString code = detail;
  const qsizetype at = code.indexOf(kDetailPrefix);
  if (at >= 0) code.remove(at, kDetailPrefix.size());
  return code;
}

namespace {

std::string peripheralUtc(const QDateTime& t) { return t.toUTC().toString(Qt::ISODateWithMs).toStdString(); }

}  // namespace

nlohmann::ordered_json PeripheralStatus::toHeartbeat(const PrinterLogEntry* log) const
{
  nlohmann::ordered_json e = nlohmann::ordered_json::object();
  e["kind"] = peripheralKindWire(kind).toStdString();
  e["name"] = name.toStdString();
  e["role"] = role().toStdString();
  e["status"] = peripheralHealthName(health).toStdString();
  e["detail"] = detailCode().toStdString();
  e["at"] = peripheralUtc(at);
  if (!profile) return e;
  e["profile_id"] = profile->id.toStdString();
  if (!log) return e;
  if (log->okAt) e["last_ok_at"] = peripheralUtc(*log->okAt);
  if (log->errorAt) e["last_error_at"] = peripheralUtc(*log->errorAt);
  if (log->error) e["last_error"] = log->error->toStdString();
  return e;
}

}  // namespace vel
