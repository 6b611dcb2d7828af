#pragma once
// The cart's sheets as the cashier sees them: the live cart holder over the
// fake back end, the sheets host in an offscreen window 1000 wide, and the
// taps and keys a cashier gives.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QKeyEvent>
#include <QTest>

#include <source_location>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../../orders/orders_backend_fixture.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "../cart_test_doubles.h"
#include "app_root/app_providers.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/theme/app_tokens.h"
#include "core/theme/pos_theme_controller.h"
#include "features/sale/invoice_controller.h"
#include "features/cart/presentation/cart_sheets.h"
#include "features/cart/presentation/order_details_cubit.h"
#include "features/offers/data/offers_repo.h"
#include "test_support.h"
#include "own_theme.h"
#include "qml_view_host.h"

namespace cart_sheets_test {

// Records the server-line voids the cart asks for.
class SheetsTestPorts final : public vel::CartPorts {
 public:
  std::vector<std::pair<quint64, qint64>> reductions;
  void reduceServerLine(quint64 identity, qint64 keep) override { reductions.emplace_back(identity, keep); }
  // Customer 501 has a note pinned by the store.
  QCoro::Task<std::optional<QString>> pinnedNote(QString customerId) override
  {
    co_return customerId == u"501" ? std::optional<QString>(QStringLiteral("Allergic to nuts")) : std::nullopt;
  }
};

inline vel::SelectOrderProductModel sheetsTestLine(const char* id, const char* name, const char* unit, qint64 qty = 1)
{
  vel::SelectOrderProductModel l;
  l.productId = QString::fromLatin1(id);
  l.name = QString::fromUtf8(name);
  l.initialPrice = QString::fromLatin1(unit);
  l.quantity = qty;
  const auto u = vel::Decimal::parse(l.initialPrice);
  l.price = vel::OrderDetailsCubit::priceText((u ? *u : vel::Decimal()) * vel::Decimal(qty));
  return l;
}

class CartSheetsUiFixture : public orders_test::OrdersBackendFixture {
 protected:
  void SetUp() override
  {
    OrdersBackendFixture::SetUp();
    vel::AppFonts::registerAppFonts();
    theme.emplace();
    providers.qml().put<vel::PosThemeController>(&theme->controller());
    providers.qml().put<vel::ThemeTransition>(&theme->transition());
    vel::I18n::instance().setCurrentLanguage("en");
    cart_test::signInToStore(prefs, QStringLiteral("1"));
    cart = std::make_unique<vel::OrderDetailsCubit>(repos.repos());
    cart->setPorts(ports);
    // The views ask for sheets through the till's door, as the root hands it.
    providers.qml().put<vel::CartSheets>(&cartSheets);
  }
  void TearDown() override
  {
    view.reset();
    cart.reset();
    vtest::drainEvents();
    OrdersBackendFixture::TearDown();
  }

  // Lines straight into the draft, as a loaded cart has them.
  void put(std::vector<vel::SelectOrderProductModel> lines)
  {
    cart->cart().products = std::move(lines);
  }
  const vel::SelectOrderProductModel& line(int i) const { return cart->cart().products.at(std::size_t(i)); }

  // The host over a white page, with `extra` QML beside it.
  void load(const QByteArray& extra = {}, QSize size = {1000, 800})
  {
    QObject* testCart = cart.get();
    const auto withCart = [this, testCart](QQuickView& shown) {
      providers.serve(*shown.engine());
      shown.rootContext()->setContextProperty(QStringLiteral("testCart"), testCart);
    };
    QString why;
    view = vtest::showQml("import QtQuick\nimport Velmora\nRectangle { color: \"#F1F5F9\"\n" + extra +
                              "\nCartSheetsHost { objectName: \"cart-sheets-host\"; cart: testCart; currencyCode: \"SAR\" } }",
                          {size, {}, withCart}, &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  QQuickItem* host() { return find(QStringLiteral("cart-sheets-host")); }
  QString openSheet() { return host()->property("current").toString(); }
  bool waitClosed() { return vtest::waitUntil([&] { return openSheet().isEmpty(); }); }

  QQuickItem* find(const QString& name) { return vtest::findItem(view->contentItem(), name); }
  QQuickItem* waitFor(const QString& name)
  {
    QQuickItem* hit = nullptr;
    vtest::waitUntil([&] { return (hit = find(name)) && hit->width() > 0 && hit->isVisible(); });
    return hit;
  }
  void click(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    // Layouts (a Flow of chips, a popup being centred) place their items at
    // the next frame: tap where the item is once a frame has drawn it.
    view->grabWindow();
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    QCoreApplication::processEvents();
  }
  // Focuses the field and types, as keys; `clear` first empties it.
  void type(const QString& name, const QString& text, bool clear = false)
  {
    QQuickItem* item = waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    item->forceActiveFocus();
    ASSERT_TRUE(vtest::waitUntil([&] { return item->hasActiveFocus(); })) << name.toStdString();
    if (clear) {
      QTest::keyClick(view.get(), Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(view.get(), Qt::Key_Backspace);
    }
    for (const QChar ch : text) {
      const int key = ch.isLetterOrNumber() && ch.unicode() < 128 ? ch.toUpper().unicode() : 0;
      QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(view.get(), &press);
      QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
      QCoreApplication::sendEvent(view.get(), &release);
    }
    QCoreApplication::processEvents();
  }
  QString textOf(const QString& name)
  {
    QQuickItem* item = waitFor(name);
    return item ? item->property("text").toString() : QStringLiteral("<missing %1>").arg(name);
  }
  // Compared with its kept reference beside the tests (reference/<name>).
  void shot(const char* name, std::source_location where = std::source_location::current())
  {
    // Colour transitions of a chip just tapped run over a few frames: the
    // shot waits until the window stops advancing animations.
    int frames = 0;
    const QMetaObject::Connection counting =
        QObject::connect(view.get(), &QQuickWindow::afterAnimating, [&frames] { ++frames; });
    view->update();
    int seen = -1, quietPolls = 0;
    vtest::waitUntil([&] {
      quietPolls = frames == seen ? quietPolls + 1 : 0;
      seen = frames;
      return quietPolls >= 30;
    }, std::chrono::seconds(3));
    QObject::disconnect(counting);
    vtest::drainEvents();
    const QImage image = vtest::settledGrab(view.get());
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(vtest::compareShot(image, QString::fromLatin1(name), {}, where));
  }

  std::shared_ptr<SheetsTestPorts> ports = std::make_shared<SheetsTestPorts>();
  vel::CartSheets cartSheets;
  // The views' QML reaches the sheets door through the providers it serves.
  // The views' own theme, made over the test's preferences.
  std::optional<vtest::OwnTheme> theme;
  vel::AppProviders providers{http, prefs};
  vel::CartRepoSet repos{http, prefs};
  std::unique_ptr<vel::OrderDetailsCubit> cart;
  std::unique_ptr<QQuickView> view;
};

}  // namespace cart_sheets_test
