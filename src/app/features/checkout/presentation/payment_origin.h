#pragma once
// Where the pay screen was opened from, so that a finished (or abandoned)
// payment lands back on that pane. The composition root owns the till's one
// slot; it holds at most one origin: the main pane's entry id, whether the
// cart panel was hidden, and the selected navigation position of the cart.
#include <QtCore/QString>

#include <functional>
#include <memory>
#include <optional>

namespace vel {

// What the origin reads and restores; the composition root gives the till's
// (the main state, the live cart's navigation position, the side bar).
class PaymentOriginPorts {
 public:
  virtual ~PaymentOriginPorts() = default;
  virtual QString currentPane() = 0;
  virtual bool hideOrder() = 0;
  virtual int navIndex() = 0;
  virtual void setNavIndex(int index) = 0;
  // The number of entries of the visible side bar list now.
  virtual int visibleNavCount() = 0;
  virtual void selectWidget(const QString& pane, bool hideOrder) = 0;
};

struct PaymentOriginSlot {
  QString pane;
  bool hideOrder = false;
  int navIndex = 0;
  bool operator==(const PaymentOriginSlot&) const = default;
};

class PaymentOrigin {
 public:
  // The pane the pay screen is shown in.
  static inline const QString kPayPane = QStringLiteral("payment");

  explicit PaymentOrigin(std::shared_ptr<PaymentOriginPorts> host) : host_(std::move(host)) {}

  // Stores the current pane unless `isPayScreen` says it is already the pay
  // screen (then nothing changes); a later capture replaces an earlier one.
  // A failure while reading empties the slot.
  void capture(const std::function<bool(const QString& pane)>& isPayScreen);
  // Takes the origin out (the slot is empty afterwards in every case) and
  // shows its pane again: true when it did. False without an origin, when
  // its navigation position is no longer in the visible side bar list, or
  // on a failure; the caller then falls back to the menu.
  bool returnTo();

  const std::optional<PaymentOriginSlot>& held() const { return slot_; }

 private:
  std::shared_ptr<PaymentOriginPorts> host_;
  std::optional<PaymentOriginSlot> slot_;
};

}  // namespace vel
