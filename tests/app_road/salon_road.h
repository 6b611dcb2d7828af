#pragma once
// A fresh till on the salon seed with the demo's routes, in a 1280×720
// window, in the language the test is given ("ar" or "en"), and the
// receptionist who signs in on it.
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
  // The language a new receptionist picks on the sign-in screen; the till
  // starts in Arabic.
  void pickTheLanguage()
  {
    if (language() == QLatin1String("ar")) return;
    ASSERT_NO_FATAL_FAILURE(pickLanguageOnSignIn(language()));
  }
  // The salon's receptionist, with the store code and PIN the README names.
  void signIn()
  {
    for (int i = 0; i < 5 && !find("login.storeCode"); ++i) {
      click("login.mode.employee");
      waitUntil([&] { return find("login.storeCode") != nullptr; }, std::chrono::seconds(1));
    }
    click("login.storeCode");
    keypad("SPA42");
    click("codeKeypad.next");
    keypad("1001");
    click("codeKeypad.next");
    pin("employeePin.pad", "4321");
    ASSERT_TRUE(onPage("page.LayoutScreen")) << root->core().router().location().toStdString();
  }
  // An appointment's status as the back end holds it.
  std::string statusOf(const char* id)
  {
    for (const nlohmann::ordered_json& a : backend.seed()["appointments"])
      if (a.value("id", "") == id) return a.value("status", "");
    return {};
  }
};

}  // namespace vtest
