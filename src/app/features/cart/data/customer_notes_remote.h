#pragma once
// The note the store pinned on a customer, shown on the cart's customer chip:
// GET "/store/customer/<id>" with the stored token, its "pinned_note"
// trimmed. None when the customer has none, and when the request fails for
// any reason (the chip then shows no note).
#include <QtCore/QString>

#include <optional>

namespace QCoro { template <typename T> class Task; }

namespace vel {

class HttpHelper;

class CustomerNotesRemote {
 public:
  static QCoro::Task<std::optional<QString>> pinnedNote(HttpHelper& http, QString customerId);
};

}  // namespace vel
