#pragma once
// A sale pane till of the letter tests' own: a small catalog's products by
// their names, the till's view preferences over it and its navigation
// feedback (clicks counted, not played).
#include <nlohmann/json.hpp>

#include <QtCore/QStringList>

#include <memory>
#include <string>

#include "core/catalog/product_model.h"
#include "core/helpers/cache_helper.h"
#include "core/session/pos_display_defaults.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "features/menu/domain/menu_view_prefs.h"
#include "features/menu/presentation/sale_pane_ports.h"

namespace vtest {

struct LettersSilentClick final : vel::NavClickSound {
  void playClick() override {}
};

struct LettersSmallCatalog final : vel::MenuCatalogFacts {
  bool largeActive() const override { return false; }
  std::optional<bool> largeTier() const override { return false; }
};

class LettersTestTill : public vel::SalePanePorts {
 public:
  // Its view preferences and feedback keep their settings in `store`, the
  // test's.
  explicit LettersTestTill(vel::CacheHelper& store, std::string idPrefix = {})
      : displayDefaults{store},
        prefs{store, std::make_shared<LettersSmallCatalog>(), displayDefaults},
        feedback{store, click},
        idPrefix_(std::move(idPrefix))
  {
  }
  vel::MenuList list;
  vel::PosDisplayDefaults displayDefaults;
  vel::MenuViewPrefs prefs;
  vel::ShownProducts shownProducts() const override { return {list, nullptr}; }
  vel::MenuViewPrefs* viewPrefs() override { return &prefs; }
  LettersSilentClick click;
  vel::NavFeedback feedback;
  vel::NavFeedback* navFeedback() override { return &feedback; }
  // The shown products become these names, with ids 1, 2, … after the prefix.
  void show(const QStringList& names)
  {
    QList<vel::ProductRef> products;
    int id = 0;
    for (const QString& n : names)
      products << std::make_shared<vel::Products>(vel::Products::fromJson(nlohmann::ordered_json{
          {"id", idPrefix_ + std::to_string(++id)}, {"name_en", n.toStdString()}, {"price", "1"}}));
    list = vel::MenuList(products);
    emit catalogChanged();
  }

 private:
  std::string idPrefix_;
};

}  // namespace vtest
