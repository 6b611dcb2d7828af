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
// voids it there. The shift's close reconciles the day's cards with the
// terminal's batch: a card sale matched closes at once; a card the terminal
// took while the till heard nothing meets "Try again" while the terminal
// still times out, and once it answers closes only with a written reason and
// a manager's PIN, both carried to the back end. The reconciliation sheet,
// matched and red, is kept in Arabic and English.
#include <functional>

#include <QPainter>
#include <QQuickItem>
#include <QTest>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "demo_routes.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/card_terminal/card_payment_ledger.h"
#include "features/card_terminal/presentation/card_reconciliation_sheet.h"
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
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
    signInAsCashier();
    openShiftFromItsPane();
  }
  QList<vtest::FakeRequest> placements()
  {
    return backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST");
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
  // The items inside it named in `paintedOver` (what reads the clock or a
  // random draw) are painted over in the picture.
  void shotsInEachLanguage(const char* item, const QString& file, const std::function<bool(bool)>& reached,
                           const QStringList& paintedOver = {})
  {
    for (const char* lang : {"ar", "en"}) {
      I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
      ASSERT_TRUE(reached(QByteArray(lang) == "ar")) << lang << ": " << item;
      ASSERT_TRUE(vtest::waitForAnimations(view.get()));
      QQuickItem* shown = find(QString::fromLatin1(item));
      ASSERT_TRUE(shown);
      QImage render;
      ASSERT_NO_FATAL_FAILURE(settledShotOf(shown, render));
      paintOver(shown, render, paintedOver);
      const QString name = file.arg(QLatin1String(lang));
      EXPECT_TRUE(vtest::compareShot(render, name)) << name.toStdString();
    }
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  }

  // The items below `shot` named in `names`, filled in one colour on its
  // picture.
  static void paintOver(QQuickItem* shot, QImage& picture, const QStringList& names)
  {
    if (names.isEmpty()) return;
    const qreal dpr = picture.devicePixelRatio();
    const QPointF origin = shot->mapToScene(QPointF(0, 0));
    QPainter painter(&picture);
    const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
      if (!item->isVisible()) return;
      if (names.contains(item->objectName())) {
        const QRectF area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        painter.fillRect(QRectF((area.topLeft() - origin) * dpr, area.size() * dpr), QColor(255, 0, 255));
      }
      for (QQuickItem* child : item->childItems()) walk(child);
    };
    walk(shot);
  }
  CardReconciliationSheet& reconciliation() { return root->cardTerminal().reconciliationSheet(); }
  // The shift close's card reconciliation once the sheet shows one.
  bool reconciled()
  {
    return vtest::waitUntil([&] {
      return reconciliation().shown() && reconciliation().ready() && shown("card-reconciliation-main");
    }, std::chrono::seconds(30));
  }
  LedgerRoadJson shiftRecord() { return backend.seed()["shifts"].back(); }
  QList<vtest::FakeRequest> closes()
  {
    const LedgerRoadJson id = shiftRecord()["id"];
    const QString shift = QString::fromStdString(id.is_string() ? id.get<std::string>() : id.dump());
    return backend.requestsTo(QStringLiteral("/api/store/shift/%1/close").arg(shift), "POST");
  }
  // The reconciliation sheet in each language: its window's times, the
  // lines' times and the demo terminal's cards and references read the
  // clock and a random draw, and are painted over.
  void reconciliationShots(const char* name)
  {
    // Once the sale's notices have gone from over the sheet.
    ASSERT_TRUE(vtest::waitUntil([&] { return notices().isEmpty(); }, std::chrono::seconds(20)))
        << notices().join(u'\n').toStdString();
    shotsInEachLanguage(
        "card-reconciliation", QStringLiteral("card_recon_%1_%2.png").arg(QLatin1String(name)),
        [&](bool ar) {
          const QString title = ar ? QStringLiteral("مطابقة الكارت قبل قفل الوردية")
                                   : QStringLiteral("Card reconciliation before closing");
          return vtest::waitUntil([&] { return shownText("card-reconciliation-title") == title; });
        },
        {QStringLiteral("card-reconciliation-window"), QStringLiteral("card-reconciliation-cell-3"),
         QStringLiteral("card-reconciliation-cell-4"), QStringLiteral("card-reconciliation-cell-5")});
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

// The day's card sale matches the terminal's batch: the shift's close shows
// the reconciliation matched, in Arabic and English, and goes on at once,
// carrying it to the back end.
TEST_F(CardLedgerRoad, ACardSaleMatchingTheBatchClosesTheShiftAtOnce)
{
  ASSERT_NO_FATAL_FAILURE(simulatorAnswering("approve"));
  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return placements().size() == 1; }, std::chrono::seconds(30)))
      << shownText("card-terminal-heading").toStdString();
  if (waitFor("paid-new-order")) click("paid-new-order");

  ASSERT_NO_FATAL_FAILURE(closeTheShift());
  ASSERT_TRUE(reconciled());
  EXPECT_FALSE(reconciliation().red());
  EXPECT_EQ(shownText("card-reconciliation-main"), u"Matched — continue closing");
  EXPECT_FALSE(shown("card-reconciliation-retry"));
  EXPECT_EQ(shownText("card-reconciliation-chip-matched"), u"🟢 Matched: 1");
  ASSERT_EQ(reconciliation().shownRows().size(), 1u);
  EXPECT_EQ(reconciliation().shownRows()[0].status, u"🟢 Matched") << "paired by the terminal's reference";
  ASSERT_NO_FATAL_FAILURE(reconciliationShots("matched"));

  click("card-reconciliation-main");
  ASSERT_TRUE(viewShown("closed"));
  EXPECT_EQ(find("voReasonDialog"), nullptr) << "nothing asked";
  const QList<vtest::FakeRequest> sent = closes();
  ASSERT_EQ(sent.size(), 1);
  const LedgerRoadJson rec = sent[0].json()["card_reconciliation"];
  EXPECT_EQ(rec["terminal_reachable"], true) << rec.dump();
  EXPECT_EQ(rec["summary"]["matched"], 1);
  EXPECT_EQ(rec["summary"]["pos_only"], 0);
  EXPECT_EQ(rec["summary"]["terminal_only"], 0);
  EXPECT_EQ(rec["summary"]["pos_net"], rec["summary"]["terminal_net"]);
  EXPECT_FALSE(rec.contains("manager_reason"));
  EXPECT_FALSE(rec.contains("approver_id"));
  EXPECT_EQ(shiftRecord()["status"], "closed");
  EXPECT_EQ(shiftRecord()["card_reconciliation"], rec) << "the back end keeps what the close carried";
}

