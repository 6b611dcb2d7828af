#pragma once
// One printer queue as the platform's print system reports it. The status and
// attribute words carry the Windows spooler's bits on every platform: other
// back ends translate their own states into them, so the router reads one
// set of rules whatever the system underneath.
#include <QtCore/QString>
#include <QtCore/QtGlobal>

namespace vel {

struct WindowsPrinterInfo {
  QString name;
  QString port;
  QString driver;
  quint32 status = 0;
  quint32 attributes = 0;

  bool operator==(const WindowsPrinterInfo&) const = default;
};

// The spooler bits the router reads.
namespace printer_bits {
inline constexpr quint32 statusError = 0x2;
inline constexpr quint32 statusPaperJam = 0x8;
inline constexpr quint32 statusPaperOut = 0x10;
inline constexpr quint32 statusOffline = 0x80;
inline constexpr quint32 statusDoorOpen = 0x400000;
inline constexpr quint32 attributeWorkOffline = 0x400;
}  // namespace printer_bits

}  // namespace vel
