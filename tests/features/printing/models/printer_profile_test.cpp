// The printer profile as a wire format: what each map reads as, what fails
// to read, what is written back, and the derived getters.
#include "features/printing/models/printer_profile.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

PrinterProfile profileOf(const char* json) { return PrinterProfile::fromJson(Json::parse(json)); }

TEST(PrinterProfile, MissingKeysTakeTheirDefaults)
{
  FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
  const PrinterProfile p = profileOf(R"({"roles": ["kitchen", "bar"]})");
  EXPECT_EQ(p.id, QString::number(Clock::nowMs()));
  EXPECT_EQ(p.name, "Printer");
  EXPECT_EQ(p.transport, PrinterTransport::network);
  EXPECT_EQ(p.port, 9100);
  EXPECT_EQ(p.paperSize, PrinterPaperSize::mm80);
  EXPECT_EQ(p.role, PrinterRole::kitchen);
  EXPECT_EQ(p.roles, (std::vector<PrinterRole>{PrinterRole::kitchen, PrinterRole::bar}));
  EXPECT_FALSE(p.host);
  EXPECT_FALSE(p.isDefault);
  EXPECT_EQ(p.language, PrinterLanguage::automatic);
  EXPECT_EQ(p.labelDpi, 203);
  EXPECT_TRUE(p.takesKitchenTickets());
}

TEST(PrinterProfile, ReadsRolesLanguagesAndLenientTexts)
{
  struct Case {
    const char* json;
    PrinterRole role;
    std::optional<std::vector<PrinterRole>> roles;
  };
  const Case cases[] = {
      {R"({"role": "label", "roles": []})", PrinterRole::label, std::nullopt},
      {R"({"role": 7, "roles": ["bar"]})", PrinterRole::bar, std::vector<PrinterRole>{PrinterRole::bar}},
      {R"({"role": "chef", "roles": "kitchen"})", PrinterRole::receipt, std::nullopt},
      {R"({"roles": ["x", 3, "kitchen", "kitchen"]})", PrinterRole::kitchen,
       std::vector<PrinterRole>{PrinterRole::kitchen, PrinterRole::kitchen}},
  };
  for (const Case& c : cases) {
    const PrinterProfile p = profileOf(c.json);
    EXPECT_EQ(p.role, c.role) << c.json;
    EXPECT_EQ(p.roles, c.roles) << c.json;
  }

  const PrinterProfile p = profileOf(R"({"id": "p1", "name": "  Bar  ", "transport": "usb", "paperSize": "mm58",
      "isDefault": "true", "language": "tspl", "station_id": 42, "station_name": "  ", "model": " XP ",
      "label_size": "40x30", "label_flip": true, "label_image_mode": 1, "product_ids": ["a", 5, null]})");
  EXPECT_EQ(p.name, "Bar");
  EXPECT_EQ(p.transport, PrinterTransport::usb);
  EXPECT_EQ(p.paperSize, PrinterPaperSize::mm58);
  EXPECT_FALSE(p.isDefault);  // only the JSON value true
  EXPECT_EQ(p.language, PrinterLanguage::tspl);
  EXPECT_EQ(p.stationId, "42");
  EXPECT_FALSE(p.stationName);
  EXPECT_EQ(p.model, "XP");
  EXPECT_TRUE(p.labelFlip);
  EXPECT_FALSE(p.labelImageMode);
  EXPECT_EQ(p.productIds, (QSet<QString>{"a", "5"}));
  EXPECT_EQ(p.role, PrinterRole::label);  // TSPL only prints labels
}

TEST(PrinterProfile, WronglyTypedKeysFailTheRead)
{
  const char* bad[] = {
      R"({"id": 5})",          R"({"name": ["a"]})",     R"({"transport": true})", R"({"host": 192})",
      R"({"macAddress": {}})", R"({"port": "9100"})",    R"({"label_dpi": "300"})",
  };
  for (const char* json : bad) EXPECT_THROW(profileOf(json), PrinterProfileFormatError) << json;
  // Null counts as absent; unknown names take their defaults.
  EXPECT_NO_THROW(profileOf(R"({"id": null, "port": null, "host": null, "transport": "carrier-pigeon",
                                "paperSize": 58, "language": "zpl", "role": "chef"})"));
}

