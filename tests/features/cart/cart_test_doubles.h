/*
 * Builds customers and a cached signed-in user, and provides a cart and a customer repository that
 * keep their state in public fields. A test fills `found`, `created` or `draft`, hands the objects
 * to the code under test and then reads back what was recorded. The cart's getters return what its
 * setters stored, so an edit shows at the next read. The repository answers without suspending, so
 * a lookup needs no event loop on its side. The lists of calls only grow, so a test that counts
 * calls in a loop clears them itself.
 */
#pragma once
// Stand-ins for the live cart and the customer repository in the tests of
// the cart's sheets and dialogs, and the signed-in store they need.
#include <QCoroTask>
#include <QtCore/QFuture>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <utility>
#include <vector>

#include "core/helpers/caching_data.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/models/login_model.h"
#include "features/cart/domain/cart_editors.h"
#include "features/orders/data/customer_repo.h"
#include "test_support.h"

namespace cart_test {

// A null id leaves the customer without one, while an empty id that is not null is stored as it
// is. An empty phone is left unset either way.
inline vel::Customer customer(const QString& id, const QString& name, const QString& phone = {}) {
  vel::Customer c;
  if (!id.isNull()) c.id = id;
  c.name = name;
  if (!phone.isEmpty()) c.phone = phone;
  return c;
}

// Caches a signed-in user of the store `storeId` in `prefs`.
inline void signInToStore(vel::CacheHelper& prefs, const QString& storeId) {
  const nlohmann::ordered_json j = {
      {"access_token", "t"},
      {"user", {{"id", "101"}, {"store_id", storeId.toStdString()}, {"store", {{"id", storeId.toStdString()}}}}}};
  QFuture<bool> f = vel::CachingData::cacheUserDataInfo(prefs, vel::LoginModel::fromJson(j));
  // A failed ASSERT leaves just this function, which must return void for that; the calling test
  // runs on.
  ASSERT_TRUE(vtest::waitUntil([&] { return f.isFinished(); }));
}

// Records what reaches the cart.
class RecordingCart final : public vel::CartCustomerEditor, public vel::CartDeliveryEditor, public vel::CartNotesEditor {
 public:
  // Customer.
  std::vector<vel::Customer> attached;
  void attachCustomer(const vel::Customer& c) override { attached.push_back(c); }

  // Delivery.
  vel::DeliveryDraft draft;
  std::vector<QString> deliveryCalls;
  struct Details {
    std::optional<QString> contactName, feeText, notes, phone;
    std::optional<bool> isCod;
    vel::Decimal feeAmount;
  };
  // Empty until setDeliveryDetails is called, then the values of the last call. They are not
  // copied into draft.
  std::optional<Details> details;
  vel::DeliveryDraft deliveryDraft() const override { return draft; }
  void setDeliveryDropoff(const QString& address, double lat, double lng) override {
    deliveryCalls.push_back(QStringLiteral("dropoff"));
    draft.address = address;
    draft.lat = lat;
    draft.lng = lng;
  }
  void setDeliveryDetails(const std::optional<QString>& contactName, const std::optional<QString>& feeText,
                          std::optional<bool> isCod, const std::optional<QString>& notes,
                          const std::optional<QString>& phone, const vel::Decimal& feeAmount) override {
    deliveryCalls.push_back(QStringLiteral("details"));
    // The values follow the order of the fields in Details, not of the parameters. Four of them
    // have the same type, so a swap would still compile.
    details = Details{contactName, feeText, notes, phone, isCod, feeAmount};
  }

  // Notes.
  std::optional<QString> notes;
  QString orderField, itemField;
  std::vector<std::pair<QString, QString>> lines;  // name, note
  std::vector<int> addNoteCalls;
  std::optional<QString> orderNotes() const override { return notes; }
  QString orderNoteText() const override { return orderField; }
  void setOrderNoteText(const QString& t) override { orderField = t; }
  // Stores the trimmed text, and blanks alone remove the note: "  ring " becomes "ring", "   "
  // becomes no note. The text field itself stays as typed.
  void addNoteToOrder() override {
    const QString t = orderField.trimmed();
    notes = t.isEmpty() ? std::nullopt : std::optional<QString>(t);
  }
  int lineCount() const override { return int(lines.size()); }
  QString lineName(int i) const override { return lines.at(std::size_t(i)).first; }
  QString lineNote(int i) const override { return lines.at(std::size_t(i)).second; }
  QString itemNoteText() const override { return itemField; }
  void setItemNoteText(const QString& t) override { itemField = t; }
  // Records the index even when no such line exists, and empties the field in that case too. An
  // empty field clears the line's note.
  void addNote(int index) override {
    addNoteCalls.push_back(index);
    const QString t = itemField.trimmed();
    itemField.clear();
    if (index >= 0 && index < lineCount()) lines[std::size_t(index)].second = t;
  }
};

// Answers every lookup at once with `found` and records how it was asked.
class RecordingCustomerRepo final : public vel::CustomerRepo {
 public:
  std::vector<std::pair<QString, QString>> calls;  // "phone" or "name", the text
  std::vector<vel::Customer> found;
  vel::Customer created;

  QCoro::Task<vel::Result<vel::CustomerModel>> getCustomerDataByPhone(QString phone) override {
    calls.emplace_back(QStringLiteral("phone"), phone);
    co_return answer();
  }
  QCoro::Task<vel::Result<vel::CustomerModel>> getCustomerDataByName(QString name) override {
    calls.emplace_back(QStringLiteral("name"), name);
    co_return answer();
  }
  // Returns `created` whatever was asked and adds nothing to `calls`.
  QCoro::Task<vel::Result<vel::Customer>> createCustomer(QString, std::optional<QString>, QString, QString) override {
    co_return created;
  }

 private:
  // Reads `found` at each lookup, so a test can change it in between. An empty list is still a
  // success with status 200.
  vel::CustomerModel answer() const {
    vel::CustomerModel m;
    m.status = 200;
    m.customers = found;
    return m;
  }
};

}  // namespace cart_test
