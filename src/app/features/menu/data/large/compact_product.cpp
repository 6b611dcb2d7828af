#include "features/menu/data/large/compact_product.h"

#include <algorithm>

#include "features/menu/data/large/catalog_state.h"

namespace vel {

std::optional<CompactProduct> CompactProduct::fromFeed(const nlohmann::ordered_json& row, const QString& imageBase)
{
  const auto it = row.find("id");
  if (it == row.end()) return std::nullopt;
  const QString id = QString::fromStdString(it->is_string() ? it->get<std::string>() : it->dump()).trimmed();
  if (id.isEmpty() || id == QLatin1String("null")) return std::nullopt;
  CompactProduct p{id, row};
  if (row.contains("img") && row["img"].is_string()) {
    const QString img = QString::fromStdString(row["img"].get<std::string>());
    if (!img.startsWith(QLatin1String("http")))
      p.feed["img"] = imageBase.isEmpty() ? nlohmann::ordered_json()
                                          : nlohmann::ordered_json((imageBase + (img.startsWith('/') ? img.mid(1) : img)).toStdString());
  }
  return p;
}

std::shared_ptr<const CatalogState> CatalogState::build(std::vector<CompactProduct> rows)
{
  auto s = std::make_shared<CatalogState>();
  std::sort(rows.begin(), rows.end(), [](const CompactProduct& a, const CompactProduct& b) { return a.id < b.id; });
  s->rows = std::move(rows);
  return s;
}

}  // namespace vel
