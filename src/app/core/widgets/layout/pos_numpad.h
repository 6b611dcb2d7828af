#pragma once
// The key rules of the inline keypad: digits with an optional decimal point
// and a digit cap, or an IPv4 address.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace vel {

struct PosNumpad {
  // keys: "0".."9", ".", "del", "clear"
  static QString apply(const QString& text, const QString& key, bool decimal, std::optional<int> maxDigits,
                       bool ip = false);
};

// QML: PosNumpadRules.apply(text, key, decimal, maxDigits (<= 0: none), ip)
class QmlPosNumpad : public QObject {
  Q_OBJECT
  QML_NAMED_ELEMENT(PosNumpadRules)
  QML_SINGLETON

 public:
  Q_INVOKABLE QString apply(const QString& text, const QString& key, bool decimal, int maxDigits,
                            bool ip = false) const {
    return PosNumpad::apply(text, key, decimal, maxDigits > 0 ? std::optional<int>(maxDigits) : std::nullopt, ip);
  }
  // The key a hardware key stands for ("del", a digit, "."), "submit", or "".
  Q_INVOKABLE QString keyForEvent(int key, const QString& text) const;
};

}  // namespace vel