TEST(PrinterProfile, PortAndLabelDpiNumbers)
{
  const struct {
    const char* json;
    int port;
    int dpi;
  } cases[] = {
      {R"({"port": 9101.9, "label_dpi": 300.0})", 9101, 300},
      {R"({"port": 515, "label_dpi": 300})", 515, 300},
      {R"({"label_dpi": 600})", 9100, 203},
      {R"({"label_dpi": 299.5})", 9100, 203},
  };
  for (const auto& c : cases) {
    const PrinterProfile p = profileOf(c.json);
    EXPECT_EQ(p.port, c.port) << c.json;
    EXPECT_EQ(p.labelDpi, c.dpi) << c.json;
  }
}

TEST(PrinterProfile, WritesOnlyWhatIsSetAndReadsItBack)
{
  PrinterProfile p = PrinterProfile::seededDefault();
  EXPECT_EQ(p.toJson().dump(),
            R"({"id":"lab-lan-xp-q808k","name":"XP-Q808K LAN","transport":"network","host":"192.168.0.50",)"
            R"("port":9100,"macAddress":null,"paperSize":"mm80","isDefault":true,"role":"receipt"})");
  EXPECT_EQ(PrinterProfile::fromJson(p.toJson()), p);

  p.roles = std::vector<PrinterRole>{PrinterRole::kitchen};
  p.productIds = QSet<QString>{"b", "a"};
  p.stationId = "st1";
  p.model = "TM-T88";
  p.language = PrinterLanguage::escpos;
  p.labelSize = "50x25";
  p.labelFlip = true;
  p.labelDpi = 300;
  const Json j = p.toJson();
  EXPECT_EQ(j["roles"], Json::array({"kitchen"}));
  EXPECT_EQ(j["product_ids"], Json::array({"a", "b"}));
  EXPECT_EQ(j["language"], "escpos");
  EXPECT_EQ(j["label_flip"], true);
  EXPECT_FALSE(j.contains("label_image_mode"));
  EXPECT_FALSE(j.contains("station_name"));
  EXPECT_EQ(j["label_dpi"], 300);
  EXPECT_EQ(PrinterProfile::fromJson(j), p);
}

TEST(PrinterProfile, CopyWithNeverClears)
{
  PrinterProfile p = profileOf(R"({"id": "k", "host": "10.0.0.9", "roles": ["kitchen"], "model": "M"})");
  const PrinterProfile same = p.copyWith({});
  EXPECT_EQ(same, p);
  PrinterProfile::Changes c;
  c.port = 9200;
  c.roles = std::vector<PrinterRole>{PrinterRole::bar};
  const PrinterProfile changed = p.copyWith(c);
  EXPECT_EQ(changed.port, 9200);
  EXPECT_EQ(changed.roles, std::vector<PrinterRole>{PrinterRole::bar});
  EXPECT_EQ(changed.host, "10.0.0.9");
  EXPECT_EQ(changed.model, "M");
}

TEST(PrinterProfile, AddressLabels)
{
  const struct {
    const char* json;
    const char* label;
  } cases[] = {
      {R"({"transport": "usb", "host": " usb:4b43:3538:ABC123 "})", "USB 4b43:3538"},
      {R"({"transport": "usb", "host": "usb"})", "USB"},
      {R"({"transport": "network", "port": 9100})", "—:9100"},
      {R"({"transport": "network", "host": " 10.0.0.7 ", "port": 9101})", "10.0.0.7:9101"},
      {R"({"transport": "system", "host": "  "})", "—"},
      {R"({"transport": "system", "host": "Kitchen Epson"})", "Kitchen Epson"},
      {R"({"transport": "bluetooth", "macAddress": "AA:BB"})", "AA:BB"},
      {R"({"transport": "bluetooth"})", "—"},
  };
  for (const auto& c : cases) EXPECT_EQ(profileOf(c.json).addressLabel(), QString::fromUtf8(c.label)) << c.json;
}

