/*
 * Lets a test decide when each gated repository request ends and with what result.
 * GatedDeliveryRepository turns a call's arguments into one text and hands it to the DeliveryGate
 * for that request, which records the call and suspends it. The test then looks the call up by
 * index, checks the text and answers it, and the suspended caller resumes with that result.
 * cachedSettings() is the exception: it returns at once from a plain field.
 */
#pragma once
// A delivery repository whose every call waits until the test answers it,
// so a test can hold a page or an assignment in flight and see what the
// screens do meanwhile. Calls are kept in order with what they asked.
#include <QCoroSignal>
#include <QCoroTask>

#include <memory>
#include <optional>
#include <vector>

#include "core/async/async_notifier.h"
#include "features/delivery/data/delivery_sources.h"
#include "test_support.h"

namespace vtest {

template <class T>
class DeliveryGate {
 public:
  // Copies of a Call share one notifier and one answer slot. The test fills the slot through the
  // copy in `calls` while wait() reads it through its own copy, so plain members here would leave
  // the awaiter without its answer.
  struct Call {
    QString asked;
    std::shared_ptr<vel::AsyncNotifier> go = std::make_shared<vel::AsyncNotifier>();
    std::shared_ptr<std::optional<vel::Result<T>>> answer = std::make_shared<std::optional<vel::Result<T>>>();
  };
  // A QCoro task starts running as soon as it is called, so the call is recorded and listening for
  // its signal by the time this returns, even if nobody has awaited the task yet.
  QCoro::Task<vel::Result<T>> wait(QString asked)
  {
    Call call;
    call.asked = std::move(asked);
    calls.push_back(call);
    co_await qCoro(call.go.get(), &vel::AsyncNotifier::fired);
    // Copies the result out of the slot, so the entry in `calls` still holds it afterwards.
    co_return vel::Result<T>(**call.answer);
  }
  // Answers call `i` and lets its awaiter run.
  void answer(std::size_t i, vel::Result<T> result)
  {
    *calls.at(i).answer = std::move(result);
    // The slot must be filled before this signal, because wait() reads it on resuming. An index
    // with no call throws std::out_of_range from at().
    emit calls.at(i).go->fired();
    drainEvents();
  }
  // In order of arrival, from 0. Answered calls are not removed by the gate, so an index keeps
  // meaning the same call.
  std::vector<Call> calls;
};

class GatedDeliveryRepository final : public vel::DeliveryRepository {
 public:
  // Answering getSettings() does not fill this; a test that wants cached settings sets the field
  // itself.
  std::optional<vel::DeliverySettings> cachedSettings() override { return settings; }
  QCoro::Task<vel::DeliverySettingsResult> getSettings() override
  {
    return settingsGate.wait(QString());
  }
  QCoro::Task<vel::Result<vel::Paged<vel::DeliveryOrder>>> getDeliveries(vel::DeliveryGroup group, int page,
                                                                         std::optional<QString> status) override
  {
    // Page 2 of the in-progress group with no status is asked as "in_progress/2/"; an empty status
    // gives the same text.
    return deliveries.wait(vel::deliveryGroupWire(group) + u'/' + QString::number(page) + u'/' +
                           status.value_or(QString()));
  }
  QCoro::Task<vel::Result<vel::Paged<vel::DeliveryDriver>>> getDrivers(QString search) override
  {
    return drivers.wait(search);
  }
  QCoro::Task<vel::Result<vel::DeliveryOrder>> assignDriver(QString uuid, qint64 driverId) override
  {
    return assigns.wait(uuid + u'/' + QString::number(driverId));
  }
  QCoro::Task<vel::Result<vel::DeliveryOfferResult>> sendOffer(QString uuid) override { return offers.wait(uuid); }
  QCoro::Task<vel::Result<vel::DeliveryOrder>> convertToCod(QString orderId) override
  {
    return converts.wait(orderId);
  }
  // Asked as "key|body".
  QCoro::Task<vel::Result<vel::HandInResult>> recordHandIn(QString key, vel::HandInRequest request) override
  {
    return handIns.wait(key + u'|' + QString::fromStdString(request.toJson().dump()));
  }
  // The reports are asked as their name and parameters, "-" for none.
  QCoro::Task<vel::Result<vel::DeliveryReportPage>> getCodDrivers(std::optional<QString> date, bool only) override
  {
    return reports.wait(QStringLiteral("drivers/") + date.value_or(QStringLiteral("-")) + (only ? "/only" : "/all"));
  }
  QCoro::Task<vel::Result<vel::DeliveryReportPage>> getCodDriverLedger(qint64 driverId, QString groupBy) override
  {
    return reports.wait(QStringLiteral("ledger/") + QString::number(driverId) + u'/' + groupBy);
  }
  QCoro::Task<vel::Result<vel::Paged<vel::CodSettlement>>> getSettlements(std::optional<QString> from,
                                                                          std::optional<QString> to,
                                                                          std::optional<qint64> driverId) override
  {
    // Driver 501 with no dates is asked as "-/-/501".
    return settlements.wait(from.value_or(QStringLiteral("-")) + u'/' + to.value_or(QStringLiteral("-")) + u'/' +
                            (driverId ? QString::number(*driverId) : QStringLiteral("-")));
  }
  QCoro::Task<vel::Result<vel::DeliveryReportPage>> getProfit(std::optional<QString> from,
                                                              std::optional<QString> to) override
  {
    return reports.wait(QStringLiteral("profit/") + from.value_or(QStringLiteral("-")) + u'/' +
                        to.value_or(QStringLiteral("-")));
  }

  std::optional<vel::DeliverySettings> settings;
  DeliveryGate<vel::DeliverySettings> settingsGate;
  DeliveryGate<vel::Paged<vel::DeliveryOrder>> deliveries;
  DeliveryGate<vel::Paged<vel::DeliveryDriver>> drivers;
  DeliveryGate<vel::DeliveryOrder> assigns;
  DeliveryGate<vel::DeliveryOfferResult> offers;
  DeliveryGate<vel::DeliveryOrder> converts;
  DeliveryGate<vel::HandInResult> handIns;
  // Shared by the driver report, the ledger and the profit report, so an index counts the calls of
  // all three together; the first part of the text tells them apart.
  DeliveryGate<vel::DeliveryReportPage> reports;
  DeliveryGate<vel::Paged<vel::CodSettlement>> settlements;
};

}  // namespace vtest
