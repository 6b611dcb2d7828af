#pragma once
// What the pharmacy checks need of the running till, which the composition
// root implements: the live cart (its lines, its own remove, decrease and
// replace, and the main state's running total), whether the till is
// online, and the dialogs they open over the screen's window.
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

#include "core/money/decimal.h"
#include "features/sale/cart_line.h"

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class PharmacyCart {
 public:
  virtual ~PharmacyCart() = default;
  virtual std::vector<SelectOrderProductModel> lines() const = 0;
  // Every index counts the cart's lines from 0.
  virtual void removeLine(int index) = 0;
  // One unit less (the line goes at 1).
  virtual void decreaseLine(int index) = 0;
  virtual void replaceLine(int index, const SelectOrderProductModel& line) = 0;
  virtual void setRunningTotal(const Decimal& total) = 0;
};

// The till's reachability as the prescription gate reads it.
class PharmacyReach {
 public:
  virtual ~PharmacyReach() = default;
  virtual bool online() = 0;
};

// What the prescription sheet collects; the doctor is none when empty.
struct RxDraft {
  QString prescriptionNumber;
  QString patientName;
  std::optional<QString> doctorName;
  // The prescription record sent on the cart lines as "rx".
  nlohmann::ordered_json toRx(const std::optional<QString>& pharmacistId, bool pinVerified) const;
  bool operator==(const RxDraft&) const = default;
};

class PharmacyDialogs {
 public:
  virtual ~PharmacyDialogs() = default;
  // The chosen batch, or none (cancel, a tap outside, no window).
  virtual QCoro::Task<std::optional<nlohmann::ordered_json>> pickBatch(QPointer<QQuickItem> context,
                                                                       std::vector<nlohmann::ordered_json> batches,
                                                                       QString productName) = 0;
  // True only for "yes, checked".
  virtual QCoro::Task<bool> confirmRxOnly(QPointer<QQuickItem> context, QString productName) = 0;
  // The filled sheet, or none when cancelled; `offline` shows the note that
  // the prescription is kept without the pharmacist PIN.
  virtual QCoro::Task<std::optional<RxDraft>> prescriptionSheet(QPointer<QQuickItem> context, QString productName,
                                                                bool offline) = 0;
};

}  // namespace vel
