/*
 * Reads and writes the paging records of list answers through one static field table per record.
 * Each fromJson starts with an empty record and passes it with its table to readFields, and toJson
 * passes the same table to writeFields, so a key added to a table takes effect in both directions.
 * Meta holds a list of LinksMeta, which its table converts with a pair of functions that call
 * LinksMeta's own fromJson and toJson.
 */
#include "core/models/page_links.h"

#include "core/models/field_table.h"
#include "core/models/model_fields.h"

namespace vel {

using Json = nlohmann::ordered_json;

namespace {

const auto& linksFields()
{
  namespace f = modeljson::field;
  static constexpr auto table = modeljson::table<Links>({
      f::text("first", &Links::first),
      f::text("last", &Links::last),
      f::text("prev", &Links::prev),
      f::text("next", &Links::next),
  });
  return table;
}

std::optional<bool> pageLinkActive(const Json& v) { return coerceBool(v); }
Json writePageLinkActive(const std::optional<bool>& v) { return modeljson::write(v); }

const auto& linksMetaFields()
{
  namespace f = modeljson::field;
  static constexpr auto table = modeljson::table<LinksMeta>({
      f::text("url", &LinksMeta::url),
      f::text("label", &LinksMeta::label),
      f::value<&LinksMeta::active, &pageLinkActive, &writePageLinkActive>("active"),
  });
  return table;
}

// A list, or an object keyed by position; each object entry is one link.
std::optional<std::vector<LinksMeta>> pageLinks(const Json& v)
{
  // Null leaves the member absent. Otherwise the list is present, even when coerceMapList yields
  // no entries, and only a present list is written back.
  if (v.is_null()) return std::nullopt;
  std::vector<LinksMeta> out;
  for (const Json& e : coerceMapList(v)) out.push_back(LinksMeta::fromJson(e));
  return out;
}
Json writePageLinks(const std::optional<std::vector<LinksMeta>>& links)
{
  if (!links) return Json();
  // The result is a list whichever form was read: {"0": a, "1": b} goes back as [a, b], without
  // its position keys.
  Json a = Json::array();
  for (const auto& l : *links) a.push_back(l.toJson());
  return a;
}

const auto& metaFields()
{
  namespace f = modeljson::field;
  static constexpr auto table = modeljson::table<Meta>({
      f::integer("current_page", &Meta::currentPage),
      f::integer("from", &Meta::from),
      f::integer("last_page", &Meta::lastPage),
      f::value<&Meta::links, &pageLinks, &writePageLinks>("links").ifSet(),
      f::text("path", &Meta::path),
      f::integer("per_page", &Meta::perPage),
      f::integer("to", &Meta::to),
      f::integer("total", &Meta::total),
  });
  return table;
}

}  // namespace

Links Links::fromJson(const Json& j)
{
  Links l;
  modeljson::readFields(j, l, linksFields(), modeljson::kOneForm, "page links");
  return l;
}

Json Links::toJson() const { return modeljson::writeFields(*this, linksFields(), modeljson::kOneForm); }

LinksMeta LinksMeta::fromJson(const Json& j)
{
  LinksMeta l;
  modeljson::readFields(j, l, linksMetaFields(), modeljson::kOneForm, "page link");
  return l;
}

Json LinksMeta::toJson() const { return modeljson::writeFields(*this, linksMetaFields(), modeljson::kOneForm); }

Meta Meta::fromJson(const Json& j)
{
  Meta m;
  modeljson::readFields(j, m, metaFields(), modeljson::kOneForm, "page meta");
  return m;
}

Json Meta::toJson() const { return modeljson::writeFields(*this, metaFields(), modeljson::kOneForm); }

}  // namespace vel
