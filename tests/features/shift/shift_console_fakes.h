#pragma once
// The till as the shift's screens meet it in these tests: a fake back end
// with the shift routes and the cashier 102 signed in, the guard over the
// till's preferences, and ports that answer the dialogs and approvals as
// each test scripts them and write down what was asked.
#include <QCoroTask>
#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <optional>

#include "auth_routes.h"
#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/shift/domain/shift_guard.h"
#include "features/shift/presentation/cubit/shift_cubit.h"
#include "features/shift/presentation/shift_ports.h"
#include "memory_prefs.h"
#include "shift_routes.h"
#include "test_support.h"

namespace shifttest {

using FakesJson = nlohmann::ordered_json;

struct FakeTill final : vel::ShiftTill {
  int decimals = 2;
  void revealCartPanel() override {}
  int currencyDecimals() const override { return decimals; }
};

// One approval the ports were asked for, with the verifier's answers to
// each PIN the test's manager typed.
struct AskedApproval {
  vel::ShiftManagerAsk ask;
  std::vector<std::optional<QString>> answers;
};

class FakeShiftPorts final : public vel::ShiftConsolePorts {
 public:
  FakeShiftPorts(vel::ShiftGuard& guard, vel::ShiftRepo& repo) : guard_(guard), repo_(repo) {}

  // What the test scripts.
  QString currency = QStringLiteral("SAR");
  bool moneyShown = true;
  bool isOnline = true;
  int unsent = 0;
  int unsentAfterUpload = 0;
  // Each confirmation's answer in turn; true when none is scripted.
  std::deque<bool> confirms;
  bool unsentApproved = true;
  // The manager's tries at each approval: approver id and PIN; after them
  // the dialog is backed out of unless one was accepted.
  std::vector<std::pair<QString, QString>> managerTries;
  // Run before each try (a fault set on the back end, say).
  std::function<void(int)> beforeTry;
  std::optional<vel::ShiftOpenOrdersChoice> sheetChoice;

  // What was asked.
  std::vector<vel::ConfirmRequest> confirmed;
  std::vector<AskedApproval> approvals;
  std::vector<QString> unsentGates;
  std::vector<vel::ShiftOpenOrdersBlock> sheets;
  std::vector<std::pair<QString, vel::NoticeKind>> notices;
  std::vector<bool> leftToSale;
  int toOrders = 0;
  int uploads = 0;
  std::vector<FakesJson> zreports;
  std::vector<QString> cashOpened;

  vel::ShiftGuard& guard() override { return guard_; }
  vel::ShiftRepo& repo() override { return repo_; }
  vel::ShiftTill& till() override { return till_; }
  QString currencyCode() override { return currency; }
  bool canViewShiftZ() override { return moneyShown; }
  bool arabic() override { return false; }
  QCoro::Task<bool> online() override { co_return isOnline; }
  void notice(const QString& text, vel::NoticeKind kind) override { notices.emplace_back(text, kind); }
  QCoro::Task<std::optional<QVariant>> showDialog(QByteArray, QVariantMap, QObject*) override { co_return std::nullopt; }
  void leaveToSale(bool pushed) override { leftToSale.push_back(pushed); }
  void goToOrders() override { ++toOrders; }
  void openZreport(const FakesJson& report) override { zreports.push_back(report); }
  QCoro::Task<int> unsentSales() override { co_return uploads > 0 ? unsentAfterUpload : unsent; }
  QCoro::Task<void> uploadUnsentSales() override
  {
    ++uploads;
    co_return;
  }
  QCoro::Task<bool> confirm(vel::ConfirmRequest request) override
  {
    confirmed.push_back(request);
    bool answer = true;
    if (!confirms.empty()) {
      answer = confirms.front();
      confirms.pop_front();
    }
    co_return answer;
  }
  QCoro::Task<std::optional<vel::ShiftCardReconciliation>> reconcileCards(QString shiftId,
                                                                          std::optional<QDateTime>) override
  {
    reconciled.push_back(shiftId);
    co_return cardAnswer;
  }
  QStringList reconciled;
  std::optional<vel::ShiftCardReconciliation> cardAnswer = vel::ShiftCardReconciliation{};
  QCoro::Task<bool> approveUnsentSales(QString title, QString) override
  {
    unsentGates.push_back(title);
    co_return unsentApproved;
  }
  QCoro::Task<std::optional<vel::ShiftOpenOrdersChoice>> openOrdersSheet(vel::ShiftOpenOrdersBlock block,
                                                                         QString) override
  {
    sheets.push_back(block);
    co_return sheetChoice;
  }
  QCoro::Task<void> cashMovements(QString, QString shiftId) override
  {
    cashOpened.push_back(shiftId);
    co_return;
  }
  // The approval dialog: each scripted try goes through the verifier, the
  // dialog closing approved at the first one it accepts.
  QCoro::Task<bool> askManager(vel::ShiftManagerAsk ask, Verifier verify) override
  {
    approvals.push_back({ask, {}});
    const std::size_t index = approvals.size() - 1;
    int n = 0;
    for (const auto& [approver, pin] : managerTries) {
      if (beforeTry) beforeTry(n);
      ++n;
      std::optional<QString> answer = co_await verify(approver, pin);
      approvals[index].answers.push_back(answer);
      if (!answer) co_return true;
    }
    co_return false;
  }

 private:
  vel::ShiftGuard& guard_;
  vel::ShiftRepo& repo_;
  FakeTill till_;
};

// The cashier 102 signed in on a till of its own.
struct ShiftRig {
  ShiftRig()
  {
    vtest::installAuthRoutes(backend);
    vtest::installShiftRoutes(backend);
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102")).waitForFinished();
    vel::I18n::instance().setCurrentLanguage("en");
    vtest::setLanguage(prefs, QStringLiteral("en"));
    vel::setCurrencyLabelArabicDefault(false);
  }
  ~ShiftRig() { qunsetenv("VELMORA_API_BASE_URL"); }
  ::testing::AssertionResult start() { return vtest::startClientOn(backend, http); }
  void seedShifts(const char* json) { backend.seed()["shifts"] = FakesJson::parse(json); }
  FakesJson shifts() { return backend.seed().value("shifts", FakesJson::array()); }
  QList<vtest::FakeRequest> posted(const QString& path) const { return backend.requestsTo(path, "POST"); }

  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::ShiftRepo repo{http};
  vel::ShiftGuard guard{prefs, repo};
  FakeShiftPorts ports{guard, repo};
};

}  // namespace shifttest
