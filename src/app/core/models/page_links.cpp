#include "core/models/page_links.h"

#include "core/models/model_fields.h"

namespace vel {

using Json = nlohmann::ordered_json;

Links Links::fromJson(const Json& j)
{
  return Links{modeljson::text(j, "first"), modeljson::text(j, "last"), modeljson::text(j, "prev"), modeljson::text(j, "next")};
}

Json Links::toJson() const
{
  Json j = Json::object();
  j["first"] = modeljson::write(first);
  j["last"] = modeljson::write(last);
  j["prev"] = modeljson::write(prev);
  j["next"] = modeljson::write(next);
  return j;
}

LinksMeta LinksMeta::fromJson(const Json& j)
{
  return LinksMeta{modeljson::text(j, "url"), modeljson::text(j, "label"), coerceBool(jsonField(j, "active"))};
}

Json LinksMeta::toJson() const
{
  Json j = Json::object();
  j["url"] = modeljson::write(url);
  j["label"] = modeljson::write(label);
  j["active"] = modeljson::write(active);
  return j;
}

Meta Meta::fromJson(const Json& j)
{
  Meta m;
  m.currentPage = modeljson::integer(j, "current_page");
  m.from = modeljson::integer(j, "from");
  m.lastPage = modeljson::integer(j, "last_page");
  if (const Json& links = jsonField(j, "links"); !links.is_null()) {
    m.links.emplace();
    for (const Json& e : coerceMapList(links)) m.links->push_back(LinksMeta::fromJson(e));
  }
  m.path = modeljson::text(j, "path");
  m.perPage = modeljson::integer(j, "per_page");
  m.to = modeljson::integer(j, "to");
  m.total = modeljson::integer(j, "total");
  return m;
}

Json Meta::toJson() const
{
  Json j = Json::object();
  j["current_page"] = modeljson::write(currentPage);
  j["from"] = modeljson::write(from);
  j["last_page"] = modeljson::write(lastPage);
  if (links) {
    Json a = Json::array();
    for (const auto& l : *links) a.push_back(l.toJson());
    j["links"] = std::move(a);
  }
  j["path"] = modeljson::write(path);
  j["per_page"] = modeljson::write(perPage);
  j["to"] = modeljson::write(to);
  j["total"] = modeljson::write(total);
  return j;
}

}  // namespace vel
