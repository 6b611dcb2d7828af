// The delivery screens' kit: an amount of minor units and its sign's
// colour, the back end's dates read leniently, and the figure tile, the
// money text and the message box on a test page, drawn as kept in Arabic
// and in English.
#include <gtest/gtest.h>

#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QSignalSpy>

#include "core/i18n/app_i18n.h"
#include "core/theme/app_tokens.h"
#include "features/delivery/presentation/widgets/delivery_kit.h"
#include "qml_view_host.h"
#include "test_support.h"

namespace {

using vel::DeliveryKit;

TEST(DeliveryKitText, MinorUnitsInTheRecordsCurrencyAndTheSignsColour)
{
  EXPECT_EQ(DeliveryKit::money(15000, QStringLiteral("SAR")), QStringLiteral("150.00 SAR"));
  EXPECT_EQ(DeliveryKit::money(-5, QStringLiteral("KWD")), QStringLiteral("-0.005 KWD"));
  EXPECT_EQ(DeliveryKit::money(7, QStringLiteral("JPY")), QStringLiteral("7 JPY"));
  EXPECT_EQ(DeliveryKit::money(900719925474099.0, QStringLiteral("SAR")), QStringLiteral("9007199254740.99 SAR"))
      << "QML's numbers carry large amounts whole";

  const QColor ink(QStringLiteral("#0F172A"));
  EXPECT_EQ(DeliveryKit::amountColor(0, true, ink), ink) << "zero keeps the style's colour";
  EXPECT_EQ(DeliveryKit::amountColor(150, true, ink), QColor::fromRgba(0xFFFF6666)) << "owed: red";
  EXPECT_EQ(DeliveryKit::amountColor(-150, true, ink), QColor::fromRgba(0xFF00CC66)) << "given back: green";
  EXPECT_EQ(DeliveryKit::amountColor(150, false, ink), ink);
}

TEST(DeliveryKitText, DatesAsTheBackEndWritesThem)
{
  const auto day = vel::parseApiDate(QStringLiteral("2024-03-05"));
  ASSERT_TRUE(day);
  EXPECT_EQ(*day, QDate(2024, 3, 5).startOfDay()) << "a day alone is its local midnight";
  const auto utc = vel::parseApiDate(QStringLiteral("2024-03-05T10:15:00Z"));
  ASSERT_TRUE(utc);
  EXPECT_EQ(utc->timeSpec(), Qt::UTC) << "not moved to local time";
  EXPECT_EQ(utc->time(), QTime(10, 15));
  EXPECT_TRUE(vel::parseApiDate(QStringLiteral("2024-03-05T10:15:30.250+03:00")));
  for (const char* bad : {"", "   ", "yesterday", "2024-13-40"})
    EXPECT_FALSE(vel::parseApiDate(QString::fromLatin1(bad))) << bad;
  EXPECT_FALSE(vel::parseApiDate(std::nullopt));
}

// The kit as a report page lays it out: figures in a row, one emphasised,
// a positive and a negative amount by sign, and the message box with and
// without its retry.
const char* const kKitPage = R"qml(
import QtQuick
import Velmora
Rectangle {
    width: 640; height: 360
    color: ColorManager.bgLightColor
    LayoutMirroring.enabled: I18n.isRtl
    LayoutMirroring.childrenInherit: true
    Row {
        x: 16; y: 16; spacing: 12
        FigureTile {
            objectName: "kit.owed"; width: 190; label: "Owed"
            MinorMoneyText { objectName: "kit.owedAmount"; amountMinor: 15000; currency: "SAR"; colorBySign: true }
        }
        FigureTile {
            objectName: "kit.credit"; width: 190; emphasize: true; label: "Handed back"
            MinorMoneyText { objectName: "kit.creditAmount"; amountMinor: -2550; currency: "SAR"; colorBySign: true }
        }
        FigureTile {
            objectName: "kit.count"; width: 190; label: "Deliveries"
            Text { text: "12"; font.family: "Cairo"; font.pixelSize: 13; font.weight: Font.Bold }
        }
    }
    ReportMessage {
        objectName: "kit.error"; x: 16; y: 110; width: 300; height: 200
        message: "No deliveries could be loaded"; retryable: true
    }
    ReportMessage { objectName: "kit.empty"; x: 324; y: 110; width: 300; height: 200; message: "Nothing yet" }
}
)qml";

class DeliveryKitShots : public ::testing::Test {};

TEST_F(DeliveryKitShots, TheKitOnATestPageInArabicAndEnglish)
{
  // The till's own faces, as the program loads them before its first frame,
  // whether or not a test before this one loaded them.
  vel::AppFonts::registerAppFonts();
  for (const char* lang : {"en", "ar"}) {
    SCOPED_TRACE(lang);
    vel::I18n::instance().setCurrentLanguage(QString::fromLatin1(lang));
    QString why;
    auto view = vtest::showQml(QByteArray(kKitPage), {.size = {640, 360}}, &why);
    ASSERT_TRUE(view) << why.toStdString();
    QQuickItem* root = view->contentItem();
    QQuickItem* owed = vtest::findItem(root, QStringLiteral("kit.owedAmount"));
    ASSERT_TRUE(owed);
    EXPECT_EQ(owed->property("amountText").toString(), QStringLiteral("150.00 SAR"));
    EXPECT_EQ(owed->property("color").value<QColor>(), QColor::fromRgba(DeliveryKit::kOwedColor));
    QQuickItem* credit = vtest::findItem(root, QStringLiteral("kit.creditAmount"));
    ASSERT_TRUE(credit);
    EXPECT_EQ(credit->property("amountText").toString(), QStringLiteral("-25.50 SAR"));
    EXPECT_EQ(credit->property("color").value<QColor>(), QColor::fromRgba(DeliveryKit::kCreditColor));

    QQuickItem* retry = vtest::findItem(root, QStringLiteral("kit.error.retry"));
    ASSERT_TRUE(retry);
    EXPECT_TRUE(retry->isVisible());
    EXPECT_EQ(retry->property("label").toString(),
              QString::fromUtf8(std::string_view(lang) == "ar" ? "حاول تاني" : "Retry"));
    QQuickItem* noRetry = vtest::findItem(root, QStringLiteral("kit.empty.retry"));
    EXPECT_TRUE(!noRetry || !noRetry->isVisible()) << "no retry action: no button";

    // The retry asks its page once per tap.
    QQuickItem* error = vtest::findItem(root, QStringLiteral("kit.error"));
    QSignalSpy retries(error, SIGNAL(retry()));
    const QPointF at = retry->mapToScene(QPointF(retry->width() / 2, retry->height() / 2));
    vtest::sendTap(view.get(), at, 1000, 5);
    EXPECT_EQ(retries.count(), 1);

    EXPECT_TRUE(vtest::compareShot(vtest::settledGrab(view.get()),
                                   QStringLiteral("delivery_kit_%1.png").arg(QLatin1String(lang))));
  }
}

}  // namespace
