#pragma once
// The products of one menu, as they are read, hold once what many of them
// repeat: their category record and the texts a menu gives over and over
// (times, methods, units, statuses, prices). A menu of thousands of products
// names a dozen categories and a few hundred such texts; a copy of each in
// every record was most of what a small-store product weighed.
#include <QtCore/QHash>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <optional>

#include "core/catalog/category_model.h"
#include "core/models/optional_text.h"
#include "core/models/shared_text.h"

namespace vel {

struct Products;

class MenuRecordSharing {
 public:
  // The most texts (and categories) kept to share: a menu whose times or
  // prices are all different shares only the first of them, and the sets
  // stay small while the menu is read.
  static constexpr qsizetype kMaxTexts = 1024;

  // Makes the product hold the texts and category seen before instead of
  // its own equal copies, a name it gives twice once, and the texts that
  // are its alone in one block.
  void share(Products& p);

 private:
  void shareText(OptionalText& text);
  void shareText(SharedText& text);
  // The text held for an equal one seen before, if any.
  bool shareSeen(OptionalText& text) const;
  void remember(const OptionalText& text);
  // The record's texts that are its alone, its lists' too, in one block.
  void packOwnTexts(Products& p);

  QHash<QString, SharedCategory> categories_;
  QSet<QString> texts_;
  QHash<QString, SharedText> sharedTexts_;
};

}  // namespace vel
