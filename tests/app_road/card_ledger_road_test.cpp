// The till's journal of card charges tried as a new manager and cashier
// would: a fresh till against the demo café's back end, in English picked
// on the sign-in screen, the simulated terminal switched on from Devices.
// A sale the demo terminal answers with a timeout leaves the card maybe
// charged: the card terminal sheet says so, and after the till is closed
// and opened again the next card sale opens the sheet on that charge at
// once, and the terminal is not asked again (its host journal holds the
// one sale). A card sale taken while the back end
// is gone is bound to its client id; once uploaded, the till's journal
// names the back end's id for it. The unanswered sheet is kept in Arabic
// and English. Two of a card sale's lines given back one after the other,
// each through the manager, both reach the terminal as refunds of their
// own. A card approved by the terminal whose till is killed while it places
// the order is left charged with no order: after the restart the card
// page's attention panel lists it, in Arabic and English, and the cashier
// voids it there.
#include <functional>

#include <QQuickItem>
#include <QTest>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "demo_routes.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/card_terminal/card_payment_ledger.h"
#include "features/card_terminal/simulator_terminal.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using LedgerRoadJson = nlohmann::ordered_json;

class CardLedgerRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    // The demo's routes check the manager's PIN already.
    deviceGateReady = true;
    TillRoad::SetUp();
    click("auth.language");
    ASSERT_TRUE(waitFor("auth-lang-en"));
    click("auth-lang-en");
    ASSERT_TRUE(vtest::waitUntil([] { return I18n::instance().language() == u"en"; }));
    signInAsCashier();
    openShiftFromItsPane();
  }
  QString shownText(const char* name)
  {
    QQuickItem* item = find(QString::fromLatin1(name));
    if (!item) return QString();
    const QVariant label = item->property("label");
    return label.isValid() ? label.toString() : item->property("text").toString();
  }
  QList<vtest::FakeRequest> placements()
  {
    return backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
  }
  bool chipSelected(const char* key)
  {
    QQuickItem* chip = find(QStringLiteral("card-terminal-outcome-") + QLatin1String(key));
    return chip && chip->property("selected").toBool();
  }
  bool panelBusy()
  {
    QQuickItem* modes = find(QStringLiteral("settings-card-terminal-mode"));
    return !modes || modes->opacity() < 1;
  }
  // Devices, the card terminal row: the simulator on, answering after 1 s
  // with `outcome` (the manager's PIN when the gate asks).
  void simulatorAnswering(const char* outcome)
  {
    click(find("pos-panel-devices") ? QStringLiteral("pos-panel-devices") : QStringLiteral("pos-nav-devices"));
    ASSERT_TRUE(waitFor("page.DevicesScreen"));
    click("devices-card-terminal");
    ASSERT_TRUE(waitFor("settings-card-terminal-mode-off"));
    ASSERT_TRUE(vtest::waitForAnimations(view.get()));
    const auto change = [&](const char* control, auto saved) {
      click(QString::fromLatin1(control));
      ASSERT_TRUE(vtest::waitUntil([&] { return find("approval.approver.101") || (saved() && !panelBusy()); },
                                   std::chrono::seconds(20)))
          << control;
      if (find("approval.approver.101")) {
        ASSERT_NO_FATAL_FAILURE(passDeviceGate("settings-card-terminal-mode"));
      }
      ASSERT_TRUE(vtest::waitUntil([&] { return saved() && !panelBusy(); }, std::chrono::seconds(20))) << control;
    };
    if (!find("card-terminal-outcome-approve")) {
      ASSERT_NO_FATAL_FAILURE(change("settings-card-terminal-mode-simulator",
                                     [&] { return find("card-terminal-outcome-approve") != nullptr; }));
      ASSERT_NO_FATAL_FAILURE(
          change("card-terminal-delay-1", [&] { return shownText("card-terminal-delay") == u"Answer after: 1 s"; }));
    }
    const QString chip = QStringLiteral("card-terminal-outcome-") + QLatin1String(outcome);
    ASSERT_NO_FATAL_FAILURE(change(chip.toLatin1().constData(), [&] { return chipSelected(outcome); }));
    stamp_ += 1000;
    vtest::sendTap(view.get(), QPointF(view->width() / 2, 8), stamp_, 5);
    ASSERT_TRUE(vtest::waitUntil([&] { return !find("settings-card-terminal-mode"); }));
  }
  // Espresso into an empty cart (a cart kept from before stays as it is),
  // the card page.
  void espressoOnCard()
  {
    OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
    click(find("pos-panel-menu") ? QStringLiteral("pos-panel-menu") : QStringLiteral("pos-nav-menu"));
    if (cart->lineCount() == 0) {
      ASSERT_TRUE(waitFor("product-tile-1"));
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      click("product-tile-1");
      ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; }));
    }
    ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
    ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
    click("pay-method-0");
    ASSERT_TRUE(waitFor("pay-page-card"));
    ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-confirm").startsWith(u"Pay on terminal "); }))
        << shownText("card-confirm").toStdString();
  }
  // What the demo terminal's host and the till's journal hold, as stored.
  LedgerRoadJson stored(const QString& key)
  {
    const std::optional<QString> text = root->core().prefs().getDataString(key);
    return text ? LedgerRoadJson::parse(text->toStdString(), nullptr, false) : LedgerRoadJson::array();
  }
  // The card page's charge again in each language: the sheet opens on the
  // unanswered charge, and the cashier closes it to check later.
  void unansweredSheetShots(const char* name)
  {
    for (const char* lang : {"ar", "en"}) {
      I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
      const QString heading = QByteArray(lang) == "ar" ? QStringLiteral("الماكينة مردتش بالنتيجة")
                                                       : QStringLiteral("The terminal did not answer");
      click("card-confirm");
      ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-terminal-heading") == heading; },
                                   std::chrono::seconds(30)))
          << shownText("card-terminal-heading").toStdString();
      // The pay page's busy confirm turns on behind the sheet while the
      // charge waits on it: the sheet, opaque, is the picture.
      const QImage render = vtest::settledGrab(view.get());
      const QString file = QStringLiteral("card_ledger_%1_%2.png").arg(QLatin1String(name), QLatin1String(lang));
      EXPECT_TRUE(vtest::compareShot(render, file)) << file.toStdString();
      click("card-terminal-secondary");
      ASSERT_TRUE(vtest::waitUntil([&] { return !root->cardTerminal().chargeSheet().shown(); }));
    }
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  }
  // `item` kept in Arabic and English, each once `reached` (given whether
  // the language is Arabic) holds; `file` names the picture by its language.
  void shotsInEachLanguage(const char* item, const QString& file, const std::function<bool(bool)>& reached)
  {
    for (const char* lang : {"ar", "en"}) {
      I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
      ASSERT_TRUE(reached(QByteArray(lang) == "ar")) << lang << ": " << item;
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      QQuickItem* shown = find(QString::fromLatin1(item));
      ASSERT_TRUE(shown);
      QImage render;
      ASSERT_NO_FATAL_FAILURE(settledShotOf(shown, render));
      const QString name = file.arg(QLatin1String(lang));
      EXPECT_TRUE(vtest::compareShot(render, name)) << name.toStdString();
    }
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  }

  // The demo terminal's refunds as its host holds them: approved, by amount.
  std::vector<std::string> terminalRefunds()
  {
    std::vector<std::string> out;
    for (const LedgerRoadJson& e : stored(SimulatorTerminal::kJournalKey))
      if (e.value("type", "") == "refund")
        out.push_back(e.value("status", "") + " " + amountText(e.value("amount", LedgerRoadJson())));
    return out;
  }
  // An amount as a number or a text, at two decimals.
  static std::string amountText(const LedgerRoadJson& v)
  {
    const QString text = QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump());
    const std::optional<Decimal> d = Decimal::parse(text);
    return d ? d->toString().toStdString() : text.toStdString();
  }
  QStringList notices()
  {
    QStringList out;
    if (AppNoticeHostState* host = AppNoticeHostState::globalHost())
      for (const auto& n : host->shown()) out << n.text;
    return out;
  }
  // The card page's attention panel in each language.
  void attentionShots(const char* name)
  {
    shotsInEachLanguage("card-attention", QStringLiteral("card_attention_%1_%2.png").arg(QLatin1String(name)), [&](bool ar) {
      const QString tail = ar ? QStringLiteral(") — محتاجة إلغاء") : QStringLiteral(") — needs a void");
      return vtest::waitUntil([&] { return shownText("card-attention-text-0").endsWith(tail); });
    });
  }
};

