#pragma once
// Paths with ids in them. An id is put in as one percent-encoded segment, so
// "a/b?c" cannot reach another endpoint or add a query; an empty id gives no
// path at all, and the call must fail before any request is made.
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <initializer_list>
#include <optional>

namespace vel {

class ApiPath {
 public:
  // One path segment: every character outside A-Z a-z 0-9 - . _ ~ encoded.
  // Nothing for an empty or blank id, and for "." and "..".
  static std::optional<QString> segment(const QString& id);
  // prefix + "/" + segment(id): withId("/store/branch", "7") -> "/store/branch/7".
  // A "/" at the end of the prefix is not doubled.
  static std::optional<QString> withId(const QString& prefix, const QString& id);
  // Several ids: join("/store/order", {orderId, "items", itemId}).
  static std::optional<QString> join(const QString& prefix, std::initializer_list<QString> segments);
};

}  // namespace vel
