// The kit drawn offscreen: a confirm dialog, a reason dialog and the keypad
// clicked through by their objectName, and the gallery screenshotted in the
// three appearance modes and both directions.
#include <gtest/gtest.h>

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQmlProperty>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "core/i18n/app_i18n.h"
#include "core/startup/root_view.h"
#include "core/theme/pos_theme_controller.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/loading_overlay/loading_overlay.h"
#include "app_root/app_providers.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "own_theme.h"
#include "qml_view_host.h"
#include "test_support.h"
#include "core/ui/app_window.h"

namespace vel {

namespace {

using vtest::findItem;

QList<QQuickItem*> noticeBanners(QQuickItem* from) {
  QList<QQuickItem*> out;
  if (!from) return out;
  if (from->objectName().startsWith("notice-") && !from->objectName().startsWith("notice-dismiss")) out.append(from);
  for (QQuickItem* child : from->childItems()) out += noticeBanners(child);
  return out;
}

// The first item below `from` whose property `name` reads `value`.
QQuickItem* itemWith(QQuickItem* from, const char* name, const QVariant& value) {
  if (!from) return nullptr;
  if (from->property(name) == value) return from;
  for (QQuickItem* child : from->childItems())
    if (QQuickItem* hit = itemWith(child, name, value)) return hit;
  return nullptr;
}

QImage threeQuarters(const QImage& shot) {
  return shot.scaled(shot.width() * 3 / 4, shot.height() * 3 / 4, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

class KitUiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs.initInMemory();
    theme.emplace();
    I18n::instance().setCurrentLanguage("en");
    providers.qml().put<vel::KeyboardPresence>(&keyboard);
    providers.qml().put<vel::PosThemeController>(&theme->controller());
    providers.qml().put<vel::ThemeTransition>(&theme->transition());
  }
  void TearDown() override {
    setAppWindow(nullptr);
    view.reset();
  }
  void load(const QByteArray& qml, QSize size = {900, 700}) {
    QString why;
    // The key hint shows, as on the till's desktop.
    vtest::QmlViewOptions options{size, QUrl::fromLocalFile(vtest::sourceDir() + "/tests/core/widgets/gallery/")};
    options.beforeCreate = [this](QQuickView& v) { providers.serve(*v.engine()); };
    view = vtest::showQml(qml, options, &why);
    ASSERT_TRUE(view) << why.toStdString();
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

  // First: everything after it keeps preferences.
  vtest::MemoryPrefs prefs;
  // Before the view, which reads them.
  KeyboardPresence keyboard{prefs, true};
  std::optional<vtest::OwnTheme> theme;
  HttpHelper http{prefs};
  AppProviders providers{http, prefs};
  std::unique_ptr<QQuickView> view;
};

TEST_F(KitUiTest, ConfirmIsTrueOnlyFromTheConfirmButton) {
  load("import QtQuick\nItem { }");
  setAppWindow(view.get());
  // The till's dialogs, as the root makes them.
  WindowDialogPresenter dialogs;
  for (const char* how : {"voDialog.primary", "voDialog.secondary", "voDialog.close"}) {
    ConfirmRequest r;
    r.title = "Sign out?";
    r.confirmLabel = "Yes";
    auto answer = vtest::start([&] { return dialogs.confirm(r); });
    click(how);
    ASSERT_TRUE(vtest::finish(answer)) << how;
    EXPECT_EQ(answer->value, std::string(how) == "voDialog.primary") << how;
  }
  // A custom confirm key replaces the default one.
  ConfirmRequest r;
  r.title = "Sign out?";
  r.confirmLabel = "Yes";
  r.confirmKey = "settings-logout-confirm";
  auto answer = vtest::start([&] { return dialogs.confirm(r); });
  ASSERT_TRUE(waitFor("settings-logout-confirm"));
  EXPECT_FALSE(find("voDialog.primary"));
  click("settings-logout-confirm");
  ASSERT_TRUE(vtest::finish(answer));
  EXPECT_EQ(answer->value, true);
}

TEST_F(KitUiTest, ReasonDialogValidatesThenGivesCodeAndNote) {
  load(R"(import QtQuick
import Velmora
Item {
    property var result: "none"
    VoReasonDialog {
        id: d
        title: "Void the line?"
        confirmLabel: "Void"
        onAnswered: (r) => parent.result = r
        Component.onCompleted: open()
    }
})");
  click("voDialog.primary");
  EXPECT_TRUE(waitFor("voReason.reasonError"));
  click("voReason.other");
  click("voDialog.primary");
  EXPECT_TRUE(waitFor("voReason.noteError"));
  EXPECT_EQ(rootProp("result").toString(), "none");
  QQuickItem* note = waitFor("voReason.note");
  ASSERT_TRUE(note);
  note->forceActiveFocus();
  for (char ch : std::string("  guest left  ")) QTest::keyClick(view.get(), ch);
  click("voDialog.primary");
  ASSERT_TRUE(vtest::waitUntil([&] { return rootProp("result").toMap().contains("auditText"); }));
  const QVariantMap r = rootProp("result").toMap();
  EXPECT_EQ(r.value("reasonCode"), "other");
  EXPECT_EQ(r.value("reason"), "Other reason");
  EXPECT_EQ(r.value("note"), "guest left");
  EXPECT_EQ(r.value("auditText"), QString::fromUtf8("other — guest left"));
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

TEST_F(KitUiTest, LoadingOverlayTakesTapsAndKeysUntilLetGoThenGivesTheFocusBack) {
  LoadingOverlay overlay;
  load(R"(import QtQuick
import Velmora
LoadingOverlayHost {
    id: page
    property int taps: 0
    Rectangle {
        objectName: "pageButton"
        width: 200; height: 100
        MouseArea { anchors.fill: parent; onClicked: page.taps++ }
    }
    TextInput { objectName: "pageField"; y: 200; width: 200; height: 40 }
})");
  view->rootObject()->setProperty("overlay", QVariant::fromValue<QObject*>(&overlay));
  click("pageButton");
  EXPECT_EQ(rootProp("taps").toInt(), 1);
  QQuickItem* field = waitFor("pageField");
  ASSERT_TRUE(field);
  field->forceActiveFocus();
  QTest::keyClick(view.get(), Qt::Key_A);
  EXPECT_EQ(field->property("text").toString(), "a");

  overlay.show();
  ASSERT_TRUE(waitFor("loadingOverlay.spinner"));
  QTest::mouseClick(view.get(), Qt::LeftButton, {}, QPoint(100, 50));
  QTest::keyClick(view.get(), Qt::Key_B);
  EXPECT_EQ(rootProp("taps").toInt(), 1);
  EXPECT_EQ(field->property("text").toString(), "a");

  overlay.hide();
  ASSERT_TRUE(vtest::waitUntil([&] { return !find("loadingOverlay"); }));
  EXPECT_TRUE(field->hasActiveFocus());
  QTest::keyClick(view.get(), Qt::Key_C);
  EXPECT_EQ(field->property("text").toString(), "ac");
  click("pageButton");
  EXPECT_EQ(rootProp("taps").toInt(), 2);
}

struct Look {
  const char* mode;
  const char* lang;
  bool kept;  // compared with its kept reference; the others are only saved
};

TEST_F(KitUiTest, NeedsNetNoteIsTheMutedIconAndTextAtTheCallersSize) {
  struct Case {
    const char* mode;
    const char* lang;
    const char* text;
    QColor tint;
  };
  const Case cases[] = {
      {"light", "ar", "محتاج نت", QColor(0x50, 0x50, 0x50)},  // a light theme has no muted ink of its own
      {"light", "en", "Needs internet", QColor(0x50, 0x50, 0x50)},
      {"dark", "ar", "محتاج نت", QColor(0xB6, 0xC2, 0xD9)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.mode) + " " + c.lang);
    QCoro::waitFor(theme->controller().setAppearance(c.mode));
    I18n::instance().setCurrentLanguage(c.lang);
    load("import QtQuick\nimport Velmora\nItem { NeedsNetNote { objectName: 'note'; fontSize: 14 } }", {300, 100});
    QQuickItem* note = find("note");
    QQuickItem* icon = find("needsNetNote.icon");
    QQuickItem* text = find("needsNetNote.text");
    ASSERT_TRUE(note && icon && text);
    EXPECT_EQ(text->property("text").toString(), QString::fromUtf8(c.text));
    EXPECT_EQ(qvariant_cast<QFont>(text->property("font")).pixelSize(), 14);
    EXPECT_EQ(qvariant_cast<QFont>(text->property("font")).weight(), QFont::DemiBold);
    EXPECT_DOUBLE_EQ(icon->width(), 16);  // two larger than the text
    EXPECT_EQ(icon->property("name").toString(), "wifi_off");
    EXPECT_EQ(text->property("color").value<QColor>(), c.tint);
    EXPECT_EQ(icon->property("color").value<QColor>(), c.tint);
    const double gap = text->x() > icon->x() ? text->x() - (icon->x() + icon->width())
                                             : icon->x() - (text->x() + text->width());
    EXPECT_DOUBLE_EQ(gap, 4);
    EXPECT_EQ(QQmlProperty(note, "Accessible.name", qmlContext(note)).read().toString(), QString::fromUtf8(c.text));
  }
}

// Each look drawn; three are compared with their kept references, and what
// a picture cannot check by itself is asserted for all: both notices in, the
// sides swapped right to left, and the page drawn in the mode's own
// background.
TEST_F(KitUiTest, GalleryScreenshots) {
  const Look looks[] = {{"light", "en", true}, {"light", "ar", false}, {"dark", "en", false},
                        {"dark", "ar", true},  {"black", "en", false}, {"black", "ar", true}};
  for (const Look& look : looks) {
    SCOPED_TRACE(std::string(look.mode) + " " + look.lang);
    QCoro::waitFor(theme->controller().setAppearance(look.mode));
    I18n::instance().setCurrentLanguage(look.lang);
    load("import QtQuick\nimport Velmora\nKitGallery {}", {1100, 860});
    // Both notices in, their entrance done.
    ASSERT_TRUE(vtest::waitUntil([&] {
      const auto banners = noticeBanners(view->contentItem());
      return banners.size() == 2 &&
             std::all_of(banners.begin(), banners.end(), [](QQuickItem* b) { return b->opacity() >= 1; });
    }));
    const QImage shot = view->grabWindow();
    ASSERT_FALSE(shot.isNull());
    const QImage small = threeQuarters(shot);
    const QString name = QString("kit_gallery_%1_%2.png").arg(look.mode, look.lang);
    if (look.kept) EXPECT_TRUE(vtest::compareShot(small, name));
    else EXPECT_TRUE(vtest::saveShot(small, name));
    // Right to left really mirrors: the first column sits on the right.
    QQuickItem* dialog = find("voDialog");
    ASSERT_TRUE(dialog);
    const double x = dialog->mapToScene(QPointF(0, 0)).x();
    if (std::string(look.lang) == "ar") EXPECT_GT(x, 400);
    else EXPECT_LT(x, 100);
    const QRgb corner = shot.pixel(2, shot.height() - 3);
    if (std::string(look.mode) == "light") EXPECT_GT(qGray(corner), 200);
    else if (std::string(look.mode) == "black") EXPECT_EQ(qGray(corner), 0);
    else EXPECT_LT(qGray(corner), 60);
  }
}

// The comparison is no formality: the gallery as kept matches its
// reference, and the same page with one banner in another tone does not,
// with the render, the reference and their difference left in the build.
TEST_F(KitUiTest, TheScreenshotComparisonReportsOneChangedItem) {
  QCoro::waitFor(theme->controller().setAppearance("light"));
  load("import QtQuick\nimport Velmora\nKitGallery {}", {1100, 860});
  ASSERT_TRUE(vtest::waitUntil([&] {
    const auto banners = noticeBanners(view->contentItem());
    return banners.size() == 2 &&
           std::all_of(banners.begin(), banners.end(), [](QQuickItem* b) { return b->opacity() >= 1; });
  }));
  const QString reference = vtest::referencePath("kit_gallery_light_en.png");
  ASSERT_TRUE(vtest::matchesReference(threeQuarters(view->grabWindow()), reference));

  QQuickItem* strip = itemWith(view->contentItem(), "text", QStringLiteral("Shift open"));
  ASSERT_TRUE(strip);
  ASSERT_EQ(strip->property("tone").toString(), "success");
  strip->setProperty("tone", "danger");
  const ::testing::AssertionResult changed = vtest::matchesReference(threeQuarters(view->grabWindow()), reference);
  EXPECT_FALSE(changed);
  EXPECT_NE(std::string(changed.message()).find("differs from its reference"), std::string::npos) << changed.message();
  const QDir diff(QDir(vtest::binDir()).filePath("../shots/diff"));
  for (const char* file : {"kit_gallery_light_en.render.png", "kit_gallery_light_en.expected.png",
                           "kit_gallery_light_en.diff.png"})
    EXPECT_TRUE(QFile::exists(diff.filePath(file))) << file;
}

}  // namespace

}  // namespace vel