TEST_F(CardLedgerRoad, AfterATimeoutAndARestartTheNextCardIsRefused)
{
  ASSERT_NO_FATAL_FAILURE(simulatorAnswering("timeout"));
  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  {
    // The sale at a known time of today, so that the sheet reads the same
    // time every day.
    FakeClock at(QDateTime(QDate::currentDate(), QTime(9, 30)));
    click("card-confirm");
    ASSERT_TRUE(vtest::waitUntil([&] {
      at.advance(250);
      return shownText("card-terminal-heading") == u"The terminal did not answer";
    }, std::chrono::seconds(30))) << shownText("card-terminal-heading").toStdString();
  }
  EXPECT_EQ(shownText("card-terminal-body"),
            u"The card may have been charged. Do not retry before checking the terminal.");
  EXPECT_TRUE(placements().isEmpty());
  ASSERT_EQ(stored(SimulatorTerminal::kJournalKey).size(), 1u) << "approved at the host, lost on the way";
  click("card-terminal-secondary");
  ASSERT_TRUE(vtest::waitUntil([&] { return !root->cardTerminal().chargeSheet().shown(); }));
  EXPECT_TRUE(shownText("card-error").isEmpty()) << "the sheet said it";

  restartTill();
  ASSERT_TRUE(onPage("page.PinCodeScreen")) << root->core().router().location().toStdString();
  pin("pin.pad", "4321");
  ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  ASSERT_TRUE(waitFor("card-attention-unresolved-0")) << "the panel lists the unanswered charge";
  ASSERT_NO_FATAL_FAILURE(unansweredSheetShots("unanswered"));
  EXPECT_EQ(stored(SimulatorTerminal::kJournalKey).size(), 1u) << "the terminal was not asked again";
  EXPECT_TRUE(placements().isEmpty());
  const LedgerRoadJson journal = stored(CardPaymentLedger::kPrefKey);
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].value("state", ""), "unknown");
}

