// What a scanned text says: GS1 element strings (with and without their
// separators), the printed form in brackets, links, plain codes; and the
// store's scanner settings with the code-type rule.
#include <gtest/gtest.h>

#include "core/scanner/scan_payload.h"
#include "core/scanner/scanner_settings.h"

namespace {

using PayloadJson = nlohmann::ordered_json;
// Kept as a string of its own and joined with +, because in a literal like "\x1D17250101" the
// digits after 1D would be read as part of the hex escape.
const QString kPayloadGs(QChar(0x1D));

// In the first row, 01 takes the next 14 digits as the GTIN, 10 takes text up to the separator as
// the lot "ABC123", and 17 takes six digits, 250101, as 1 January 2025. Without the scanner's
// "]C1" mark or brackets, a text that reads as a single identifier stays a plain code.
// "1012345678" is therefore not lot "12345678", while the marked "]C10100012345678905" does give
// its GTIN.
TEST(ScanPayloadTest, CandidatesAndGs1Data)
{
  const struct {
    const char* what;
    QString input;
    // The input after outer spaces, the "]C1" mark and leading separators are removed. Separators
    // further in stay, as the first row shows. "]C1" alone has nothing behind the mark and is kept
    // whole.
    QString text;
    // Order matters, since the lists are compared item by item. The whole text comes first,
    // without its separators, then the GTIN, then the GTIN with leading zeros dropped one at a
    // time down to 12 digits. 00012345678905 thus gives 0012345678905 and 012345678905, and stops
    // there although a zero still leads. A link without a GTIN offers its query codes and then its
    // last path segment, if that holds a digit.
    QStringList candidates;
    // Both stay nullopt when not found. Unreadable text after a complete GTIN, such as "XYZ", does
    // not cost the GTIN. In "10ABC17251231" the lot ends at "ABC" because the rest reads as 17 and
    // a date.
    std::optional<QString> gtin, lot;
    // Six digits, read as year, month and day. Day 00 means the last day of the month, so 250100
    // is 31 January 2025. A day past the month's end carries over: February 2025 has 28 days, so
    // 250231 is three days later, 3 March. Month 13 leaves the expiry unset but keeps the GTIN.
    std::optional<QDate> expiry;
    // True for web links even when no product data is found in them, as with the coffee menu link.
    bool fromUrl;
  } cases[] = {
      {"a GS1 scan with its identifier and a separator",
       "]C1010950600013435210ABC123" + kPayloadGs + "17250101",
       "010950600013435210ABC123" + kPayloadGs + "17250101",
       {"010950600013435210ABC12317250101", "09506000134352", "9506000134352"},
       "09506000134352", "ABC123", QDate(2025, 1, 1), false},
      {"the separator missing before the expiry is put back", "010950600013435210ABC17251231",
       "010950600013435210ABC17251231", {"010950600013435210ABC17251231", "09506000134352", "9506000134352"},
       "09506000134352", "ABC", QDate(2025, 12, 31), false},
      {"the printed form; day 00 is the month's last", "(01)09506000134352(17)250100(10)L1",
       "(01)09506000134352(17)250100(10)L1", {"(01)09506000134352(17)250100(10)L1", "09506000134352", "9506000134352"},
       "09506000134352", "L1", QDate(2025, 1, 31), false},
      {"31 February rolls on into March", "(01)09506000134352(17)250231", "(01)09506000134352(17)250231",
       {"(01)09506000134352(17)250231", "09506000134352", "9506000134352"}, "09506000134352", {}, QDate(2025, 3, 3),
       false},
      {"day 00 of a leap February", "(17)240200", "(17)240200", {"(17)240200"}, {}, {}, QDate(2024, 2, 29), false},
      {"month 13 is no date", "(01)09506000134352(17)251301", "(01)09506000134352(17)251301",
       {"(01)09506000134352(17)251301", "09506000134352", "9506000134352"}, "09506000134352", {}, {}, false},
      {"a bracketed identifier of a length no identifier has", "(0109)5", "(0109)5", {"(0109)5"}, {}, {}, {}, false},
      {"a GTIN with leading zeros gives its shorter forms", "]C10100012345678905", "0100012345678905",
       {"0100012345678905", "00012345678905", "0012345678905", "012345678905"}, "00012345678905", {}, {}, false},
      {"01 and a GTIN followed by what no identifier reads", "0109506000134352XYZ", "0109506000134352XYZ",
       {"0109506000134352XYZ", "09506000134352", "9506000134352"}, "09506000134352", {}, {}, false},
      {"an ordinary EAN-13", "6281234567892", "6281234567892", {"6281234567892"}, {}, {}, {}, false},
      {"a plain number that reads as one identifier is not GS1", "1012345678", "1012345678", {"1012345678"}, {}, {},
       {}, false},
      {"a lone GTIN without the scanner's mark is not GS1 either", "0109506000134352", "0109506000134352",
       {"0109506000134352"}, {}, {}, {}, false},
      {"three characters keep their prefix", "]C1", "]C1", {"]C1"}, {}, {}, {}, false},
      {"leading separators and spaces go", "  " + kPayloadGs + kPayloadGs + "ABC-1 ", "ABC-1", {"ABC-1"}, {}, {},
       {}, false},
      {"a GS1 web link", "https://id.example.com/01/09506000134352/10/ABC?17=250101",
       "https://id.example.com/01/09506000134352/10/ABC?17=250101",
       {"https://id.example.com/01/09506000134352/10/ABC?17=250101", "09506000134352", "9506000134352"},
       "09506000134352", "ABC", QDate(2025, 1, 1), true},
      {"a shop link: the query's codes, then the last segment", "https://shop.example.com/p/6281234567892?sku=A1",
       "https://shop.example.com/p/6281234567892?sku=A1",
       {"https://shop.example.com/p/6281234567892?sku=A1", "A1", "6281234567892"}, {}, {}, {}, true},
      {"a link's lot and expiry from the query, percent-decoded", "https://x.example/gtin/12345678?lot=B%201&exp=261200",
       "https://x.example/gtin/12345678?lot=B%201&exp=261200",
       {"https://x.example/gtin/12345678?lot=B%201&exp=261200", "12345678"}, "12345678", "B 1", QDate(2026, 12, 31),
       true},
      {"a last segment without a digit is no code", "https://shop.example.com/menu/coffee",
       "https://shop.example.com/menu/coffee", {"https://shop.example.com/menu/coffee"}, {}, {}, {}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const vel::ScanPayload p = vel::ScanPayload::parse(c.input);
    EXPECT_EQ(p.text, c.text);
    EXPECT_EQ(p.candidates, c.candidates);
    EXPECT_EQ(p.gtin, c.gtin);
    EXPECT_EQ(p.lot, c.lot);
    EXPECT_EQ(p.expiry, c.expiry);
    EXPECT_EQ(p.fromUrl, c.fromUrl);
  }
}

TEST(ScanPayloadTest, DisplayShortensPast28Characters)
{
  // 28 is the last length shown whole. At 29 the text is cut to its first 25 characters plus one
  // ellipsis, so the shortened form is 26 characters long.
  EXPECT_EQ(vel::ScanPayload::parse(QString(28, 'a')).display(), QString(28, 'a'));
  EXPECT_EQ(vel::ScanPayload::parse(QString(29, 'a')).display(), QString(25, 'a') + QChar(0x2026));
}

// Off means false, a numeric zero, or exactly the texts "0" and "false". Everything else leaves
// the flag on, including "no", "False", null and an array, so an odd value in the store's settings
// does not switch scanning off.
TEST(ScannerSettingsTest, AFlagIsOffOnlyWhenItSaysSoPlainly)
{
  const struct {
    PayloadJson value;
    bool on;
  } cases[] = {{false, false}, {0, false}, {0.0, false}, {"0", false}, {"false", false},
               {true, true},   {1, true},  {"no", true}, {"False", true}, {"", true},
               {nullptr, true}, {PayloadJson::array(), true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value.dump());
    // One value goes into three flags at once, which shows that the same rule reads the top-level
    // keys and the entries under symbologies. The beep key is left out on purpose of the next
    // check but one, where a missing key has to count as on.
    const auto s = vel::ScannerSettings::fromJson(
        {{"enabled", c.value}, {"auto_add_to_cart", c.value}, {"symbologies", {{"qr", c.value}}}});
    EXPECT_EQ(s.enabled, c.on);
    EXPECT_EQ(s.autoAddToCart, c.on);
    EXPECT_TRUE(s.beepOnScan) << "a missing key keeps the beep";
    EXPECT_EQ(s.allows("qr"), c.on);
  }
  // Settings that are not an object at all, such as null, an array or a text, give the defaults:
  // the three flags on and no code types listed.
  for (const PayloadJson& none : {PayloadJson(), PayloadJson::array(), PayloadJson("x")}) {
    const auto s = vel::ScannerSettings::fromJson(none);
    EXPECT_TRUE(s.enabled && s.autoAddToCart && s.beepOnScan && s.symbologies.isEmpty()) << none.dump();
  }
  // Symbologies must be an object of names and flags. Another shape is dropped and not read as a
  // list of permitted types.
  EXPECT_TRUE(vel::ScannerSettings::fromJson({{"symbologies", {"qr"}}}).symbologies.isEmpty());
  // A name no scan is classified as is kept.
  EXPECT_FALSE(vel::ScannerSettings::fromJson({{"symbologies", {{"itf14", false}}}}).allows("itf14"));
}

// A scanner mark decides before the digits do. After "]E0" only the length counts: 12 digits give
// upc_a, 13 give ean13, other lengths nothing. Without a mark the check digit must fit: for
// 036000291452 the first eleven digits weigh 3 and 1 in turn and sum to 58, so 2 completes the 60,
// and a final 3 is refused.
TEST(ScannerSettingsTest, ClassifyNamesTheCodeType)
{
  const struct {
    const char* text;
    std::optional<QString> type;
  } cases[] = {
      {"4006381333931", "ean13"},
      {" 4006381333931 ", "ean13"},
      {"4006381333932", {}},  // wrong check digit
      {"036000291452", "upc_a"},
      {"036000291453", {}},  // a UPC-A with a wrong last digit
      {"]E0036000291452", "upc_a"},
      {"]E04006381333932", "ean13"},  // the scanner said so; no check of its own
      {"]E012345", {}},
      {"]C1010950600013435210ABC", "code128"},
      {"]C1", "code128"},
      {"]Q3https://x", "qr"},
      {"]d2010950600013435210ABC", {}},
      {"HTTPS://x", "qr"},
      {"http://x.example/p/1", "qr"},
      {"ftp://x.example", {}},
      {"ABC-1", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(vel::ScannerSettings::classify(c.text), c.type) << c.text;
}

TEST(ScannerSettingsTest, OnlyATypeTheStoreTurnedOffIsBlocked)
{
  // Builds settings that hold nothing but a qr flag, so the outcome of the checks below depends on
  // that flag and on how the text is classified.
  const auto off = [](PayloadJson flag) { return vel::ScannerSettings::fromJson({{"symbologies", {{"qr", flag}}}}); };
  EXPECT_EQ(off(false).blockedSymbology("https://velmora.app/pr/1"), "qr");
  EXPECT_EQ(off("0").blockedSymbology("http://x"), "qr");
  // The link is still classified as qr, but "no" is not one of the values that turn a flag off, so
  // nothing is blocked.
  EXPECT_EQ(off("no").blockedSymbology("http://x"), std::nullopt);
  const auto all = vel::ScannerSettings::fromJson(
      {{"symbologies", {{"ean13", false}, {"upc_a", false}, {"code128", false}, {"qr", false}}}});
  // The result is the name of the blocked type, not just a yes or no.
  EXPECT_EQ(all.blockedSymbology("4006381333931"), "ean13");
  // An unclassified scan is never blocked.
  EXPECT_EQ(all.blockedSymbology("4006381333932"), std::nullopt);
  EXPECT_EQ(all.blockedSymbology("ABC-1"), std::nullopt);
}

}  // namespace
