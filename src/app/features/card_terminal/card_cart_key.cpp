/*
 * Collects the parts of the draft that identify a cart into one ordered JSON object and hashes its
 * text, so two drafts compare by a short key.
 */
#include "features/card_terminal/card_cart_key.h"

#include <QtCore/QCryptographicHash>

#include <nlohmann/json.hpp>

#include "features/sale/cart_draft.h"

namespace vel {

namespace {

nlohmann::ordered_json cartKeyTextOrNull(const std::optional<QString>& v)
{
  // Blank and missing ids must give the same key, so both become null; other ids go in untrimmed.
  if (!v || v->trimmed().isEmpty()) return nullptr;
  return v->toStdString();
}

}  // namespace

QString cardCartKey(const SelectedOrderModel& draft)
{
  nlohmann::ordered_json lines = nlohmann::ordered_json::array();
  for (const SelectOrderProductModel& line : draft.products) lines.push_back(line.toJson(false, draft.amountDecimals));
  // Members are written in insertion order, so moving these assignments would change the digest.
  nlohmann::ordered_json key = nlohmann::ordered_json::object();
  key["p"] = std::move(lines);
  key["t"] = draft.orderType.toStdString();
  key["tb"] = cartKeyTextOrNull(draft.tableId);
  key["c"] = cartKeyTextOrNull(draft.customerId);
  // A text that is no UTF-8 is replaced, never thrown at the pay button.
  const std::string text = key.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  return QString::fromLatin1(
      QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha1).toHex());
}

}  // namespace vel
