#pragma once
// A text that may be absent, in the room of the text alone. A record read
// from the back end carries dozens of texts that most products never send;
// as std::optional<QString> each took 32 bytes (the text, its flag and the
// padding after it), and a small-store menu keeps thousands of such records.
// Here a null QString stands for absent, so a present text is never null: a
// null one given is kept as the empty text.
//
// It reads and writes as std::optional<QString> does, and turns into one
// where a function asks for it.
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace vel {

class OptionalText {
 public:
  OptionalText() = default;
  OptionalText(std::nullopt_t) {}
  OptionalText(const QString& text) : text_(present(text)) {}
  OptionalText(QString&& text) : text_(present(std::move(text))) {}
  OptionalText(const std::optional<QString>& text) : text_(text ? present(*text) : QString()) {}
  OptionalText(std::optional<QString>&& text) : text_(text ? present(std::move(*text)) : QString()) {}
  OptionalText(const char* utf8) : text_(present(QString::fromUtf8(utf8))) {}

  OptionalText& operator=(std::nullopt_t)
  {
    text_ = QString();
    return *this;
  }

  bool has_value() const { return !text_.isNull(); }
  explicit operator bool() const { return has_value(); }
  const QString& operator*() const { return text_; }
  QString& operator*() { return text_; }
  const QString* operator->() const { return &text_; }
  QString* operator->() { return &text_; }
  const QString& value() const
  {
    if (!has_value()) throw std::bad_optional_access();
    return text_;
  }
  template <class U>
  QString value_or(U&& fallback) const
  {
    return has_value() ? text_ : QString(std::forward<U>(fallback));
  }
  void reset() { text_ = QString(); }
  template <class... A>
  QString& emplace(A&&... args)
  {
    text_ = present(QString(std::forward<A>(args)...));
    return text_;
  }

  operator std::optional<QString>() const { return has_value() ? std::optional<QString>(text_) : std::nullopt; }

  friend bool operator==(const OptionalText& a, const OptionalText& b)
  {
    return a.has_value() == b.has_value() && a.text_ == b.text_;
  }
  friend bool operator==(const OptionalText& a, std::nullopt_t) { return !a.has_value(); }
  friend bool operator==(const OptionalText& a, const QString& b) { return a.has_value() && a.text_ == b; }
  friend bool operator==(const OptionalText& a, const char* utf8) { return a.has_value() && a.text_ == QString::fromUtf8(utf8); }
  friend bool operator==(const OptionalText& a, const std::optional<QString>& b)
  {
    return b ? a == *b : !a.has_value();
  }

 private:
  static QString present(QString text) { return text.isNull() ? QStringLiteral("") : std::move(text); }

  QString text_;
};

}  // namespace vel
