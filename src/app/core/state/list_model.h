#pragma once
// The base of every list that crosses into QML: a vector of typed rows with
// roles by name. The owner hands it the whole new list; the model works out
// the change by each row's key and tells the view only that (rows removed,
// inserted or moved, and the roles that changed on a kept row), so a
// delegate keeps its item, its state and its animation while the list
// changes around it.
//
//   struct BranchRow { QString id; QString label; bool operator==(const BranchRow&) const = default; };
//   ListModel<BranchRow> rows([](const BranchRow& r) { return r.id; },
//                             {{"branchId", [](const BranchRow& r) { return QVariant(r.id); }},
//                              {"label", [](const BranchRow& r) { return QVariant(r.label); }}});
//   rows.replace(next);
#include <QtCore/QAbstractListModel>
#include <QtCore/QByteArray>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QVariant>

#include <functional>
#include <utility>
#include <vector>

namespace vel {

// What QML sees of every row list: the row count as a property.
class RowListModel : public QAbstractListModel {
  Q_OBJECT
  Q_PROPERTY(int count READ count NOTIFY countChanged)

 public:
  using QAbstractListModel::QAbstractListModel;
  int count() const { return rowCount(); }

 signals:
  void countChanged();
};

template <typename Row>
class ListModel : public RowListModel {
 public:
  struct Role {
    QByteArray name;
    std::function<QVariant(const Row&)> value;
  };
  // A row's identity across replacements; unique within one list.
  using Key = std::function<QString(const Row&)>;

  ListModel(Key key, std::vector<Role> roles, QObject* parent = nullptr)
      : RowListModel(parent), key_(std::move(key)), roles_(std::move(roles)) {}

  const std::vector<Row>& rows() const { return rows_; }
  const Row& at(int row) const { return rows_.at(std::size_t(row)); }
  // The role's number for its name, or -1.
  int roleOf(const QByteArray& name) const {
    for (std::size_t i = 0; i < roles_.size(); ++i)
      if (roles_[i].name == name) return kFirstRole + int(i);
    return -1;
  }

  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : int(rows_.size()); }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const int r = role - kFirstRole;
    if (r < 0 || r >= int(roles_.size())) return {};
    return roles_[std::size_t(r)].value(rows_[std::size_t(index.row())]);
  }

  QHash<int, QByteArray> roleNames() const override {
    QHash<int, QByteArray> names;
    for (std::size_t i = 0; i < roles_.size(); ++i) names.insert(kFirstRole + int(i), roles_[i].name);
    return names;
  }

  // Makes `next` the list: rows whose key is gone are removed, new keys are
  // inserted, kept rows move to their new place and report the roles whose
  // value changed. A list with a repeated key is taken with a reset.
  void replace(std::vector<Row> next) {
    const int before = int(rows_.size());
    // The usual change keeps every row in its place (a quantity, a text):
    // compared row by row, without building sets of keys.
    if (next.size() == rows_.size()) {
      bool inPlace = true;
      for (std::size_t i = 0; inPlace && i < next.size(); ++i) inPlace = key_(rows_[i]) == key_(next[i]);
      if (inPlace) {
        for (std::size_t i = 0; i < next.size(); ++i) update(int(i), std::move(next[i]));
        return;
      }
    }
    QSet<QString> nextKeys;
    nextKeys.reserve(qsizetype(next.size()));
    for (const Row& r : next) nextKeys.insert(key_(r));
    if (nextKeys.size() != qsizetype(next.size())) {
      beginResetModel();
      rows_ = std::move(next);
      endResetModel();
      if (before != int(rows_.size())) emit countChanged();
      return;
    }

    // Removals, from the back, a run of neighbours at a time.
    for (int i = int(rows_.size()) - 1; i >= 0;) {
      if (nextKeys.contains(key_(rows_[std::size_t(i)]))) {
        --i;
        continue;
      }
      int first = i;
      while (first > 0 && !nextKeys.contains(key_(rows_[std::size_t(first - 1)]))) --first;
      beginRemoveRows({}, first, i);
      rows_.erase(rows_.begin() + first, rows_.begin() + i + 1);
      endRemoveRows();
      i = first - 1;
    }

    QSet<QString> kept;
    kept.reserve(qsizetype(rows_.size()));
    for (const Row& r : rows_) kept.insert(key_(r));
    for (int i = 0; i < int(next.size());) {
      const QString k = key_(next[std::size_t(i)]);
      if (!kept.contains(k)) {
        // Insertions, a run of new neighbours at a time.
        int last = i;
        while (last + 1 < int(next.size()) && !kept.contains(key_(next[std::size_t(last + 1)]))) ++last;
        beginInsertRows({}, i, last);
        rows_.insert(rows_.begin() + i, next.begin() + i, next.begin() + last + 1);
        endInsertRows();
        i = last + 1;
        continue;
      }
      if (key_(rows_[std::size_t(i)]) != k) {
        int from = i + 1;
        while (key_(rows_[std::size_t(from)]) != k) ++from;
        beginMoveRows({}, from, from, {}, i);
        Row moved = std::move(rows_[std::size_t(from)]);
        rows_.erase(rows_.begin() + from);
        rows_.insert(rows_.begin() + i, std::move(moved));
        endMoveRows();
      }
      update(i, std::move(next[std::size_t(i)]));
      ++i;
    }
    if (before != int(rows_.size())) emit countChanged();
  }

 private:
  static constexpr int kFirstRole = Qt::UserRole + 1;

  void update(int i, Row next) {
    Row& current = rows_[std::size_t(i)];
    if (current == next) return;
    QList<int> changed;
    for (std::size_t r = 0; r < roles_.size(); ++r)
      if (roles_[r].value(current) != roles_[r].value(next)) changed.append(kFirstRole + int(r));
    current = std::move(next);
    if (changed.isEmpty()) return;
    const QModelIndex at = index(i);
    emit dataChanged(at, at, changed);
  }

  Key key_;
  std::vector<Role> roles_;
  std::vector<Row> rows_;
};

}  // namespace vel
