#pragma once
// The icon guide: the groups of small icons, tags, dots, tool bar controls
// and keyboard shortcuts of the sale screen, each with its text. The
// content is fixed; its texts are translation keys, so the sheet follows
// the interface language, and its colours are resolved by the view from
// the theme.
#include <QtCore/QObject>
#include <QtCore/QString>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

#include "core/state/list_model.h"

namespace vel {

struct IconLegendItem {
  QString key;
  QString kind;    // "icon", "chef", "tag", "key", "dot", "tool"
  QString sample;  // icon or tool name, tag text key, key cap text
  QString colour;  // "" (brand text), "primary", "accent", or a named colour of the guide
  QString textKey;
  bool operator==(const IconLegendItem&) const = default;
};

struct IconLegendGroup {
  QString key;
  QString titleKey;
  QObject* rows = nullptr;  // its ListModel<IconLegendItem>
  bool operator==(const IconLegendGroup&) const = default;
};

// A group's width in the sheet's scrolling area: the whole area below 720,
// else half of it less the 24 between two groups.
double iconLegendGroupWidth(double areaWidth);

class IconLegendModel : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(QObject* groups READ groups CONSTANT)

 public:
  explicit IconLegendModel(QObject* parent = nullptr);
  ~IconLegendModel() override;

  QObject* groups() { return &groups_; }
  const ListModel<IconLegendGroup>& groupList() const { return groups_; }
  Q_INVOKABLE double groupWidth(double areaWidth) const { return iconLegendGroupWidth(areaWidth); }

 private:
  std::vector<std::unique_ptr<ListModel<IconLegendItem>>> rows_;
  ListModel<IconLegendGroup> groups_;
};

}  // namespace vel