TEST_F(CardLedgerRoad, ACardSaleTakenOfflineGetsItsServerIdOnceUploaded)
{
  ASSERT_NO_FATAL_FAILURE(simulatorAnswering("approve"));
  click(find("pos-panel-menu") ? QStringLiteral("pos-panel-menu") : QStringLiteral("pos-nav-menu"));
  ASSERT_TRUE(waitFor("product-tile-1"));
  backend.stop();
  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return find("paid-new-order") != nullptr; }, std::chrono::seconds(60)))
      << shownText("card-terminal-heading").toStdString();
  LedgerRoadJson journal = stored(CardPaymentLedger::kPrefKey);
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].value("state", ""), "approved");
  const std::string clientId = journal[0].value("client_order_id", "");
  ASSERT_FALSE(clientId.empty()) << journal.dump();
  EXPECT_FALSE(journal[0].contains("server_order_id"));

  ASSERT_TRUE(backend.start());
  std::string serverId;
  ASSERT_TRUE(vtest::waitUntil([&] {
    for (const auto& o : std::as_const(backend).seed().value("orders", LedgerRoadJson::array()))
      if (o.value("client_order_id", "") == clientId && o.contains("id"))
        serverId = o["id"].is_string() ? o["id"].get<std::string>() : o["id"].dump();
    return !serverId.empty();
  }, std::chrono::seconds(120)));
  ASSERT_TRUE(vtest::waitUntil([&] {
    journal = stored(CardPaymentLedger::kPrefKey);
    return journal.size() == 1 && journal[0].contains("server_order_id");
  }, std::chrono::seconds(30)));
  EXPECT_EQ(journal[0].value("server_order_id", ""), serverId) << journal.dump();
}

