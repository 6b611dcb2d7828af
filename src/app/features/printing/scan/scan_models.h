#pragma once
// The printer scan's shared records: one printer a scan found, its health,
// how the till reaches it, the steps that reported it and the scan's result.
// The probes and the scan engine make them; the print station and the
// connect wizard read them.
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <nlohmann/json.hpp>

#include <optional>

namespace vel {

enum class ScanStep { local, saved, arp, sweep, mdns, manual };
enum class ScanHealth { ready, busy, offline, coverOpen, paperLow, paperOut, unknown };
enum class ScanConnection { lan, usb, usbRaw, serial, bluetooth, shared, spoolerLan, other };

QString scanStepName(ScanStep s);
QString scanHealthName(ScanHealth h);
QString scanConnectionName(ScanConnection c);

struct ScanFinding {
  using Connection = ScanConnection;

  // "net:" host ":" port, "os:" queue or share path, "dev:" device path.
  QString key;
  QString name;
  ScanConnection connection = ScanConnection::lan;
  std::optional<QString> host;
  std::optional<int> port;
  std::optional<QString> system;
  std::optional<QString> mac;
  std::optional<QString> model;
  std::optional<QString> maker;
  std::optional<int> paper;  // 58 or 80
  bool verified = false;     // answered the ESC/POS status query
  bool pos = false;          // taken to be a receipt or kitchen printer
  ScanHealth health = ScanHealth::unknown;
  QStringList steps;  // the step names in the order they reported it
  std::optional<QString> movedFrom;
  std::optional<QString> savedProfileId;

  static QString lanKey(const QString& host, int port) { return QStringLiteral("net:%1:%2").arg(host).arg(port); }
  nlohmann::ordered_json toJson() const;
  bool operator==(const ScanFinding&) const = default;
};

struct ScanReport {
  QList<ScanFinding> findings;
};

// A saved LAN printer handed to a scan so that it is checked first.
struct SavedPrinterRef {
  QString id;
  QString host;
  int port = 9100;
  std::optional<QString> mac;
  bool operator==(const SavedPrinterRef&) const = default;
};

// One of the till's IPv4 networks: its own address there (also the source
// of probes into it) and the prefix length, 0 to 30.
struct ScanSubnet {
  QString address;
  int prefix = 0;
  // The own address, not the network's: "192.168.1.23/24".
  QString cidr() const { return address + QLatin1Char('/') + QString::number(prefix); }
  bool operator==(const ScanSubnet&) const = default;
};

// Whether a printer's name or driver reads like a receipt or kitchen
// printer: no word of an office or virtual printer, and a word of a POS one.
bool looksLikePosQueue(const QString& text);

// The paper width the model words suggest: 58, 80 or none.
std::optional<int> paperFromModel(const std::optional<QString>& model);

}  // namespace vel
