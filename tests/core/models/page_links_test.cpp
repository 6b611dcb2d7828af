// The paging parts of list answers: read leniently, written with every key
// (nulls included) in a fixed order, "links" only when the answer had them.
#include "core/models/page_links.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {
namespace {

using PlJson = nlohmann::ordered_json;

TEST(PageLinks, ReadLenientlyAndWrittenWithEveryKey)
{
  EXPECT_EQ(Links::fromJson(PlJson::parse(R"({"first": "a", "next": 2, "other": 1})")).toJson().dump(),
            R"({"first":"a","last":null,"prev":null,"next":"2"})");
  EXPECT_EQ(LinksMeta::fromJson(PlJson::parse(R"({"label": 1, "active": "yes"})")).toJson().dump(),
            R"({"url":null,"label":"1","active":true})");

  const struct {
    const char* body;
    const char* written;
  } metas[] = {
      // Links sent keyed by position count as a list; what is no object is skipped.
      {R"({"current_page": "2", "links": {"0": {"url": "u", "active": 0}, "x": 5}, "total": 9.7})",
       R"({"current_page":2,"from":null,"last_page":null,"links":[{"url":"u","label":null,"active":false}],)"
       R"("path":null,"per_page":null,"to":null,"total":9})"},
      {R"({"links": "junk", "path": "/p"})",
       R"({"current_page":null,"from":null,"last_page":null,"links":[],"path":"/p","per_page":null,"to":null,"total":null})"},
      {R"({"links": null})",
       R"({"current_page":null,"from":null,"last_page":null,"path":null,"per_page":null,"to":null,"total":null})"},
  };
  for (const auto& m : metas) {
    const Meta meta = Meta::fromJson(PlJson::parse(m.body));
    EXPECT_EQ(meta.toJson().dump(), m.written) << m.body;
    EXPECT_EQ(Meta::fromJson(meta.toJson()), meta) << m.body;
  }
}

}  // namespace
}  // namespace vel
