// The batch picker and the prescription sheet as the cashier sees them, in
// English and Arabic.
#include <gtest/gtest.h>

#include <QQuickItem>
#include <QQuickView>

#include "core/i18n/app_i18n.h"
#include "core/theme/app_tokens.h"
#include "core/time/clock.h"
#include "features/pharmacy/presentation/pharmacy_dialogs.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

class PharmacyDialogShots : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override
  {
    // The till's own faces, whatever ran before in this process.
    AppFonts::registerAppFonts();
    I18n::instance().setCurrentLanguage(GetParam());
    QString why;
    view = vtest::showQml("import QtQuick\nItem {}", {.size = {720, 640}}, &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  void TearDown() override
  {
    view.reset();
    I18n::instance().setCurrentLanguage("en");
  }
  QObject* dialog(const char* name) { return view->contentItem()->findChild<QObject*>(QString::fromLatin1(name)); }
  bool shown(const char* name)
  {
    return vtest::waitUntil([&] {
      QObject* d = dialog(name);
      return d && d->property("opened").toBool();
    });
  }
  void close(const char* name) { QMetaObject::invokeMethod(dialog(name), "closeWith", Q_ARG(QVariant, QVariant())); }
  QString shot(const char* base) const { return QStringLiteral("%1_%2.png").arg(QLatin1String(base), GetParam()); }

  std::unique_ptr<QQuickView> view;
  WindowPharmacyDialogs dialogs;
};

TEST_P(PharmacyDialogShots, TheBatchPicker)
{
  // The picker's expiring-soon mark counts from now: dates relative to the
  // fixed clock keep the shot the same from day to day.
  FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(9, 0)));
  QPointer<QQuickItem> context(view->rootObject());
  std::vector<Json> batches{
      {{"id", 71}, {"batch_number", "PX-2291"}, {"quantity", 24}, {"expiry_date", "2026-03-20"}},
      {{"id", 72}, {"batch_number", "PX-2304"}, {"quantity", "7.5"}, {"expiry_date", "2027-01-31"}},
      {{"id", 73}, {"quantity", 3}}};
  auto picked = vtest::start([&] { return dialogs.pickBatch(context, batches, QStringLiteral("Panadol Extra 500mg")); });
  ASSERT_TRUE(shown("batch-picker-dialog"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), shot("batch_picker")));
  close("batch-picker-dialog");
  ASSERT_TRUE(vtest::finish(picked));
  EXPECT_FALSE(*picked->value);
}

TEST_P(PharmacyDialogShots, ThePrescriptionSheetOffline)
{
  QPointer<QQuickItem> context(view->rootObject());
  auto sheet = vtest::start([&] { return dialogs.prescriptionSheet(context, QStringLiteral("Tramadol 50mg"), true); });
  ASSERT_TRUE(shown("rx-sheet"));
  QObject* model = dialog("rx-sheet")->property("model").value<QObject*>();
  ASSERT_TRUE(model);
  model->setProperty("number", QStringLiteral("RX-4471"));
  ASSERT_TRUE(QMetaObject::invokeMethod(model, "submit"));  // the patient is missing: errors show
  QQuickItem* focused = view->activeFocusItem();
  if (focused) focused->setProperty("cursorVisible", false);
  vtest::drainEvents();
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()), shot("rx_sheet")));
  close("rx-sheet");
  ASSERT_TRUE(vtest::finish(sheet));
  EXPECT_FALSE(*sheet->value);
}

INSTANTIATE_TEST_SUITE_P(Languages, PharmacyDialogShots, ::testing::Values("en", "ar"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace vel
