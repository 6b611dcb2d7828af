#pragma once
// The cart line editor's decisions: whether a line is edited again in the
// product options sheet, and the plain editor's quantity, note and result.
#include <QtCore/QString>

#include <optional>

#include "core/catalog/product_model.h"
#include "features/sale/cart_line.h"

namespace vel {

// `product` is the line's product as the catalog has it (none when not
// found). It is the product to edit the line with in the options sheet, or
// none for the plain editor: server, weighed and overridden lines, products
// with nothing to choose, and lines whose choices the product no longer has.
std::optional<Products> optionsProductFor(const SelectOrderProductModel& line, const std::optional<Products>& product);

// The plain editor's state for one line.
class PlainLineEditorModel {
 public:
  enum class Result { none, removeLine, voidServerLine };
  // The text the sheet returns when delete was pressed on a server line.
  static constexpr const char* kVoidServerLine = "void-server-line";

  explicit PlainLineEditorModel(const SelectOrderProductModel& line);

  quint64 lineIdentity() const { return identity_; }
  qint64 quantity() const { return qty_; }
  bool canLower() const { return qty_ >= 2; }
  void lower() { if (canLower()) --qty_; }
  void raise() { ++qty_; }
  // A server line's note never changes, so its editor has no note field.
  bool showsNote() const { return !serverLine_; }
  const QString& note() const { return note_; }
  void setNote(const QString& note) { note_ = note; }
  // What delete does: a local line is removed (with its undo); a server line
  // is voided on the server order.
  Result deleteResult() const { return serverLine_ ? Result::voidServerLine : Result::removeLine; }
  // The sheet's answer text for a result ("void-server-line" or empty).
  static QString resultText(Result result);

 private:
  quint64 identity_;
  bool serverLine_;
  qint64 qty_;
  QString note_;
};

}  // namespace vel
