#pragma once
// A text that may be absent, in the room of one pointer, for the texts that
// thousands of records repeat: a product's pricing and costing methods, its
// unit, tax group and times. Copies share one block holding the text, so a
// menu that keeps one block per distinct text (MenuRecordSharing) pays
// eight bytes a record for each such member, where a text of its own took
// 24 even when it was absent.
//
// It never changes in place: assigning a text makes a block of its own. As
// with OptionalText, a present text is never null (a null one given is kept
// as the empty text), and it reads as std::optional<QString> does.
#include <QtCore/QSharedData>
#include <QtCore/QString>

#include <optional>
#include <utility>

#include "core/models/optional_text.h"

namespace vel {

class SharedText {
 public:
  SharedText() = default;
  SharedText(std::nullopt_t) {}
  SharedText(QString text) : d_(new Block(std::move(text))) {}
  SharedText(const char* utf8) : SharedText(QString::fromUtf8(utf8)) {}
  SharedText(const std::optional<QString>& text)
  {
    if (text) d_ = new Block(*text);
  }
  SharedText(const OptionalText& text)
  {
    if (text) d_ = new Block(*text);
  }

  bool has_value() const { return bool(d_); }
  explicit operator bool() const { return has_value(); }
  // The text; a null one when absent.
  const QString& operator*() const { return d_ ? d_->text : none(); }
  const QString* operator->() const { return &**this; }
  const QString& value() const
  {
    if (!has_value()) throw std::bad_optional_access();
    return d_->text;
  }
  template <class U>
  QString value_or(U&& fallback) const
  {
    return has_value() ? d_->text : QString(std::forward<U>(fallback));
  }
  void reset() { d_.reset(); }
  // The same block: a copy of this one, not only an equal text.
  bool sharesWith(const SharedText& o) const { return d_ == o.d_; }

  operator std::optional<QString>() const { return has_value() ? std::optional<QString>(d_->text) : std::nullopt; }

  friend bool operator==(const SharedText& a, const SharedText& b)
  {
    return a.d_ == b.d_ || (a.has_value() && b.has_value() && a.d_->text == b.d_->text);
  }
  friend bool operator==(const SharedText& a, std::nullopt_t) { return !a.has_value(); }
  friend bool operator==(const SharedText& a, const QString& b) { return a.has_value() && a.d_->text == b; }
  friend bool operator==(const SharedText& a, const char* utf8)
  {
    return a.has_value() && a.d_->text == QString::fromUtf8(utf8);
  }
  friend bool operator==(const SharedText& a, const std::optional<QString>& b)
  {
    return b ? a == *b : !a.has_value();
  }

 private:
  struct Block : QSharedData {
    explicit Block(QString t) : text(t.isNull() ? QStringLiteral("") : std::move(t)) {}
    const QString text;
  };
  static const QString& none()
  {
    static const QString null;
    return null;
  }

  QExplicitlySharedDataPointer<const Block> d_;
};

}  // namespace vel
