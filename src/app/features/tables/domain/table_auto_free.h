#pragma once
// Frees a table once its order is paid: reads the order after 2, 3 and 5 s
// until nothing of it waits for the kitchen, then closes the table's order
// and announces the freed table. Held kitchen lines after the third read, or
// a close refused as partly paid, leave the table open with a notice; any
// other failure leaves it open silently. One run per table and order at a
// time.
#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <memory>
#include <optional>

#include "features/tables/data/table_order_repository.h"
#include "features/tables/data/tables_repo.h"

namespace QCoro { template <typename T> class Task; }

namespace vel {

class TableAutoFree : public QObject {
  Q_OBJECT
 public:
  static constexpr qint64 kWaitsMs[] = {2'000, 3'000, 5'000};
  static constexpr qint64 kReadLimitMs = 8'000;
  static constexpr qint64 kCloseLimitMs = 10'000;

  TableAutoFree(std::shared_ptr<TableOrderRepository> orders, std::shared_ptr<TablesRepo> tables,
                QObject* parent = nullptr);

  // Starts the run in the background; nothing when either id is blank or a
  // run for the same table and order is under way.
  void afterPaid(bool arabic, const std::optional<QString>& orderId, const std::optional<QString>& tableId);
  bool running(const QString& tableId, const QString& orderId) const;

  static QString kitchenText(bool arabic);
  static QString partlyPaidText(bool arabic);

 signals:
  void freed(const QString& tableId);
  // Every notice the runs show, as shown.
  void noticeShown(const QString& text);

 private:
  static QCoro::Task<void> run(QPointer<TableAutoFree> self, std::shared_ptr<TableOrderRepository> orders,
                               std::shared_ptr<TablesRepo> tables, bool arabic, QString tableId, QString orderId);
  void finish(const QString& key);
  void notice(const QString& text);

  std::shared_ptr<TableOrderRepository> orders_;
  std::shared_ptr<TablesRepo> tables_;
  QSet<QString> inFlight_;
};

}  // namespace vel
