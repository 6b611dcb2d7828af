#pragma once
// One device of the store waiting for a manager's approval, as the back
// end lists it.
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>

namespace vel {

struct PendingDevice {
  QString id;    // never empty; the path segment of the decision calls
  QString name;  // may be empty
  // "pos", "kds" or another word of the back end; none when not given.
  std::optional<QString> kind;

  bool operator==(const PendingDevice&) const = default;

  // None for anything but an object with a non-blank "id". The other
  // fields take the first of their keys that is neither blank nor "null".
  static std::optional<PendingDevice> tryParse(const nlohmann::ordered_json& item);
};

}  // namespace vel