TEST(PrinterProfile, TsplAndOtherLabelLanguages)
{
  const struct {
    const char* json;
    bool tspl;
    bool unsupported;
    PrinterRole role;
  } cases[] = {
      {R"({"name": "TSC TE244", "role": "receipt"})", true, false, PrinterRole::label},
      {R"({"name": "TSC TE244", "role": "receipt", "language": "escpos"})", false, false, PrinterRole::receipt},
      {R"({"name": "Xprinter XP-365B"})", true, false, PrinterRole::label},
      {R"({"name": "XP-80C"})", false, false, PrinterRole::receipt},
      {R"({"name": "Front", "model": "te210"})", true, false, PrinterRole::label},
      {R"({"name": "Front", "model": "TDP-245"})", false, false, PrinterRole::receipt},  // one digit, then a boundary
      {R"({"name": "Front", "model": "Zebra ZD421"})", false, true, PrinterRole::receipt},
      {R"({"name": "Front", "model": "Zebra ZD421", "language": "escpos"})", false, false, PrinterRole::receipt},
      {R"({"name": "Front", "model": "Zebra ZD421", "language": "tspl"})", true, false, PrinterRole::label},
  };
  for (const auto& c : cases) {
    const PrinterProfile p = profileOf(c.json);
    EXPECT_EQ(p.isTspl(), c.tspl) << c.json;
    EXPECT_EQ(p.isUnsupportedLabelLanguage(), c.unsupported) << c.json;
    EXPECT_EQ(p.role, c.role) << c.json;
  }
  EXPECT_TRUE(looksLikeTsplModel("label printer tsc"));
  EXPECT_FALSE(looksLikeTsplModel("TSCX"));
}

TEST(PrinterProfile, KitchenTicketsFollowTheRolesList)
{
  EXPECT_FALSE(profileOf(R"({"role": "kitchen"})").takesKitchenTickets());
  EXPECT_TRUE(profileOf(R"({"roles": ["receipt", "bar"]})").takesKitchenTickets());
  EXPECT_FALSE(profileOf(R"({"roles": ["kitchen"], "language": "tspl"})").takesKitchenTickets());
  EXPECT_EQ(PrinterPaperSizeX::dotsWidth(PrinterPaperSize::mm58), 384);
  EXPECT_EQ(PrinterPaperSizeX::dotsWidth(PrinterPaperSize::mm80), 576);
  EXPECT_EQ(PrinterTransportX::fromPrefs(std::nullopt), PrinterTransport::network);
  EXPECT_EQ(PrinterRoleX::fromKey("Bar"), PrinterRole::receipt);
}

class PrinterExceptionTexts : public ::testing::Test {
 protected:
};

TEST_F(PrinterExceptionTexts, TextFormAndCashierTexts)
{
  const PrinterException e(PrinterErrorCode::timeout, "Timeout connecting to network printer.");
  EXPECT_EQ(e.toString(), "PrinterException(PrinterErrorCode.timeout): Timeout connecting to network printer.");
  EXPECT_STREQ(e.what(), "PrinterException(PrinterErrorCode.timeout): Timeout connecting to network printer.");

  const struct {
    PrinterErrorCode code;
    const char* en;
    const char* ar;
  } cases[] = {
      {PrinterErrorCode::permissionDenied, "Bluetooth permission is required to print.", "إذن البلوتوث مطلوب للطباعة."},
      {PrinterErrorCode::bluetoothDisabled, "Bluetooth is turned off.", "البلوتوث مطفأ."},
      {PrinterErrorCode::printerNotPaired, "No paired Bluetooth printer found.", "لم يتم العثور على طابعة بلوتوث مقترنة."},
      {PrinterErrorCode::networkUnreachable, "Could not connect to the printer.", "تعذر الاتصال بالطابعة."},
      {PrinterErrorCode::timeout, "Could not connect to the printer.", "تعذر الاتصال بالطابعة."},
      {PrinterErrorCode::partialWrite,
       "Printing stopped midway. Check the printer: was it printed? Print again only if not.",
       "الطباعة وقفت في النص. بص على الطابعة: اتطبعت؟ اطبع تاني بس لو ماتطبعتش."},
      {PrinterErrorCode::ioError, "Printing failed. Please try again.", "فشلت الطباعة. يرجى المحاولة مرة أخرى."},
  };
  for (const auto& c : cases) {
    ASSERT_TRUE(I18n::instance().setCurrentLanguage("en"));
    EXPECT_EQ(PrinterErrorL10n::localized(c.code), QString::fromUtf8(c.en));
    ASSERT_TRUE(I18n::instance().setCurrentLanguage("ar"));
    EXPECT_EQ(PrinterException(c.code, "technical").localized(), QString::fromUtf8(c.ar));
  }
}

}  // namespace

}  // namespace vel
