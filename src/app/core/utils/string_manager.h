#pragma once
// Fixed texts of the offline queue's review banner (orders queued before a
// change of store).
#include <QtCore/QString>

namespace vel {

class StringManager {
 public:
  static QString ordersNeedReviewBody();
  static QString assignOrdersConfirmBody();
};

}  // namespace vel
