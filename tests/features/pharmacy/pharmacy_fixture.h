#pragma once
// What the pharmacy tests share: the fake back end with the pharmacy
// routes and a signed-in token, a cart in memory with the live cart's add
// rules that matter here, scripted dialogs and a scripted approval dialog.
#include <gtest/gtest.h>

#include <QCoroSignal>
#include <QCoroTask>

#include <deque>
#include <functional>

#include "catalog_routes.h"
#include "memory_prefs.h"
#include "core/async/async_notifier.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/orders/presentation/approval/manager_approval.h"
#include "features/pharmacy/presentation/pharmacy_ports.h"
#include "offers_routes.h"
#include "pharmacy_routes.h"
#include "test_support.h"

namespace vtest {

// Lines merge by their key, as the live cart adds them.
class MemoryPharmacyCart final : public vel::PharmacyCart {
 public:
  std::vector<vel::SelectOrderProductModel> l;
  vel::Decimal total;
  int totals = 0;

  void add(const vel::SelectOrderProductModel& line)
  {
    for (auto& existing : l)
      if (existing.lineKey() == line.lineKey()) {
        existing.quantity += line.quantity;
        return;
      }
    l.push_back(line);
  }
  std::vector<vel::SelectOrderProductModel> lines() const override { return l; }
  void removeLine(int index) override { l.erase(l.begin() + index); }
  void decreaseLine(int index) override
  {
    if (l[size_t(index)].quantity <= 1) l.erase(l.begin() + index);
    else --l[size_t(index)].quantity;
  }
  void replaceLine(int index, const vel::SelectOrderProductModel& line) override { l[size_t(index)] = line; }
  void setRunningTotal(const vel::Decimal& t) override
  {
    total = t;
    ++totals;
  }
};

inline vel::SelectOrderProductModel pharmacyLine(const QString& id, qint64 quantity = 1, const char* price = "10")
{
  vel::SelectOrderProductModel line;
  line.productId = id;
  line.name = QStringLiteral("Medicine ") + id;
  line.quantity = quantity;
  line.price = QString::fromLatin1(price);
  line.initialPrice = line.price;
  return line;
}

class ScriptedPharmacyDialogs final : public vel::PharmacyDialogs {
 public:
  // The picker's answer: the index chosen, or none for Cancel.
  std::optional<int> pick;
  bool holdPicker = false;
  vel::AsyncNotifier release;
  int pickers = 0;
  std::vector<nlohmann::ordered_json> shownBatches;
  bool confirmAnswer = true;
  int confirms = 0;
  std::optional<vel::RxDraft> sheet;
  int sheets = 0;
  bool sheetOffline = false;

  QCoro::Task<std::optional<nlohmann::ordered_json>> pickBatch(QPointer<QQuickItem>,
                                                               std::vector<nlohmann::ordered_json> batches,
                                                               QString) override
  {
    ++pickers;
    shownBatches = batches;
    if (holdPicker) co_await qCoro(&release, &vel::AsyncNotifier::fired);
    if (!pick || *pick >= int(batches.size())) co_return std::nullopt;
    co_return batches[size_t(*pick)];
  }
  QCoro::Task<bool> confirmRxOnly(QPointer<QQuickItem>, QString) override
  {
    ++confirms;
    co_return confirmAnswer;
  }
  QCoro::Task<std::optional<vel::RxDraft>> prescriptionSheet(QPointer<QQuickItem>, QString, bool offline) override
  {
    ++sheets;
    sheetOffline = offline;
    co_return sheet;
  }
};

class ScriptedReach final : public vel::PharmacyReach {
 public:
  bool up = true;
  bool online() override { return up; }
};

// Enters the scripted PINs one after another until the verifier accepts
// one (approved) or they run out (cancelled); keeps every refusal text.
class ScriptedApprovals final : public vel::ManagerApprovalPrompt {
 public:
  std::deque<vel::ManagerApprovalResult> tries;
  std::vector<QString> refusals;
  std::vector<vel::ManagerApprovalRequest> asked;

  QCoro::Task<bool> ask(vel::ManagerApprovalRequest request, Verifier verify) override
  {
    asked.push_back(request);
    while (!tries.empty()) {
      vel::ManagerApprovalResult result = tries.front();
      tries.pop_front();
      std::optional<QString> refused = co_await verify(result);
      if (!refused) co_return true;
      refusals.push_back(*refused);
    }
    co_return false;
  }
  void enter(const QString& approver, const QString& pin)
  {
    vel::ManagerApprovalResult r;
    r.approverId = approver;
    r.pin = pin;
    tries.push_back(r);
  }
};

class PharmacyBackendTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    vtest::installCatalogRoutes(backend);
    vtest::installPharmacyRoutes(backend);
    vtest::installOffersRoutes(backend);
    for (const auto& [k, v] : std::initializer_list<std::pair<const char*, const char*>>{
             {"token", "tok"}, {"storeId", "1"}, {"branchId", "11"}, {"lang", "en"}})
      prefs.putString(k, v).waitForFinished();
    vel::I18n::instance().setCurrentLanguage("en");
  }

  // The signed-in user: its id, its permissions and its store's fields.
  void signIn(const char* id, const nlohmann::ordered_json& permissions, const nlohmann::ordered_json& store)
  {
    const nlohmann::ordered_json j{{"access_token", "tok"},
                                   {"user", {{"id", id}, {"name", "Cashier"}, {"permission_names", permissions},
                                             {"is_store_owner", false}, {"store", store}}}};
    ASSERT_TRUE(vtest::futureResult(vel::CachingData::cacheUserDataInfo(prefs, vel::LoginModel::fromJson(j))));
  }
  void seedBatches(const char* productId, const nlohmann::ordered_json& batches)
  {
    backend.seed()["pharmacy_batches"][productId] = batches;
  }

  FakeBackend backend;
  // Before what the tests hand it to, so it outlives them.
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
};

}  // namespace vtest