TEST_F(CardLedgerRoad, AnApprovalLeftByAKilledTillIsVoidedFromTheAttentionPanel)
{
  ASSERT_NO_FATAL_FAILURE(simulatorAnswering("approve"));
  // The order goes out and the till is killed before any answer comes.
  vtest::FakeResponse never;
  never.held = true;
  backend.enqueue("POST", QStringLiteral("/api/store/order/place-order"), never);
  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  EXPECT_EQ(find("card-attention-orphan-0"), nullptr);
  {
    // The sale at a known time of today, so that the panel reads the same
    // time every day.
    FakeClock at(QDateTime(QDate::currentDate(), QTime(9, 30)));
    click("card-confirm");
    ASSERT_TRUE(vtest::waitUntil([&] {
      at.advance(250);
      return !placements().isEmpty();
    }, std::chrono::seconds(30)));
  }
  LedgerRoadJson journal = stored(CardPaymentLedger::kPrefKey);
  ASSERT_EQ(journal.size(), 1u);
  ASSERT_EQ(journal[0].value("state", ""), "approved");
  EXPECT_FALSE(journal[0].contains("client_order_id")) << journal.dump();

  restartTill();
  ASSERT_TRUE(onPage("page.PinCodeScreen")) << root->core().router().location().toStdString();
  pin("pin.pad", "4321");
  ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  ASSERT_TRUE(waitFor("card-attention-orphan-0"));
  EXPECT_TRUE(shownText("card-attention-text-0").contains(u" was charged with no order (09:30) — needs a void"))
      << shownText("card-attention-text-0").toStdString();
  EXPECT_EQ(shownText("card-attention-action-0"), u"Void");
  EXPECT_EQ(find("card-attention-orphan-1"), nullptr);
  ASSERT_NO_FATAL_FAILURE(attentionShots("orphan"));

  click("card-attention-action-0");
  ASSERT_TRUE(waitFor("voDialog.primary"));
  EXPECT_TRUE(shownText("voDialog.message").startsWith(u"This returns ")) << shownText("voDialog.message").toStdString();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("voDialog.primary");
  ASSERT_TRUE(vtest::waitUntil([&] { return notices().contains(u"Payment voided ✓"); }, std::chrono::seconds(30)))
      << notices().join(u'\n').toStdString();
  ASSERT_TRUE(vtest::waitUntil([&] { return find("card-attention-orphan-0") == nullptr; }));
  journal = stored(CardPaymentLedger::kPrefKey);
  ASSERT_EQ(journal.size(), 1u);
  EXPECT_EQ(journal[0].value("reversal", ""), "done") << journal.dump();
  EXPECT_TRUE(placements().size() == 1) << "the killed till's one placement, never answered, never sent again";
}

// The demo cashier takes payments and gives them back, each refund
// through the manager.
TEST_F(CardLedgerRoad, TwoLineRefundsOfACardSaleEachReachTheTerminal)
{
  ASSERT_NO_FATAL_FAILURE(simulatorAnswering("approve"));
  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  click(find("pos-panel-menu") ? QStringLiteral("pos-panel-menu") : QStringLiteral("pos-nav-menu"));
  ASSERT_TRUE(waitFor("product-tile-2"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("product-tile-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; }));
  click("product-tile-2");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 2; }));
  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return placements().size() == 1; }, std::chrono::seconds(30)))
      << shownText("card-error").toStdString();
  if (waitFor("paid-new-order")) click("paid-new-order");
  const LedgerRoadJson sale = backend.seed()["orders"].back();
  ASSERT_EQ(sale["items"].size(), 2u) << sale.dump();
  const auto idOf = [](const LedgerRoadJson& v) { return QString::fromStdString(v.is_string() ? v.get<std::string>() : v.dump()); };
  const QString orderId = idOf(sale["id"]);

  const auto refunds = [&] { return backend.seed().value("refunds", LedgerRoadJson::array()).size(); };
  ASSERT_NO_FATAL_FAILURE(openFinishedOrder(orderId));
  ASSERT_NO_FATAL_FAILURE(refundLineThroughTheManager(idOf(sale["items"][0]["id"])));
  ASSERT_TRUE(vtest::waitUntil([&] { return refunds() == 1 && terminalRefunds().size() == 1; }, std::chrono::seconds(30)))
      << stored(SimulatorTerminal::kJournalKey).dump();
  click("order-details-close");
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("order.details"); }));

  ASSERT_NO_FATAL_FAILURE(openFinishedOrder(orderId));
  ASSERT_NO_FATAL_FAILURE(refundLineThroughTheManager(idOf(sale["items"][1]["id"])));
  ASSERT_TRUE(vtest::waitUntil([&] { return refunds() == 2 && terminalRefunds().size() == 2; }, std::chrono::seconds(30)))
      << stored(SimulatorTerminal::kJournalKey).dump();
  const std::vector<std::string> atTheTerminal = terminalRefunds();
  for (const std::string& r : atTheTerminal) EXPECT_TRUE(r.rfind("approved ", 0) == 0) << r;
  // Each line's own amount, not the sale's, nor the first refund's twice.
  const LedgerRoadJson given = backend.seed()["refunds"];
  for (int i = 0; i < 2; ++i)
    EXPECT_EQ(atTheTerminal[size_t(i)], "approved " + amountText(given[i]["amount"])) << given.dump();
  EXPECT_EQ(backend.seed()["orders"].back().value("payment_status", LedgerRoadJson()), "refunded");
}

}  // namespace
}  // namespace vel
