#include "features/card_terminal/card_receipt_lines.h"

#include "core/utils/json_readers.h"

namespace vel {

namespace {

QString cardSlipText(const nlohmann::ordered_json& p, std::initializer_list<std::string_view> keys) {
  for (std::string_view k : keys) {
    const QString t = coerceString(jsonField(p, k)).value_or(QString()).trimmed();
    if (!t.isEmpty() && t.compare(QStringLiteral("null"), Qt::CaseInsensitive) != 0) return t;
  }
  return {};
}

}  // namespace

std::vector<ReceiptCardLine> CardReceiptLines::forOrder(const QString& orderId, bool arabic,
                                                        const std::vector<nlohmann::ordered_json>& server) {
  Q_UNUSED(orderId);
  std::vector<ReceiptCardLine> out;
  if (server.empty() || !server.front().is_object()) return out;
  const nlohmann::ordered_json& p = server.front();
  const QString tail = cardSlipText(p, {"card_last4", "last4", "card_number"}).right(4);
  if (!tail.isEmpty()) out.push_back({arabic ? QStringLiteral("البطاقة") : QStringLiteral("Card"), QStringLiteral("**** ") + tail});
  const QString auth = cardSlipText(p, {"auth_code", "approval_code"});
  if (!auth.isEmpty()) out.push_back({arabic ? QStringLiteral("رمز الموافقة") : QStringLiteral("Auth code"), auth});
  const QString rrn = cardSlipText(p, {"rrn", "reference"});
  if (!rrn.isEmpty()) out.push_back({QStringLiteral("RRN"), rrn});
  const QString terminal = cardSlipText(p, {"terminal_id", "tid"});
  if (!terminal.isEmpty()) out.push_back({arabic ? QStringLiteral("الجهاز") : QStringLiteral("Terminal"), terminal});
  return out;
}

}  // namespace vel
