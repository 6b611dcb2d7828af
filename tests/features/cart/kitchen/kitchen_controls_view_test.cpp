// The chef-hat button and the line chips on screen: when they show (manual
// mode, not delivery, something waiting for the kitchen), and a chip's tap
// turning its line's tick.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "core/theme/app_tokens.h"
#include "kitchen_send_fixture.h"
#include "qml_view_host.h"

namespace {

using Json = nlohmann::ordered_json;

// Each case puts a cart in place first and then calls load(), so the QML starts from the finished
// lines. The checks read the items' text back by object name, which ties these cases to the names
// the QML components give their parts.
class KitchenControlsViewTest : public kitchen_test::KitchenSendFixture {
 protected:
  void TearDown() override
  {
    // The view goes before the fixture's objects: its QML items are bound to ks, which is the
    // kitchen object that the base TearDown destroys.
    view.reset();
    KitchenSendFixture::TearDown();
  }
  void load()
  {
    // The till's own faces, whatever ran before in this process.
    vel::AppFonts::registerAppFonts();
    // The lambda takes a copy of this raw pointer; the fixture keeps ownership, so kitchen has to
    // outlive the view.
    QObject* ks = kitchen.get();
    const auto withKitchen = [ks](QQuickView& shown) {
      shown.engine()->rootContext()->setContextProperty(QStringLiteral("ks"), ks);
    };
    QString why;
    // Three chips match the three lines of mixedCart(), with lineIndex 0 to 2.
    view = vtest::showQml("import QtQuick\nimport Velmora\n"
                          "Column { width: 420; spacing: 4\n"
                          "  ChefHatSendButton { kitchen: ks; width: 300 }\n"
                          "  Repeater { model: 3; KitchenLineChip { kitchen: ks; lineIndex: index } } }",
                          {{420, 400}, {}, withKitchen, false}, &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  QQuickItem* find(const QString& name) { return vtest::findItem(view->contentItem(), name); }
  QString chipKey(int i) const
  {
    // A chip is named by its line's identity, while its label is named by its index, so chipKey(i)
    // needs a line at i; at() throws past the end.
    return QStringLiteral("cart-chef-hat-") + QString::number(cart->cart().products.at(size_t(i)).identity());
  }
  void click(QQuickItem* item)
  {
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, c.toPoint());
  }
  // A new line, a sent server line and a held one.
  void mixedCart()
  {
    // The server order is opened first and the new line put in front of it, giving index 0 new, 1
    // sent and 2 held. The cases below rely on these positions.
    openServerOrder(Json::array({{{"id", 500}, {"product_id", "p-9"}, {"kitchen_state", "sent"}},
                                 {{"id", 501}, {"product_id", "p-8"}, {"kitchen_state", "held"}}}));
    cart->cart().products.insert(cart->cart().products.begin(), line("p-1"));
  }

  std::unique_ptr<QQuickView> view;
};

TEST_F(KitchenControlsViewTest, ChipsAndButtonInManualMode)
{
  mixedCart();
  load();
  QQuickItem* button = find(QStringLiteral("cart-chef-hat-send"));
  ASSERT_TRUE(button);
  QQuickItem* text = find(QStringLiteral("cart-chef-hat-send-text"));
  ASSERT_TRUE(text);
  // Two are waiting: the new line and the held one. The sent line isn't counted.
  EXPECT_EQ(text->property("text").toString(), QStringLiteral("Send to kitchen (2)"));
  QQuickItem* freshChip = find(chipKey(0));
  ASSERT_TRUE(freshChip);
  EXPECT_TRUE(find(chipKey(2)));             // the held line is a toggle too
  EXPECT_FALSE(find(chipKey(1)));            // the sent line is a tag
  EXPECT_EQ(find(QStringLiteral("cart-chef-hat-label-1"))->property("text").toString(), QStringLiteral("Sent ✓"));
  EXPECT_EQ(find(QStringLiteral("cart-chef-hat-label-0"))->property("text").toString(), QStringLiteral("Kitchen"));
  // The picture is taken before the taps, which change the labels and the count.
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), QStringLiteral("cart_kitchen_controls.png")));

  click(freshChip);
  EXPECT_FALSE(kitchen->lineTicked(0));
  EXPECT_EQ(find(QStringLiteral("cart-chef-hat-label-0"))->property("text").toString(), QStringLiteral("Held"));
  EXPECT_EQ(text->property("text").toString(), QStringLiteral("Send to kitchen (1)"));
  // Unticking the held line takes the count from 1 to 0, and the button then shows a prompt
  // instead of a number.
  click(find(chipKey(2)));
  EXPECT_EQ(text->property("text").toString(), QStringLiteral("Tick a line for the kitchen"));
}

TEST_F(KitchenControlsViewTest, NothingInDeliveryOrWithManualOffOrWhenAllIsSent)
{
  mixedCart();
  ports->delivery = true;
  load();
  EXPECT_FALSE(find(QStringLiteral("cart-chef-hat-send")));
  EXPECT_FALSE(find(chipKey(0)));
  // The delivery flag is a plain bool in the stub ports and signals nothing when it changes, so a
  // new view is loaded to read it.
  view.reset();

  ports->delivery = false;
  load();
  EXPECT_TRUE(find(QStringLiteral("cart-chef-hat-send")));
  // There is no reload after this: the open view itself has to drop the button and chips when the
  // mode changes.
  sender->setLocal(false);  // manual off: both go at once
  EXPECT_FALSE(find(QStringLiteral("cart-chef-hat-send")));
  EXPECT_FALSE(find(chipKey(0)));
  view.reset();

  sender->setLocal(true);
  // With one sent line nothing waits for the kitchen, so the button is absent while the line keeps
  // its tag.
  openServerOrder(Json::array({{{"id", 500}, {"product_id", "p-9"}, {"kitchen_state", "sent"}}}));
  load();
  EXPECT_FALSE(find(QStringLiteral("cart-chef-hat-send")));
  EXPECT_EQ(find(QStringLiteral("cart-chef-hat-label-0"))->property("text").toString(), QStringLiteral("Sent ✓"));
}

}  // namespace