// A card the terminal took while the till heard nothing (a timeout), the
// sale then paid in cash: while the terminal still times out, the close
// finds no batch and offers "Try again", and the cashier backs out; set to
// answer again, its batch holds a sale the till has no line for, and the
// shift closes only with a written reason and then a manager's PIN, both
// carried to the back end.
TEST_F(CardLedgerRoad, ASaleOnlyTheTerminalKnowsClosesTheShiftOnlyWithAReasonAndAManagersPin)
{
  ASSERT_NO_FATAL_FAILURE(simulatorAnswering("timeout"));
  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-terminal-heading") == u"The terminal did not answer"; },
                               std::chrono::seconds(30)))
      << shownText("card-terminal-heading").toStdString();
  click("card-terminal-secondary");
  ASSERT_TRUE(vtest::waitUntil([&] { return !root->cardTerminal().chargeSheet().shown(); }));
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  click("cash-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return placements().size() == 1; }, std::chrono::seconds(30)));
  EXPECT_EQ(placements()[0].json().value("method", ""), "cash");
  if (waitFor("paid-new-order")) click("paid-new-order");

  // The terminal still times out: no batch.
  ASSERT_NO_FATAL_FAILURE(closeTheShift());
  ASSERT_TRUE(reconciled());
  EXPECT_FALSE(reconciliation().reachable());
  EXPECT_TRUE(reconciliation().red());
  EXPECT_EQ(shownText("card-reconciliation-chip-unreachable"), u"🔴 Terminal unreachable — no batch");
  EXPECT_EQ(shownText("card-reconciliation-retry"), u"Try again");
  click("card-reconciliation-retry");
  ASSERT_TRUE(vtest::waitUntil([&] { return reconciliation().loading(); }));
  EXPECT_TRUE(shown("card-reconciliation-fetching"));
  ASSERT_TRUE(reconciled());
  EXPECT_FALSE(reconciliation().reachable()) << "asked again, still no answer";
  click("card-reconciliation-back");
  ASSERT_TRUE(vtest::waitUntil([&] { return !reconciliation().shown(); }));
  EXPECT_TRUE(closes().isEmpty()) << "backing out keeps the shift open";
  EXPECT_NE(shiftRecord()["status"], "closed");

  // Answering again, the terminal's batch holds the card it took.
  ASSERT_NO_FATAL_FAILURE(simulatorAnswering("approve"));
  ASSERT_NO_FATAL_FAILURE(closeTheShift());
  ASSERT_TRUE(reconciled());
  EXPECT_TRUE(reconciliation().reachable());
  EXPECT_TRUE(reconciliation().red());
  EXPECT_EQ(shownText("card-reconciliation-main"), u"Close with manager approval");
  EXPECT_EQ(shownText("card-reconciliation-chip-terminalOnly"), u"🔴 Terminal only: 1");
  ASSERT_EQ(reconciliation().shownRows().size(), 1u);
  EXPECT_EQ(reconciliation().shownRows()[0].status, u"🔴 Terminal only");
  ASSERT_NO_FATAL_FAILURE(reconciliationShots("terminal_only"));

  click("card-reconciliation-main");
  ASSERT_TRUE(waitFor("voReasonDialog"));
  EXPECT_EQ(find("voReason.other"), nullptr) << "no preset reason: the cashier writes it";
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  const QString reason = QStringLiteral("The terminal took the card, the customer paid cash");
  typeInto("voReason.note", reason);
  click("voDialog.primary", find("voReasonDialog"));
  ASSERT_TRUE(waitFor("approval.approver.101")) << "then a manager's PIN";
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("approval.approver.101");
  for (const char* key : {"2", "4", "6", "8"}) click(QStringLiteral("approval.key.") + QLatin1String(key));
  ASSERT_TRUE(vtest::waitUntil([&] { return find("approval.approve") && find("approval.approve")->isEnabled(); }));
  click("approval.approve");
  ASSERT_TRUE(viewShown("closed"));
  const QList<vtest::FakeRequest> sent = closes();
  ASSERT_EQ(sent.size(), 1);
  const LedgerRoadJson rec = sent[0].json()["card_reconciliation"];
  EXPECT_EQ(rec["terminal_reachable"], true) << rec.dump();
  EXPECT_EQ(rec["summary"]["terminal_only"], 1);
  EXPECT_EQ(rec["summary"]["matched"], 0);
  EXPECT_EQ(rec["manager_reason"], reason.toStdString());
  EXPECT_EQ(rec["approver_id"], "101");
  EXPECT_EQ(shiftRecord()["card_reconciliation"]["manager_reason"], reason.toStdString());
  EXPECT_EQ(shiftRecord()["card_reconciliation"]["approver_id"], "101");
}

