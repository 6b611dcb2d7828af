#include "features/card_terminal/card_receipt_lines.h"

namespace vel {

std::vector<ReceiptCardLine> CardReceiptLines::forOrder(const QString& orderId, bool arabic,
                                                        const std::vector<CardPayment>& server) {
  Q_UNUSED(orderId);
  std::vector<ReceiptCardLine> out;
  if (server.empty()) return out;
  const CardPayment& p = server.front();
  const QString tail = p.cardDigits().right(4);
  if (!tail.isEmpty()) out.push_back({arabic ? QStringLiteral("البطاقة") : QStringLiteral("Card"), QStringLiteral("**** ") + tail});
  const QString auth = p.approval();
  if (!auth.isEmpty()) out.push_back({arabic ? QStringLiteral("رمز الموافقة") : QStringLiteral("Auth code"), auth});
  const QString rrn = p.referenceNumber();
  if (!rrn.isEmpty()) out.push_back({QStringLiteral("RRN"), rrn});
  const QString terminal = p.terminal();
  if (!terminal.isEmpty()) out.push_back({arabic ? QStringLiteral("الجهاز") : QStringLiteral("Terminal"), terminal});
  return out;
}

}  // namespace vel
