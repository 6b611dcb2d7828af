#pragma once
// The demo pharmacy as a new user meets it: a fresh till against the fake
// back end serving the pharmacy seed (the store `scripts/run.sh --store
// pharmacy` starts), its cashier signed in with the store code and PIN and
// the shift opened from the first-run sheet; and what its roads share.
#include <QQuickItem>
#include <QTest>

#include "checkout_routes.h"
#include "core/i18n/app_i18n.h"
#include "demo_routes.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "store_kinds.h"
#include "till_road_fixture.h"

namespace vtest {

using PharmacyRoadJson = nlohmann::ordered_json;

class PharmacyRoad : public TillRoad {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(backend.loadSeed(storeSeedPath(QStringLiteral("pharmacy"))));
    installDemoRoutes(backend);
    TillRoad::SetUp();
    // The program's back end lists the approvers from its checkout routes,
    // installed after the sign-in's; the fixture installed the sign-in's
    // again, so they come back on top, before the till asks for any.
    installCheckoutRoutes(backend);
    view->resize(1280, 720);
    ASSERT_TRUE(waitUntil([&] { return view->contentItem()->width() == 1280; }));
  }
  void TearDown() override
  {
    TillRoad::TearDown();
    vel::I18n::instance().setCurrentLanguage("en");
  }
  // The pharmacy's cashier, with the store code and PIN the README names,
  // then the drawer's opening cash on the first-run sheet.
  void signInAndOpenTheShift()
  {
    for (int i = 0; i < 5 && !find("login.storeCode"); ++i) {
      click("login.mode.employee");
      waitUntil([&] { return find("login.storeCode") != nullptr; }, std::chrono::seconds(1));
    }
    click("login.storeCode");
    keypad("MED42");
    click("codeKeypad.next");
    keypad("1001");
    click("codeKeypad.next");
    pin("employeePin.pad", "4321");
    ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
    ASSERT_TRUE(waitFor("firstRun.shift.key.1"));
    for (const char* k : {"firstRun.shift.key.1", "firstRun.shift.key.0", "firstRun.shift.key.0"}) click(k);
    click("firstRun.shift.open");
    ASSERT_TRUE(waitUntil([&] { return !find("firstRun.shift.key.1"); }, std::chrono::seconds(10)));
    const PharmacyRoadJson shifts = backend.seed().value("shifts", PharmacyRoadJson::array());
    ASSERT_EQ(shifts.size(), 1u);
    ASSERT_EQ(shifts[0].value("status", ""), "open");
    click("pos-nav-menu");
    ASSERT_TRUE(waitFor("product-tile-1"));
    ASSERT_TRUE(waitForAnimations(view.get()));
  }
  // A dialog that has come to rest, ready for a finger.
  void settled(const char* name)
  {
    ASSERT_TRUE(waitFor(QString::fromLatin1(name))) << name << "\n" << story();
    ASSERT_TRUE(waitForAnimations(view.get()));
  }
  bool gone(const char* name)
  {
    return waitUntil([&] { return !shown(QString::fromLatin1(name)); });
  }
  void typeText(const char* field, const QString& text)
  {
    QQuickItem* box = waitFor(QString::fromLatin1(field));
    ASSERT_TRUE(box) << field;
    click(QString::fromLatin1(field));
    typeAsAPerson(view.get(), text);
  }
  QImage shotOf(const char* inside)
  {
    QTest::mouseMove(view.get(), QPoint(640, 1));
    waitForAnimations(view.get());
    QQuickItem* card = find(QString::fromLatin1(inside));
    while (card && card->objectName() != u"voDialog" && card->objectName() != u"approval.dialog")
      card = card->parentItem();
    if (!card) return {};
    const QRect at = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()))
                         .toAlignedRect()
                         .intersected(QRect(QPoint(0, 0), view->size()));
    QImage last;
    QImage now;
    waitUntil([&] {
      now = view->grabWindow().copy(at);
      const bool same = !last.isNull() && now == last;
      last = now;
      return same;
    });
    return now;
  }
  vel::OrderDetailsCubit* cart() { return root->core().providers().orderDetailsCubit(); }
  std::string story()
  {
    QStringList out;
    for (const auto& r : backend.requests()) out << QString::fromLatin1(r.method) + u' ' + r.path;
    return out.join(u'\n').toStdString();
  }
};

}  // namespace vtest
