#pragma once
// Parked ("held") carts: the record a parked cart is kept as, on the back
// end and in the till's own list, and the process-wide store that parks,
// lists, claims, puts back and deletes them. The same record form keeps the
// autosaved open cart.
//
// A record never carries a manager's approval: the approval token, the
// manual order discount and the line discounts and price overrides it
// covers are left out of every stored form, so a cart that comes back asks
// for the approval again instead of replaying a token someone else granted.
#include <QtCore/QDateTime>
#include <QtCore/QFuture>
#include <QtCore/QSet>
#include <QtCore/QObject>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

#include "core/async/async.h"
#include "features/sale/cart_draft.h"
#include "features/orders/data/models/customer_model.h"
#include "features/orders/data/parked_carts_remote.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class CacheHelper;
class HttpHelper;

struct ParkedCart {
  bool isRemote = false;  // a copy from the back end's list; never written
  QString id;
  std::optional<QString> storeId;
  QDateTime createdAt;
  int mode = 1;  // sell mode: 0 table, 1 take-away, 2 delivery
  SelectedOrderModel order;
  std::optional<Customer> customer;
  double couponDiscount = 0;
  std::optional<QString> label;

  qint64 itemCount() const;
  // The first three lines: "Tea · Latte ×2 · Cake".
  QString preview() const;
  ParkedCart asRemote() const;

  nlohmann::ordered_json toJson() const;
  // Lenient; none when the input cannot make a cart with lines.
  static std::optional<ParkedCart> fromJson(const nlohmann::ordered_json& j);
  // The body posted to the back end.
  nlohmann::ordered_json wireForm() const;

  // The order object of the record form, and its reader (throws on a
  // quantity that is not a number).
  static nlohmann::ordered_json orderJson(const SelectedOrderModel& order);
  static SelectedOrderModel orderFromJson(const nlohmann::ordered_json& j);
  // The draft without any manager-approved adjustment: no order discount
  // and no approval, no line discount, no price override (the line takes
  // its remembered catalog price back).
  static SelectedOrderModel withoutApprovals(SelectedOrderModel order);

  bool operator==(const ParkedCart&) const = default;
  // The same for a draft held as JSON (its lines under "lines" or
  // "products").
  static nlohmann::ordered_json withoutApprovals(nlohmann::ordered_json order);
};

enum class ParkResult { parked, empty, full };
enum class ClaimStatus { ok, gone, offline };
struct ClaimResult {
  ClaimStatus status = ClaimStatus::offline;
  std::optional<ParkedCart> cart;  // the cart to restore; only with ok
};

class ParkedCartStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  static inline const QString kLocalKey = QStringLiteral("pos_parked_carts_v1");
  static constexpr int kLocalCap = 20;

  // The composition root owns the till's one; `http` outlives it, and so
  // does `prefs`, which keeps the local list. A call still awaiting the back
  // end when its store goes (the root taken down with the till) keeps what
  // it put on disk and leaves the gone store's counts alone; a load stops
  // and answers an empty list. Once the preference store itself is gone, a
  // call writes nothing more.
  ParkedCartStore(HttpHelper& http, CacheHelper& prefs, QObject* parent = nullptr);

  // The "id" of the signed-in user's store cached in `prefs`; nothing
  // without one.
  static std::optional<QString> storeId(const CacheHelper& prefs);
  // The "id" of the signed-in user cached in `prefs`.
  static std::optional<QString> userId(const CacheHelper& prefs);

  int count() const { return count_; }
  int remoteCount() const { return remote_; }

  // Uploads this store's local carts, then merges the back end's list with
  // the local ones; oldest first. One load at a time: a call made while one
  // runs gets its result.
  QCoro::Task<std::vector<ParkedCart>> load();
  int refreshCount();
  QCoro::Task<ParkResult> park(std::optional<Customer> customer, std::optional<QString> label, int mode,
                               SelectedOrderModel draft, double couponDiscount);
  // A back-end cart is first kept in the local list under a claim id of its
  // own, and stays there until the restore is confirmed: an answer lost on
  // the way loses no cart, and claiming it again sends the same claim id, so
  // the back end answers the first claim again.
  QCoro::Task<ClaimResult> claim(ParkedCart cart);
  QCoro::Task<void> putBack(ParkedCart cart);
  // After the cart was restored into the live cart: its local copy goes.
  void confirmLocalRecall(const ParkedCart& cart);
  QCoro::Task<bool> remove(ParkedCart cart);
  QCoro::Task<void> prepareForSignOut();

  // This store's local carts, in list order.
  std::vector<ParkedCart> localCarts() const;

 signals:
  void countChanged();

 private:
  struct LocalEntry {
    ParkedCart cart;
    std::optional<QString> claimId;
  };
  static std::vector<LocalEntry> readLocal(const CacheHelper& prefs);
  static QFuture<bool> writeLocal(CacheHelper& prefs, const std::vector<LocalEntry>& entries);
  static bool sameStore(const std::optional<QString>& a, const std::optional<QString>& b);
  static void removeLocal(CacheHelper& prefs, const QString& id);
  QCoro::Task<std::vector<ParkedCart>> runLoad();
  void setCount(int count);
  void lowerRemote();

  CacheHelper& prefs_;
  ParkedCartsRemote remote;
  SingleFlight<std::vector<ParkedCart>> loads_;
  QSet<QString> claiming_;  // claims awaiting their answer
  int remote_ = 0;
  // Bumped by every answered write that moves remote_.
  quint64 remoteWrites_ = 0;
  int count_ = 0;
};

}  // namespace vel
