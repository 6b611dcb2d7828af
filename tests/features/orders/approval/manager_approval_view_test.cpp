// The manager approval dialog on screen: a flow asks the till's prompt, the
// cashier picks the manager and the reason and types the PIN on the keypad.
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <gtest/gtest.h>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "fake_backend.h"
#include "features/orders/presentation/approval/manager_approval_host.h"
#include "order_items_routes.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace {

// Walks one manager approval from start to finish by clicking in a real QML window. SetUp installs
// the backend's routes before the client starts on it, then shows a view whose only item is bound
// to the host. The test leaves host.ask pending as a task, taps items found by name, and reads
// what the verifier recorded once the task finishes. TearDown cancels a dialog still open before
// the view goes.
class ApprovalViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    vtest::installAuthRoutes(backend);
    vtest::installOrderItemsRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    vel::I18n::instance().setCurrentLanguage(QStringLiteral("en"));
    QString why;
    vtest::QmlViewOptions options{{900, 1000}, {}};
    // The QML source reads approvals in a binding, so the context property has to exist before the
    // item is created.
    options.beforeCreate = [this](QQuickView& v) { v.rootContext()->setContextProperty("approvals", &host); };
    view = vtest::showQml("import QtQuick\nimport Velmora\nItem { ManagerApprovalHostView { host: approvals } }", options, &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  void TearDown() override {
    // A test that stopped at a failed assertion can leave its dialog open; it is cancelled and the
    // events drained while the view and the host still exist.
    if (auto* d = host.dialog()) d->cancel();
    vtest::drainEvents();
    view.reset();
    qunsetenv("VELMORA_API_BASE_URL");
    vel::I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  }
  QQuickItem* find(const QString& name) {
    // Starting from the parent, when there is one, also finds items that sit beside the content
    // item and not inside it.
    QQuickItem* root = view->contentItem()->parentItem() ? view->contentItem()->parentItem() : view->contentItem();
    return vtest::findItem(root, name);
  }
  bool tap(const QString& name) {
    if (!vtest::waitUntil([&] { return find(name) != nullptr; })) return false;
    // A press that lands while the dialog still opens, or while its body
    // still scrolls, is the animation's and not the key's.
    if (!vtest::waitForAnimations(view.get())) return false;
    // Looked up again, since the wait kept no pointer and the item may have been replaced
    // meanwhile.
    QQuickItem* item = find(name);
    // The dialog's body scrolls.
    vtest::scrollIntoView(item);
    // The centre is mapped only after the scroll, which moves the item within the scene.
    const QPointF at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, at.toPoint());
    vtest::drainEvents();
    return true;
  }

  // Declaration order matters: http refers to prefs, and host to both, so each is built after what
  // it uses and destroyed before it.
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::ManagerApprovalHost host{http, prefs};
  std::unique_ptr<QQuickView> view;
};

TEST_F(ApprovalViewTest, TheCashierApprovesOnTheKeypad) {
  auto verified = std::make_shared<QStringList>();
  vel::ManagerApprovalRequest req;
  req.title = QStringLiteral("Void a line sent to the kitchen");
  req.message = QStringLiteral("Flat white × 2");
  req.permission = QStringLiteral("order_void");
  req.requireReason = true;
  auto asked = vtest::start([this, req, verified] {
    // The PIN check goes in as the argument ok because a coroutine keeps its parameters in its
    // frame, while captures would vanish with the temporary lambda. An empty optional accepts; a
    // text refuses.
    vel::ManagerApprovalPrompt::Verifier verify = [verified](vel::ManagerApprovalResult r) {
      verified->push_back(r.auditReason() + QLatin1Char('/') + r.approverId);
      return [](bool ok) -> QCoro::Task<std::optional<QString>> {
        if (ok) co_return std::nullopt;
        co_return QStringLiteral("Wrong manager PIN");
      }(r.pin == QStringLiteral("1357"));
    };
    return host.ask(req, verify);
  });
  const bool shown = vtest::waitUntil([&] { return find(QStringLiteral("approval.approver.103")) != nullptr; });
  auto* open = host.dialog();
  ASSERT_TRUE(shown) << "dialog " << (open != nullptr) << " approvers " << (open && open->hasApprovers())
                     << " card " << (find(QStringLiteral("approval.dialog")) != nullptr);
  // A second approval while one is open is refused at once.
  EXPECT_FALSE(vtest::resultOf([this] {
    // This verifier accepts everything, so the false result can't come from a wrong PIN.
    return host.ask({}, [](vel::ManagerApprovalResult) -> QCoro::Task<std::optional<QString>> {
      co_return std::nullopt;
    });
  }));

  ASSERT_TRUE(tap(QStringLiteral("approval.approver.103")));
  ASSERT_TRUE(tap(QStringLiteral("approval.reason.equipment_fail")));
  for (const char* k : {"1", "3", "5", "7"}) ASSERT_TRUE(tap(QStringLiteral("approval.key.") + QLatin1String(k)));
  auto* dialog = host.dialog();
  ASSERT_TRUE(dialog);
  EXPECT_EQ(dialog->pinLength(), 4);
  EXPECT_TRUE(dialog->canSubmit());
  // Taken before the approve tap, which closes the dialog.
  vtest::saveShot(view->grabWindow(), QStringLiteral("manager_approval_dialog.png"));
  ASSERT_TRUE(tap(QStringLiteral("approval.approve")));

  ASSERT_TRUE(vtest::finish(asked));
  EXPECT_EQ(asked->value, true);
  // A single entry shows the verifier ran once, with the reason before the slash and the approver
  // after it.
  EXPECT_EQ(*verified, QStringList{QStringLiteral("equipment_fail/103")});
  EXPECT_EQ(host.dialog(), nullptr);
}

}  // namespace
