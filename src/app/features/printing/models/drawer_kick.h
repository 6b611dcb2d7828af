#pragma once
// The cash drawer's values: which connector pin the printer pulses, what
// the drawer's sensor said, and the outcome of one pulse. Plain values,
// stored and logged by number and name.
#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <optional>

namespace vel {

enum class DrawerPin { pin2, pin5 };
enum class DrawerOpenState { opened, notOpened, unknown };

// 2 or 5, as stored and logged.
inline int drawerPinNumber(DrawerPin pin) { return pin == DrawerPin::pin5 ? 5 : 2; }
// "opened", "notOpened", "unknown".
QString drawerOpenStateName(DrawerOpenState state);

struct DrawerKick {
  bool sent = false;
  DrawerPin pin = DrawerPin::pin2;
  // opened / notOpened only when the drawer status was read before and
  // after the pulse.
  DrawerOpenState state = DrawerOpenState::unknown;
  // Refused because the drawer printer is a system queue with an office
  // driver, which cannot pass raw bytes.
  bool windowsDriver = false;
  std::optional<QString> printerId;

  bool operator==(const DrawerKick&) const = default;
};

struct DrawerBytes {
  // ESC p m t1 t2: a 102 ms pulse (t1 = 0x33) and a 96 ms pause (t2 = 0x30)
  // on the pin's connector (m = 0x30 for pin 2, 0x31 for pin 5).
  static QByteArray pulse(DrawerPin pin)
  {
    const char m = pin == DrawerPin::pin5 ? '\x31' : '\x30';
    return QByteArray("\x1B\x70", 2) + m + QByteArray("\x33\x30", 2);
  }
  // DLE EOT 1: the printer status, which carries the drawer sensor.
  static QByteArray statusQuery() { return QByteArray("\x10\x04\x01", 3); }
  // A reply byte is a status only when (byte AND 0x93) = 0x12.
  static bool isStatus(quint8 byte) { return (byte & 0x93) == 0x12; }
  // The level of the drawer-open sensor in a valid status byte.
  static bool sensor(quint8 byte) { return (byte & 0x04) != 0; }
};

}  // namespace vel
