// A sale paid by QR in the assembled till: a store that takes QR payments
// lists the method, the cashier shows the code, the dialog counts its expiry
// down and takes a new code on request; the customer's phone pays on the
// fake back end, and the dialog ends as paid only once the order reads paid,
// into the paid view with the way it was paid. The back end holds the sale
// once. Then the wait dialog in Arabic and English beside its reference.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "app_root/app_providers.h"
#include "app_root/composition_root.h"
#include "app_root/modules/customer_display_module.h"
#include "catalog_routes.h"
#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/realtime/realtime_service.h"
#include "core/time/clock.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/checkout/presentation/paid_success_view.h"
#include "features/checkout/presentation/pay_screen_model.h"
#include "features/checkout/presentation/qr_wait_dialog.h"
#include "features/checkout/presentation/split_tender_sheet.h"
#include "features/home/presentation/layout_cubit.h"
#include "menu_catalog.h"
#include "offers_routes.h"
#include "order_routes.h"
#include "pay_token_routes.h"
#include "printer_settings_routes.h"
#include "store_routes.h"
#include "test_support.h"
#include "shift_routes.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

class QrPayRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    backend.seed()["products"] = vtest::MenuCatalog::products(20);
    backend.seed()["pay_link_host"] = payLinkHost().toStdString();
    vtest::installCatalogRoutes(backend);
    vtest::installOrderRoutes(backend);
    vtest::installOffersRoutes(backend);
    vtest::installPrinterSettingsRoutes(backend);
    vtest::installPayTokenRoutes(backend);
    vtest::installStoreProfileRoute(backend);
    vtest::installShiftRoutes(backend);
    TillRoad::SetUp();
  }
  // The seeded cashier with an open shift, in a store that takes QR payments.
  // The store says so before the till signs in: a read of the profile the
  // sign-in started may still be on its way when the refresh below asks, and
  // the refresh then shares its answer.
  void signInToAQrStore(bool qr = true)
  {
    backend.seed()["store_profile"]["qr_pay_enabled"] = qr;
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(QStringLiteral("en")));
    signInAsCashier();
    openShiftFromItsPane();
    vtest::resultOf([this] { return root->core().providers().settingCubit()->getMyStoreData(true); });
    ASSERT_EQ(root->core().providers().settingCubit()->qrPayEnabled(), qr);
  }
  // Shows the code of a QR sale: the dialog waits with its first token.
  QrWaitDialog* showTheCode(const std::function<void()>& beforeShowing = {})
  {
    tapProductAndPay();
    if (!waitFor("pay-method-3")) return nullptr;
    click("pay-method-3");
    if (!waitFor("pay-page-qr")) return nullptr;
    if (beforeShowing) beforeShowing();
    click("qr-show-code");
    if (!vtest::waitUntil([&] { return orders() == 1; }, std::chrono::seconds(20))) return nullptr;
    QrWaitDialog* dialog = nullptr;
    vtest::waitUntil([&] { return (dialog = root->checkout().qrWait().current()) && dialog->hasLink(); }, std::chrono::seconds(10));
    return dialog;
  }
  int orders() { return int(backend.seed()["orders"].size()); }
  QString orderId() { return QString::fromStdString(backend.seed()["orders"][0]["id"].get<std::string>()); }
  void paidEvent()
  {
    OrderChangedEvent e;
    e.orderId = orderId();
    e.paymentStatus = QStringLiteral("paid");
    root->core().realtime().publishOrderEvent(e);
  }
  std::string story()
  {
    QStringList out;
    for (const auto& r : backend.requests()) out << QString::fromLatin1(r.method) + u' ' + r.path;
    return out.join(u'\n').toStdString();
  }
};

TEST_F(QrPayRoad, AStoreWithoutQrPaymentsDoesNotListTheMethod)
{
  signInToAQrStore(false);
  tapProductAndPay();
  ASSERT_TRUE(waitFor("pay-method-1"));
  EXPECT_FALSE(find("pay-method-3"));
  EXPECT_FALSE(root->checkout().payScreen().methodOrder().contains(3));
}