// The demo's walk (README): a card the terminal took while the till heard
// nothing, the sale paid in cash; the next card sale opens on it, "Check the
// terminal" finds it charged for the earlier cart and "Try again" charges
// this one; the card page's panel lists the earlier charge, voided there;
// the shift then closes matched: both sales and the void.
TEST_F(CardLedgerRoad, ACardChargedWithNoOrderIsVoidedFromThePanelAndTheShiftClosesMatched)
{
  ASSERT_NO_FATAL_FAILURE(simulatorAnswering("timeout"));
  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-terminal-heading") == u"The terminal did not answer"; },
                               std::chrono::seconds(30)));
  click("card-terminal-secondary");
  ASSERT_TRUE(vtest::waitUntil([&] { return !root->cardTerminal().chargeSheet().shown(); }));
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  click("cash-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return placements().size() == 1; }, std::chrono::seconds(30)));
  if (waitFor("paid-new-order")) click("paid-new-order");

  ASSERT_NO_FATAL_FAILURE(simulatorAnswering("approve"));
  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  click("card-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-terminal-heading") == u"The terminal did not answer"; }))
      << "the sheet opens on the earlier charge";
  click("card-terminal-primary");
  ASSERT_TRUE(vtest::waitUntil([&] { return shownText("card-terminal-heading") == u"The earlier payment was charged"; },
                               std::chrono::seconds(30)))
      << shownText("card-terminal-heading").toStdString();
  click("card-terminal-primary");
  ASSERT_TRUE(vtest::waitUntil([&] { return placements().size() == 2; }, std::chrono::seconds(30)))
      << shownText("card-terminal-heading").toStdString();
  EXPECT_EQ(placements()[1].json().value("method", ""), "credit");
  if (waitFor("paid-new-order")) click("paid-new-order");

  ASSERT_NO_FATAL_FAILURE(espressoOnCard());
  ASSERT_TRUE(waitFor("card-attention-orphan-0")) << "the earlier charge needs a void";
  EXPECT_TRUE(shownText("card-attention-text-0").endsWith(u") — needs a void"));
  click("card-attention-action-0");
  ASSERT_TRUE(waitFor("voDialog.primary"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("voDialog.primary");
  ASSERT_TRUE(vtest::waitUntil([&] { return notices().contains(u"Payment voided ✓"); }, std::chrono::seconds(30)))
      << notices().join(u'\n').toStdString();

  ASSERT_NO_FATAL_FAILURE(closeTheShift());
  ASSERT_TRUE(reconciled());
  EXPECT_FALSE(reconciliation().red());
  EXPECT_EQ(shownText("card-reconciliation-chip-matched"), u"🟢 Matched: 3");
  click("card-reconciliation-main");
  ASSERT_TRUE(viewShown("closed"));
  const QList<vtest::FakeRequest> sent = closes();
  ASSERT_EQ(sent.size(), 1);
  const LedgerRoadJson rec = sent[0].json()["card_reconciliation"];
  EXPECT_EQ(rec["summary"]["matched"], 3) << rec.dump();
  EXPECT_EQ(rec["summary"]["pos_only"], 0);
  EXPECT_EQ(rec["summary"]["terminal_only"], 0);
}

}  // namespace
}  // namespace vel
