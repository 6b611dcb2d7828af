#pragma once
// One detail of a card slip as a receipt prints it (card number tail, auth
// code, RRN, terminal).
#include <QtCore/QString>

namespace vel {

struct ReceiptCardLine {
  QString label;
  QString value;
  bool operator==(const ReceiptCardLine&) const = default;
};

}  // namespace vel
