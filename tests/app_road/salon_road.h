#pragma once
// A fresh till on the salon seed with the demo's routes, in a 1280×720
// window, in the language the test is given ("ar" or "en").
#include <gtest/gtest.h>

#include "core/i18n/app_i18n.h"
#include "demo_routes.h"
#include "store_kinds.h"
#include "till_road_fixture.h"

namespace vtest {

class SalonRoad : public TillRoad, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override
  {
    ASSERT_TRUE(backend.loadSeed(storeSeedPath(QStringLiteral("salon"))));
    installDemoRoutes(backend);
    TillRoad::SetUp();
    view->resize(1280, 720);
    ASSERT_TRUE(waitUntil([&] { return view->contentItem()->width() == 1280; }));
  }
  void TearDown() override
  {
    TillRoad::TearDown();
    vel::I18n::instance().setCurrentLanguage("en");
  }
  QString language() const { return QString::fromLatin1(GetParam()); }
};

}  // namespace vtest
