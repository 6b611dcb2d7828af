#pragma once
// What runs right after a medicine enters the cart in a pharmacy store:
// the prescription gate when the product needs one, then the batch (box
// lot) it is sold from, taken from a scanned lot when exactly one batch has
// it, else chosen in the batch picker. The batch id and the prescription go
// onto exactly the lines the add created or grew; a cancel takes the add
// back. CartAddMark is the cart as it was just before the add.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

#include "features/pharmacy/presentation/pharmacy_ports.h"

class QQuickItem;
namespace QCoro { template <typename T> class Task; }

namespace vel {

class PharmacyBatchCache;
class RxGate;
class RxLineMarks;

struct CartAddMark {
  QStringList productIds;       // in cart order
  std::vector<qint64> quantities;  // index-aligned with productIds

  struct Touched {
    int index = 0;
    bool merged = false;  // an existing line that grew; false for a new one
    bool operator==(const Touched&) const = default;
  };

  static CartAddMark of(const std::vector<SelectOrderProductModel>& lines);
  static CartAddMark of(const std::vector<std::pair<QString, qint64>>& lines);

  // Some line of the product is new at its place or holds more than before.
  bool added(const PharmacyCart& cart, const QString& productId) const;
  // The product's lines the add created or grew; server lines never.
  std::vector<Touched> touched(const PharmacyCart& cart, const QString& productId) const;
  // The batch goes on the created lines; grown ones keep theirs.
  void attachBatch(PharmacyCart& cart, const QString& productId, const QString& batchId) const;
  // The prescription goes on every touched line but a grown one that has
  // its own already.
  void attachRx(PharmacyCart& cart, const QString& productId, const nlohmann::ordered_json& rx) const;
  // New lines of the product removed, grown ones brought back to their
  // former quantity, the running total set again.
  void undo(PharmacyCart& cart, const QString& productId) const;
};

class BatchAfterAdd : public QObject {
  Q_OBJECT

 public:
  static constexpr int kExpiringSoonDays = 31;

  // All outlive the check.
  BatchAfterAdd(PharmacyCart& cart, RxGate& gate, PharmacyBatchCache& batches, PharmacyDialogs& dialogs,
                RxLineMarks& marks, QObject* parent = nullptr);

  // Never fails. `context` is the screen the add came from: once it is
  // gone the check ends without further changes.
  QCoro::Task<void> checkBatchAfterAdd(QPointer<QQuickItem> context, QString productName, bool controlled,
                                       CartAddMark mark, QString productId, bool requiresPrescription,
                                       QString lot = QString());

  // The key of a running check (product id, "|", trimmed lot).
  bool running(const QString& productId, const QString& lot = QString()) const;

  // The expiry reads as a date and lies less than 31 whole days ahead.
  static bool isExpiringSoon(const nlohmann::ordered_json& batch, const QDateTime& now);

 private:
  static QCoro::Task<void> runCheck(QPointer<BatchAfterAdd> self, QPointer<QQuickItem> context, QString productName,
                                    bool controlled, CartAddMark mark, QString productId, bool requiresPrescription,
                                    QString lot);
  PharmacyCart& cart_;
  RxGate& gate_;
  PharmacyBatchCache& batches_;
  PharmacyDialogs& dialogs_;
  RxLineMarks& marks_;
  QSet<QString> inFlight_;
};

}  // namespace vel