TEST_F(QrPayRoad, ASalePaidOnTheCustomersPhoneEndsPaidOnceTheOrderReadsPaid)
{
  signInToAQrStore();
  QrWaitDialog* dialog = showTheCode();
  ASSERT_TRUE(dialog) << story();
  const auto& placed = backend.seed()["orders"][0];
  EXPECT_EQ(placed["method"], "qr");
  EXPECT_EQ(placed["payment_status"], "pending") << "a QR sale is placed unpaid";
  const QString id = orderId();
  const QString tokenPath = QStringLiteral("/api/store/order/") + id + QStringLiteral("/pay-token");

  // The code, its expiry line, the customer display beside it.
  QQuickItem* code = waitFor("qr-code");
  ASSERT_TRUE(code);
  EXPECT_EQ(code->property("text").toString(), dialog->linkText());
  EXPECT_GT(code->property("moduleCount").toInt(), 0);
  QQuickItem* expiry = waitFor("qr-expiry");
  ASSERT_TRUE(expiry);
  EXPECT_TRUE(expiry->isVisible());
  EXPECT_TRUE(expiry->property("text").toString().startsWith(QStringLiteral("Code expires in ")))
      << expiry->property("text").toString().toStdString();
  EXPECT_EQ(root->checkout().customerDisplay().qr(), std::optional<QString>(dialog->linkText()));
  EXPECT_EQ(backend.requestsTo(tokenPath, "GET").size(), 1);

  // A new code on request.
  const QString first = dialog->linkText();
  click("qr.newCode");
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.requestsTo(tokenPath, "POST").size() == 1; })) << story();
  ASSERT_TRUE(vtest::waitUntil([&] { return dialog->linkText() != first && !dialog->loading(); })) << story();
  EXPECT_EQ(root->checkout().customerDisplay().qr(), std::optional<QString>(dialog->linkText()));

  // A paid event before the order is paid only makes the till look.
  const QString orderPath = QStringLiteral("/api/store/order/") + id;
  const qsizetype reads = backend.requestsTo(orderPath, "GET").size();
  paidEvent();
  ASSERT_TRUE(vtest::waitUntil([&] { return backend.requestsTo(orderPath, "GET").size() > reads; }));
  vtest::drainEvents();
  EXPECT_FALSE(dialog->isPaid());
  EXPECT_TRUE(root->checkout().qrWait().current()) << "still waiting";

  // The customer pays on the phone.
  ASSERT_TRUE(vtest::markOrderPaid(backend, id, QStringLiteral("card")));
  paidEvent();
  ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().qrWait().current() == nullptr; }, std::chrono::seconds(10))) << story();
  ASSERT_TRUE(waitFor("paid-new-order")) << story();
  PaidSuccessView* paid = root->checkout().paidSuccessHost().current();
  ASSERT_TRUE(paid);
  EXPECT_TRUE(paid->summary().contains(QStringLiteral("QR · Card"))) << paid->summary().toStdString();
  EXPECT_FALSE(root->checkout().customerDisplay().qr()) << "the customer display's code goes with the dialog";
  click("paid-new-order");
  ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().paidSuccessHost().current() == nullptr; }));
  EXPECT_EQ(orders(), 1) << "the back end holds the sale once";
  EXPECT_EQ(backend.requestsTo(QStringLiteral("/api/store/order/place-order"), "POST").size(), 1);
}

TEST_F(QrPayRoad, LeftUnpaidTheOrderStaysOnTheBackEndUnpaid)
{
  signInToAQrStore();
  QrWaitDialog* dialog = showTheCode();
  ASSERT_TRUE(dialog) << story();
  // The cashier opens the other tenders and closes them unsettled: the
  // dialog waits on.
  click("qr.switchTender");
  ASSERT_TRUE(waitFor("split-sheet"));
  EXPECT_TRUE(dialog->switching());
  SplitTenderSheetModel* sheet = root->checkout().splitTenderSheet().current();
  ASSERT_TRUE(sheet);
  ASSERT_TRUE(sheet->dismiss());
  ASSERT_TRUE(vtest::waitUntil([&] { return !dialog->switching(); }));
  EXPECT_EQ(root->checkout().qrWait().current(), dialog);
  click("qr.leaveUnpaid");
  ASSERT_TRUE(vtest::waitUntil([&] { return root->checkout().qrWait().current() == nullptr; }));
  EXPECT_EQ(backend.seed()["orders"][0]["payment_status"], "pending");
  EXPECT_FALSE(root->checkout().paidSuccessHost().current()) << "nothing paid, no paid view";
}

struct QrShot {
  const char* lang;
};

class QrWaitShots : public QrPayRoad, public ::testing::WithParamInterface<QrShot> {};

TEST_P(QrWaitShots, TheWaitDialogBesideItsReference)
{
  const QrShot shot = GetParam();
  signInToAQrStore();
  I18n::instance().setCurrentLanguage(shot.lang);
  setCurrencyLabelArabicDefault(QByteArray(shot.lang) == "ar");
  // The countdown stands still while the shot is taken.
  std::optional<FakeClock> clock;
  QrWaitDialog* dialog = showTheCode([&] { clock.emplace(QDateTime::currentDateTimeUtc()); });
  ASSERT_TRUE(dialog) << story();
  QTest::mouseMove(view.get(), QPoint(1, 1));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  QQuickItem* panel = waitFor("qr-wait");
  ASSERT_TRUE(panel);
  const QRectF area = panel->mapRectToScene(QRectF(-24, -24, panel->width() + 48, panel->height() + 48));
  const QImage whole = vtest::settledGrab(view.get());
  const qreal dpr = whole.devicePixelRatio();
  const QImage render = whole.copy(QRectF(area.topLeft() * dpr, area.size() * dpr).toRect());
  const QString name = QStringLiteral("qr_wait_%1.png").arg(QLatin1String(shot.lang));
  EXPECT_TRUE(vtest::compareShot(render, name)) << name.toStdString();
  dialog->leaveUnpaid();
  clock.reset();
  I18n::instance().setCurrentLanguage("en");
  setCurrencyLabelArabicDefault(false);
}

INSTANTIATE_TEST_SUITE_P(Languages, QrWaitShots, ::testing::Values(QrShot{"ar"}, QrShot{"en"}),
                         [](const ::testing::TestParamInfo<QrShot>& info) { return std::string(info.param.lang); });

}  // namespace
}  // namespace vel
