// A menu made from a row list keeps its items in the list's order through
// every change the list makes (rows inserted anywhere, removed, moved, or a
// reset), and an item still stands for the row it shows.
#include <gtest/gtest.h>

#include <QtQml/QQmlContext>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>

#include "core/state/list_model.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace vel {

namespace {

// One row of the list, known by its key alone: two rows with the same key compare equal, which the
// repeated-key step makes use of.
struct MenuRow {
  QString key;
  bool operator==(const MenuRow&) const = default;
};

// Shows a real Menu filled by MenuModelItems from rows. Tests change the list with show() and read
// the menu back with shown(), so what they compare is the items the menu holds and not the model.
class MenuModelItemsTest : public ::testing::Test {
 protected:
  void SetUp() override
  {
    vtest::QmlViewOptions options{.size = {300, 300}};
    // The name menuRows has to be in the context before the QML is created, because the binding
    // "model: menuRows" is resolved during creation.
    options.beforeCreate = [&](QQuickView& v) { v.rootContext()->setContextProperty("menuRows", &rows); };
    QString why;
    view = vtest::showQml("import QtQuick\nimport QtQuick.Controls\nimport Velmora.Core\n"
                          "Item {\n"
                          "  property alias menu: menu\n"
                          "  property string picked\n"
                          "  Menu {\n"
                          "    id: menu\n"
                          "    MenuModelItems {\n"
                          "      menu: menu\n"
                          "      model: menuRows\n"
                          "      delegate: MenuItem {\n"
                          "        required property string key\n"
                          "        required property int index\n"
                          "        text: key\n"
                          "        onTriggered: picked = index + ':' + key\n"
                          "      }\n"
                          "    }\n"
                          "  }\n"
                          "}\n",
                          options, &why);
    // A fatal failure in SetUp() skips the test body, so the tests may use view and menu without
    // checking them. The text in why carries the reason the QML didn't load.
    ASSERT_TRUE(view) << why.toStdString();
    menu = view->rootObject()->property("menu").value<QObject*>();
    ASSERT_TRUE(menu);
  }

  // Replaces the whole list and lets ListModel work out the changes from the rows before. Pending
  // events are then run, so the menu has caught up by the time a test reads it.
  void show(const QStringList& keys)
  {
    std::vector<MenuRow> next;
    for (const QString& k : keys) next.push_back({k});
    rows.replace(std::move(next));
    vtest::drainEvents();
  }
  // The menu is held as a plain QObject, so its itemAt is called by name. The result stays null if
  // the call fails or there is no item at that place.
  QQuickItem* itemAt(int i) const
  {
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, i));
    return item;
  }
  QStringList shown() const
  {
    QStringList out;
    const int n = menu->property("count").toInt();
    for (int i = 0; i < n; ++i) {
      const QQuickItem* item = itemAt(i);
      // A missing item is written as "?" so that a gap shows up in the comparison and doesn't
      // shorten the list unnoticed.
      out << (item ? item->property("text").toString() : QStringLiteral("?"));
    }
    return out;
  }

  // The first function gives a row's identity and the map gives its roles; the role "key" fills
  // the delegate's required property of that name. Declared before view, so the model outlives the
  // QML that uses it.
  ListModel<MenuRow> rows{[](const MenuRow& r) { return r.key; },
                          {{"key", [](const MenuRow& r) { return QVariant(r.key); }}}};
  std::unique_ptr<QQuickView> view;
  QObject* menu = nullptr;
};

TEST_F(MenuModelItemsTest, ItemsFollowTheRowsThroughEveryKindOfChange)
{
  struct Step {
    const char* what;
    QStringList keys;
  };
  // The steps share one model, so each is a change from the step above it: going from z, a, b, c
  // to c, z, a, b is a move. Reordering or dropping a step changes what the next one tests.
  const std::vector<Step> steps = {
      {"first rows", {"a", "c"}},
      {"a row between two", {"a", "b", "c"}},
      {"a row in front", {"z", "a", "b", "c"}},
      {"the last row moved to the front", {"c", "z", "a", "b"}},
      {"a row removed", {"c", "a", "b"}},
      {"moved and inserted at once", {"b", "d", "c", "a"}},
      {"a repeated key (a reset)", {"x", "x", "y"}},
      {"none", {}},
      {"one again", {"q"}},
  };
  for (const Step& s : steps) {
    show(s.keys);
    EXPECT_EQ(shown(), s.keys) << s.what;
  }
}

TEST_F(MenuModelItemsTest, AnItemStandsForTheRowItShowsAfterTheRowsMoved)
{
  show({"a", "b", "c"});
  // Moves a from index 0 to 3 and puts a new x at index 2, where c was. An item that kept its old
  // index or key would report the wrong pair below.
  show({"c", "b", "x", "a"});
  QQuickItem* third = itemAt(2);
  ASSERT_TRUE(third);
  // Emits the item's signal by name, as choosing it would. The delegate then writes index and key
  // into picked, giving "2:x".
  QMetaObject::invokeMethod(third, "triggered");
  EXPECT_EQ(view->rootObject()->property("picked").toString(), QStringLiteral("2:x"));
  QQuickItem* last = itemAt(3);
  ASSERT_TRUE(last);
  QMetaObject::invokeMethod(last, "triggered");
  EXPECT_EQ(view->rootObject()->property("picked").toString(), QStringLiteral("3:a"));
}

}  // namespace

}  // namespace vel
