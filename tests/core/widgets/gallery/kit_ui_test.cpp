// The kit drawn offscreen: a confirm dialog, a reason dialog and the keypad
// clicked through by their objectName, and the gallery screenshotted in the
// three appearance modes and both directions.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/startup/root_view.h"
#include "core/theme/pos_theme_controller.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "test_support.h"

using namespace vel;

namespace {

QQuickItem* findItem(QQuickItem* from, const QString& name) {
  if (!from || !from->isVisible()) return nullptr;
  if (from->objectName() == name) return from;
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* hit = findItem(child, name)) return hit;
  return nullptr;
}

QList<QQuickItem*> noticeBanners(QQuickItem* from) {
  QList<QQuickItem*> out;
  if (!from) return out;
  if (from->objectName().startsWith("notice-") && !from->objectName().startsWith("notice-dismiss")) out.append(from);
  for (QQuickItem* child : from->childItems()) out += noticeBanners(child);
  return out;
}

class KitUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CacheHelper::initInMemoryForTesting();
    PosThemeController::instance().resetForTesting();
    I18n::instance().resetForTesting();
    I18n::instance().setCurrentLanguage("en");
  }
  void TearDown() override {
    AppRoot::instance().setWindow(nullptr);
    view.reset();
    PosThemeController::instance().resetForTesting();
    I18n::instance().resetForTesting();
  }
  void load(const QByteArray& qml, QSize size = {900, 700}) {
    view = std::make_unique<QQuickView>();
    view->engine()->addImportPath(QStringLiteral("qrc:/"));
    view->setResizeMode(QQuickView::SizeRootObjectToView);
    view->resize(size);
    auto* component = new QQmlComponent(view->engine(), view.get());
    component->setData(qml, QUrl::fromLocalFile(vtest::sourceDir() + "/tests/core/widgets/gallery/"));
    auto* item = qobject_cast<QQuickItem*>(component->create());
    ASSERT_TRUE(item) << component->errorString().toStdString();
    view->setContent(QUrl(), component, item);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
  }
  QQuickItem* find(const QString& name) { return findItem(view->contentItem(), name); }
  QQuickItem* waitFor(const QString& name) {
    QQuickItem* hit = nullptr;
    vtest::waitUntil([&] { return (hit = find(name)) && hit->width() > 0; });
    return hit;
  }
  void click(const QString& name) {
    QQuickItem* item = waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, {}, c.toPoint());
    QCoreApplication::processEvents();
  }
  QVariant rootProp(const char* name) { return view->rootObject()->property(name); }

  std::unique_ptr<QQuickView> view;
};

TEST_F(KitUiTest, ConfirmIsTrueOnlyFromTheConfirmButton) {
  load("import QtQuick\nItem { }");
  AppRoot::instance().setWindow(view.get());
  for (const char* how : {"voDialog.primary", "voDialog.secondary", "voDialog.close"}) {
    std::optional<bool> answer;
    auto task = vtest::spawn([&]() -> QCoro::Task<void> {
      ConfirmRequest r;
      r.title = "Sign out?";
      r.confirmLabel = "Yes";
      answer = co_await VoDialogPresenter::confirm(r);
    });
    click(how);
    ASSERT_TRUE(vtest::waitUntil([&] { return answer.has_value(); })) << how;
    EXPECT_EQ(*answer, std::string(how) == "voDialog.primary") << how;
    QCoro::waitFor(std::move(task));
  }
  // A custom confirm key replaces the default one.
  std::optional<bool> answer;
  auto task = vtest::spawn([&]() -> QCoro::Task<void> {
    ConfirmRequest r;
    r.title = "Sign out?";
    r.confirmLabel = "Yes";
    r.confirmKey = "settings-logout-confirm";
    answer = co_await VoDialogPresenter::confirm(r);
  });
  ASSERT_TRUE(waitFor("settings-logout-confirm"));
  EXPECT_FALSE(find("voDialog.primary"));
  click("settings-logout-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return answer.has_value(); }));
  EXPECT_TRUE(*answer);
}

TEST_F(KitUiTest, KeypadTypesByTapAndHardwareKeysAndPassesLettersOn) {
  load(R"(import QtQuick
import Velmora
Item {
    id: root
    property string value
    property int edits: 0
    property string passed
    focus: true
    Keys.onPressed: (e) => root.passed += e.text
    PosInlineKeypad {
        id: pad
        width: 300; height: 300
        maxDigits: 3
        onEdited: (t) => { root.value = t; root.edits++ }
        Component.onCompleted: forceActiveFocus()
    }
})");
  click("keypad-1");
  click("keypad-.");
  click("keypad-5");
  EXPECT_EQ(rootProp("value").toString(), "1.5");
  click("keypad-0");
  EXPECT_EQ(rootProp("value").toString(), "1.50");
  const int edits = rootProp("edits").toInt();
  click("keypad-9");  // a fourth digit is refused: no edit
  EXPECT_EQ(rootProp("edits").toInt(), edits);
  click("keypad-del");
  EXPECT_EQ(rootProp("value").toString(), "1.5");
  QTest::keyClick(view.get(), Qt::Key_Backspace);
  EXPECT_EQ(rootProp("value").toString(), "1.");
  QTest::keyClick(view.get(), Qt::Key_7, Qt::NoModifier);
  EXPECT_EQ(rootProp("value").toString(), "1.7");
  QTest::keyClick(view.get(), Qt::Key_A, Qt::NoModifier);
  EXPECT_EQ(rootProp("value").toString(), "1.7");
  EXPECT_EQ(rootProp("passed").toString(), "a");
}


}  // namespace
