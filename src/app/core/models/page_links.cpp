#include "core/models/page_links.h"

#include "core/models/model_fields.h"

namespace vel {

using namespace modeljson;

Links Links::fromJson(const Json& j)
{
  return Links{text(j, "first"), text(j, "last"), text(j, "prev"), text(j, "next")};
}

Json Links::toJson() const
{
  Json j = Json::object();
  j["first"] = write(first);
  j["last"] = write(last);
  j["prev"] = write(prev);
  j["next"] = write(next);
  return j;
}

LinksMeta LinksMeta::fromJson(const Json& j)
{
  return LinksMeta{text(j, "url"), text(j, "label"), coerceBool(jsonField(j, "active"))};
}

Json LinksMeta::toJson() const
{
  Json j = Json::object();
  j["url"] = write(url);
  j["label"] = write(label);
  j["active"] = write(active);
  return j;
}

Meta Meta::fromJson(const Json& j)
{
  Meta m;
  m.currentPage = integer(j, "current_page");
  m.from = integer(j, "from");
  m.lastPage = integer(j, "last_page");
  if (const Json& links = jsonField(j, "links"); !links.is_null()) {
    m.links.emplace();
    for (const Json& e : coerceMapList(links)) m.links->push_back(LinksMeta::fromJson(e));
  }
  m.path = text(j, "path");
  m.perPage = integer(j, "per_page");
  m.to = integer(j, "to");
  m.total = integer(j, "total");
  return m;
}

Json Meta::toJson() const
{
  Json j = Json::object();
  j["current_page"] = write(currentPage);
  j["from"] = write(from);
  j["last_page"] = write(lastPage);
  if (links) {
    Json a = Json::array();
    for (const auto& l : *links) a.push_back(l.toJson());
    j["links"] = std::move(a);
  }
  j["path"] = write(path);
  j["per_page"] = write(perPage);
  j["to"] = write(to);
  j["total"] = write(total);
  return j;
}

}  // namespace vel
