// The row list behind every list in QML: a replacement reaches the view as
// the least change by key, and the model stays consistent for any sequence.
#include <QAbstractItemModelTester>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <gtest/gtest.h>

#include "core/state/list_model.h"

namespace vel {

namespace {

struct Item {
  QString key;
  QString name;
  int qty = 0;
  bool operator==(const Item&) const = default;
};

std::unique_ptr<ListModel<Item>> makeModel() {
  // The first function gives the key by which old and new rows are matched; the roles give the
  // fields a view can read, in this order.
  return std::make_unique<ListModel<Item>>(
      [](const Item& i) { return i.key; },
      std::vector<ListModel<Item>::Role>{{"itemKey", [](const Item& i) { return QVariant(i.key); }},
                                         {"name", [](const Item& i) { return QVariant(i.name); }},
                                         {"qty", [](const Item& i) { return QVariant(i.qty); }}});
}

// "a b c" -> rows keyed a, b, c; "b=x" gives b the name x; "c*3" the qty 3.
std::vector<Item> rows(const QString& words) {
  std::vector<Item> out;
  for (const QString& word : words.split(' ', Qt::SkipEmptyParts)) {
    Item i;
    QString rest = word;
    // The quantity is cut off first because it ends the word: "a=tea*2" gives qty 2 and leaves
    // "a=tea", from which name tea and key a follow. A star or equals sign at position 0 stays in
    // the key, so no key is empty.
    if (const qsizetype star = rest.indexOf('*'); star > 0) {
      i.qty = rest.mid(star + 1).toInt();
      rest = rest.left(star);
    }
    if (const qsizetype eq = rest.indexOf('='); eq > 0) {
      i.name = rest.mid(eq + 1);
      rest = rest.left(eq);
    }
    i.key = rest;
    out.push_back(i);
  }
  return out;
}

QStringList keysOf(const QAbstractItemModel& m) {
  QStringList out;
  // Reads through role names and data() as a view does, so it also covers what rows() would not
  // show.
  const int role = m.roleNames().key("itemKey");
  for (int r = 0; r < m.rowCount(); ++r) out << m.data(m.index(r, 0), role).toString();
  return out;
}

struct ReplaceCase {
  const char* what;
  const char* before;
  const char* after;
  // These count signals, not rows: one signal covers a run of neighbouring rows. Putting a and b
  // before c is one insert, while removing a and d from "a b c d" takes two removes.
  int inserts, removes, moves, changes, resets;
};

TEST(ListModel, AReplacementIsReportedAsTheLeastChangeByKey) {
  // A repeated key cannot be matched to a single old row, so that case expects a reset and no
  // finer change.
  const ReplaceCase cases[] = {
      {"same list", "a b c", "a b c", 0, 0, 0, 0, 0},
      {"append", "a b", "a b c", 1, 0, 0, 0, 0},
      {"prepend two", "c", "a b c", 1, 0, 0, 0, 0},
      {"remove a middle run", "a b c d e", "a e", 0, 1, 0, 0, 0},
      {"remove at both ends", "a b c d", "b c", 0, 2, 0, 0, 0},
      {"one field of one row", "a b c", "a b=x c", 0, 0, 0, 1, 0},
      {"swap two", "a b", "b a", 0, 0, 1, 0, 0},
      {"move last to front and change it", "a b c", "c*2 a b", 0, 0, 1, 1, 0},
      {"disjoint lists", "a b", "c d", 1, 1, 0, 0, 0},
      {"to empty", "a b c", "", 0, 1, 0, 0, 0},
      {"from empty", "", "a b", 1, 0, 0, 0, 0},
      {"a repeated key", "a b", "a a b", 0, 0, 0, 0, 1},
  };
  for (const ReplaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto m = makeModel();
    // Filled before the tester and the spies exist, so the signals counted below belong to the
    // second replacement alone.
    m->replace(rows(c.before));
    QAbstractItemModelTester tester(m.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy inserted(m.get(), &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(m.get(), &QAbstractItemModel::rowsRemoved);
    QSignalSpy moved(m.get(), &QAbstractItemModel::rowsMoved);
    QSignalSpy changed(m.get(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(m.get(), &QAbstractItemModel::modelReset);
    QSignalSpy count(m.get(), &RowListModel::countChanged);
    const std::vector<Item> next = rows(c.after);
    m->replace(next);
    EXPECT_EQ(m->rows(), next);
    EXPECT_EQ(inserted.size(), c.inserts);
    EXPECT_EQ(removed.size(), c.removes);
    EXPECT_EQ(moved.size(), c.moves);
    EXPECT_EQ(changed.size(), c.changes);
    EXPECT_EQ(reset.size(), c.resets);
    // Follows the size and not the rows: "a b" to "c d" inserts and removes, yet stays at two rows
    // and announces no new count.
    EXPECT_EQ(count.size(), rows(c.before).size() != next.size() ? 1 : 0);
  }
}

TEST(ListModel, AChangedRowNamesOnlyTheRolesThatChanged) {
  auto m = makeModel();
  m->replace(rows("a=tea*1 b=cake*1"));
  QSignalSpy changed(m.get(), &QAbstractItemModel::dataChanged);
  m->replace(rows("a=tea*2 b=cake*1"));
  ASSERT_EQ(changed.size(), 1);
  EXPECT_EQ(changed[0][0].toModelIndex().row(), 0);
  // Argument 2 of dataChanged is the list of roles. An empty list would mean that everything may
  // have changed and would make the view read all fields again.
  EXPECT_EQ(changed[0][2].value<QList<int>>(), QList<int>{m->roleOf("qty")});
  EXPECT_EQ(m->data(m->index(0), m->roleOf("qty")).toInt(), 2);
  EXPECT_EQ(m->roleNames().value(m->roleOf("name")), QByteArray("name"));
  EXPECT_EQ(m->roleOf("missing"), -1);
  // A role the model does not define yields an invalid value, not the text of some field.
  EXPECT_FALSE(m->data(m->index(0), Qt::DisplayRole).isValid());
}

// Any sequence of lists leaves the model equal to the last one and keeps
// the model consistent at every step (the tester checks each signal).
TEST(ListModel, RandomReplacementsKeepTheModelConsistent) {
  auto m = makeModel();
  QAbstractItemModelTester tester(m.get(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  // A fixed seed, so a failing step comes back on the next run.
  QRandomGenerator rng(7);
  for (int step = 0; step < 300; ++step) {
    std::vector<Item> next;
    QStringList pool{"a", "b", "c", "d", "e", "f", "g", "h"};
    // The upper bound is exclusive; adding 1 gives 0 to 8 rows, so empty and full lists both
    // occur.
    const int n = int(rng.bounded(pool.size() + 1));
    for (int i = 0; i < n; ++i) {
      // Taking the key out of the pool keeps keys unique within a list, so these steps avoid the
      // reset for repeated keys.
      const QString k = pool.takeAt(int(rng.bounded(pool.size())));
      // Few possible values, so a key that stays often keeps a field too, and unchanged rows mix
      // with changed ones.
      next.push_back({k, QString::number(rng.bounded(3)), int(rng.bounded(2))});
    }
    m->replace(next);
    ASSERT_EQ(m->rows(), next) << "step " << step;
    QStringList want;
    for (const Item& i : next) want << i.key;
    ASSERT_EQ(keysOf(*m), want) << "step " << step;
  }
}

}  // namespace

}  // namespace vel
