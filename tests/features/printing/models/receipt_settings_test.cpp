// The receipt template: the reading rules on values of every kind, the
// footer, the document written back, and the getters the page uses.
#include "features/printing/models/receipt_settings.h"

#include <QtCore/QRandomGenerator>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace vel {

namespace {

using Json = nlohmann::ordered_json;

// Json::parse throws on malformed text, so this helper takes well-formed JSON only. Broken or
// blank documents go through ReceiptSettings::decode instead.
ReceiptSettings templateOf(const char* json) { return ReceiptSettings::fromJson(Json::parse(json)); }

TEST(ReceiptSettings, EmptyObjectAndUnreadableDocumentsGiveTheDefaults)
{
  const ReceiptSettings d;
  EXPECT_EQ(templateOf("{}"), d);
  // Three kinds of bad input share one result: nothing to parse, text that breaks off, and valid
  // JSON whose top level is no object (array, string, null). decode has to return plain defaults
  // for each, not throw and not fill in half a template.
  for (const char* text : {"", "   ", "[1, 2]", "{broken", "\"text\"", "null"})
    EXPECT_EQ(ReceiptSettings::decode(QString::fromUtf8(text)), d) << text;
  EXPECT_TRUE(d.showLogo && d.showCustomer && d.footer.thanksOn);
  EXPECT_EQ(d.footerNoteAr, "شكرا لزيارتكم");
  EXPECT_EQ(d.invoiceTitleEn, "Simplified Tax Invoice");
  EXPECT_EQ(d.qrMode, ReceiptQrMode::landing);
  EXPECT_FALSE(d.ownerQrMode);
  // The field is a std::optional<bool>, and EXPECT_FALSE asks whether it holds a value. An
  // optional holding false would count as true here and fail, so this checks "never chosen", not
  // "switched off".
  EXPECT_FALSE(d.autoPrintOnOrderCreate);
  EXPECT_TRUE(d.brandingPrinted);
  EXPECT_FALSE(d.footer.socialOn || d.footer.wifiOn || d.footer.promoOn || d.footer.policyOn);
}

TEST(ReceiptSettings, CountsAreParsedAndClamped)
{
  // Copies are held to 1..5 and the font scale to 85..130, with 1 and 100 as the values for
  // unreadable input. A numeric string must be whole: "3" gives 3 copies, while "3.5" falls back
  // to 1 and 100. A real number loses its fraction instead, so 2.9 gives 2 copies, and as a font
  // scale it is raised to 85. 1e300 has to end at the upper bounds although it does not fit an
  // int.
  const struct {
    const char* value;
    int copies;
    int fontPct;
  } cases[] = {
      {R"("3")", 3, 85},   {R"("3.5")", 1, 100}, {"9", 5, 85},      {"0", 1, 85},     {"2.9", 2, 85},
      {"200", 5, 130},     {"-4", 1, 85},        {"true", 1, 100},  {"null", 1, 100}, {"1e300", 5, 130},
      {R"("x")", 1, 100},  {"[]", 1, 100},       {"110", 5, 110},   {R"("120")", 5, 120},
  };
  for (const auto& c : cases) {
    // The value is pasted in as raw JSON, so its own quotes decide whether the reader meets a
    // string or a number. Both keys get the same value, which lets one row check two ranges.
    const std::string doc = std::string(R"({"copies": )") + c.value + R"(, "font_scale_pct": )" + c.value + "}";
    const ReceiptSettings s = ReceiptSettings::fromJson(Json::parse(doc));
    EXPECT_EQ(s.copies, c.copies) << c.value;
    EXPECT_EQ(s.fontScalePct, c.fontPct) << c.value;
  }
  // 200 is cut to 130 while reading, and the getter turns the percentage into the factor 1.3.
  EXPECT_DOUBLE_EQ(templateOf(R"({"font_scale_pct": 200})").fontScale(), 1.3);
  EXPECT_DOUBLE_EQ(templateOf("{}").fontScale(), 1.0);
}

TEST(ReceiptSettings, FlagsOfEveryKind)
{
  // A string or number always decides a top-level flag: "true" and "1" are on, "false" and "yes"
  // are off, and a number is on unless it is zero, as 0.5 shows. Null, arrays and objects decide
  // nothing, so show_logo stays true, invert_colors stays false and the optional flag stays unset.
  const struct {
    const char* value;
    bool showLogo;                  // flag(true)
    bool invert;                    // flag(false)
    std::optional<bool> autoPrint;  // optional flag
    bool branding;                  // only the boolean false turns it off
  } cases[] = {
      {"true", true, true, true, true},
      {"false", false, false, false, false},
      {R"("false")", false, false, false, true},
      {R"("yes")", false, false, false, true},
      {R"("true")", true, true, true, true},
      {R"("1")", true, true, true, true},
      {"0", false, false, false, true},
      {"0.5", true, true, true, true},
      {"null", true, false, std::nullopt, true},
      {"[]", true, false, std::nullopt, true},
      {"{}", true, false, std::nullopt, true},
  };
  for (const auto& c : cases) {
    const std::string v = c.value;
    // One value goes to four keys with four reading rules, so a rule wrongly shared between them
    // shows up in the row where their columns differ.
    const ReceiptSettings s = ReceiptSettings::fromJson(Json::parse(
        R"({"show_logo": )" + v + R"(, "invert_colors": )" + v + R"(, "auto_print_on_order_create": )" + v +
        R"(, "branding_printed": )" + v + "}"));
    EXPECT_EQ(s.showLogo, c.showLogo) << v;
    EXPECT_EQ(s.invertColors, c.invert) << v;
    // Compares two optionals, so a row expecting std::nullopt fails if the reader stores false.
    EXPECT_EQ(s.autoPrintOnOrderCreate, c.autoPrint) << v;
    EXPECT_EQ(s.brandingPrinted, c.branding) << v;
  }
  EXPECT_FALSE(templateOf("{}").autoPrintOnOrderCreate);
}

TEST(ReceiptSettings, TextsChoicesAndQrModes)
{
  // A number given for a text is kept as its digits, and an empty title stays empty instead of
  // returning to the default. Choices match by exact spelling: "ZATCA" and "Simple" are not
  // "zatca" and "simple", so they fall back to landing and classic, as the unknown logo size falls
  // back to "m".
  const ReceiptSettings s = templateOf(R"({"header_note_ar": 12.5, "invoice_title_ar": "", "invoice_title_en": " Bill ",
      "qr_mode": "ZATCA", "owner_qr_mode": "  ", "preset": "Simple", "language": "both", "logo_size": "l",
      "paper_size": "mm58", "updated_at": "2026-03-01T10:00:00Z"})");
  EXPECT_EQ(s.headerNoteAr, "12.5");
  EXPECT_EQ(s.invoiceTitleAr, "");
  // The argument true asks for Arabic. That title is empty, so the English one answers, without
  // its outer spaces.
  EXPECT_EQ(s.invoiceTitle(true), "Bill");
  EXPECT_EQ(s.qrMode, ReceiptQrMode::landing);
  // A blank owner mode means no owner mode at all, whereas an unknown qr_mode becomes landing.
  EXPECT_FALSE(s.ownerQrMode);
  EXPECT_EQ(s.preset, "classic");
  EXPECT_EQ(s.language, "both");
  EXPECT_EQ(s.logoSize, "m");
  EXPECT_EQ(s.paperSize, PrinterPaperSize::mm58);
  EXPECT_EQ(s.updatedAt, QDateTime(QDate(2026, 3, 1), QTime(10, 0), Qt::UTC));

  // The counterpart of the document above: modes spelled exactly are taken, a date that cannot be
  // read leaves updatedAt unset, and "MM58" in capitals gives the 80 mm paper.
  const ReceiptSettings z = templateOf(R"({"qr_mode": "zatca", "owner_qr_mode": "review", "updated_at": "soon",
                                          "paper_size": "MM58"})");
  EXPECT_EQ(z.qrMode, ReceiptQrMode::zatca);
  EXPECT_EQ(z.ownerQrMode, ReceiptQrMode::review);
  EXPECT_FALSE(z.updatedAt);
  EXPECT_EQ(z.paperSize, PrinterPaperSize::mm80);
  EXPECT_EQ(ReceiptQrModeX::fromWire(Json()), ReceiptQrMode::landing);
  EXPECT_EQ(ReceiptQrModeX::fromWire("custom"), ReceiptQrMode::custom);
  EXPECT_TRUE(ReceiptSettings::isLinkMode(ReceiptQrMode::review));
  EXPECT_FALSE(ReceiptSettings::isLinkMode(ReceiptQrMode::order));
}

TEST(ReceiptSettings, FooterBlocks)
{
  // The social items run through every reason to drop one: a type in the wrong case, an entry that
  // is no object, and a handle that is blank once trimmed. Instagram and whatsapp remain, and the
  // valid tiktok entry after them is left out because the list ends at two.
  const ReceiptSettings s = templateOf(R"({"footer_note_ar": "top ar", "footer_note_en": "top en",
      "footer": {"thanks": {"on": "no", "ar": null},
                 "social": {"on": true, "items": [{"type": "Instagram", "handle": "a"}, 7,
                     {"type": "instagram", "handle": "  shop "}, {"type": "x", "handle": " "},
                     {"type": "whatsapp", "handle": "+966500"}, {"type": "tiktok", "handle": "t"}]},
                 "wifi": {"on": 1, "ssid": "Cafe", "password": 1234},
                 "promo": "on",
                 "policy": {"on": "true", "ar": "سياسة"}}})");
  EXPECT_TRUE(s.footer.thanksOn);  // only booleans and numbers turn it off
  // The thanks block has an "ar" key, so even its null wins over "top ar". It has no "en" key, so
  // "top en" is used below.
  EXPECT_EQ(s.footerNoteAr, "");   // the block's null
  EXPECT_EQ(s.footerNoteEn, "top en");
  // ASSERT, because the next two lines index the vector.
  ASSERT_EQ(s.footer.social.size(), 2u);
  EXPECT_EQ(s.footer.social[0], (ReceiptSocialHandle{"instagram", "shop"}));
  EXPECT_EQ(s.footer.social[1], (ReceiptSocialHandle{"whatsapp", "+966500"}));
  EXPECT_TRUE(s.footer.socialOn);
  EXPECT_TRUE(s.footer.wifiOn);
  EXPECT_EQ(s.footer.wifiPassword, "1234");
  // A block that is not an object leaves its part of the footer off, even when it is the word
  // "on".
  EXPECT_FALSE(s.footer.promoOn);
  // Footer switches are stricter than top-level flags: the string "true" does not turn a block on,
  // though the number 1 does for wifi. The block's text is read all the same.
  EXPECT_FALSE(s.footer.policyOn);
  EXPECT_EQ(s.footer.policyAr, "سياسة");

  // Being switched on is not enough: with no usable handle left, the social block reads as off.
  EXPECT_FALSE(templateOf(R"({"footer": {"social": {"on": true, "items": []}}})").footer.socialOn);
  EXPECT_FALSE(templateOf(R"({"footer": {"social": {"on": "true", "items": [{"type": "x", "handle": "h"}]}}})")
                   .footer.socialOn);
  // With a footer that is no object, the top-level notes count, and a note missing there too keeps
  // its default.
  const ReceiptSettings noFooter = templateOf(R"({"footer": [1], "footer_note_ar": "أهلا"})");
  EXPECT_EQ(noFooter.footerNoteAr, "أهلا");
  EXPECT_EQ(noFooter.footerNoteEn, "Thank you for your visit");

  // The @ is added for instagram, not doubled where the handle already has one, and not put before
  // a whatsapp number. A type without a known name is its own label.
  EXPECT_EQ((ReceiptSocialHandle{"instagram", "shop"}).display(), "@shop");
  EXPECT_EQ((ReceiptSocialHandle{"x", "@me"}).display(), "@me");
  EXPECT_EQ((ReceiptSocialHandle{"whatsapp", "+966500"}).display(), "+966500");
  EXPECT_EQ((ReceiptSocialHandle{"tiktok", "t"}).label(), "TikTok");
  EXPECT_EQ((ReceiptSocialHandle{"myspace", "t"}).label(), "myspace");
}

TEST(ReceiptSettings, StoreQrUrl)
{
  const QString longHttps = "https://shop.example/" + QString(200 - 21, u'a');
  const struct {
    QString url;
    std::optional<QString> want;
  } cases[] = {
      {" https://shop.example/menu ", QString("https://shop.example/menu")},
      {"http://shop.example/menu", std::nullopt},
      {longHttps, longHttps},
      {longHttps + "b", std::nullopt},
      {"https:///path-only", std::nullopt},
      {"https://", std::nullopt},
      {"not a url", std::nullopt},
      {"", std::nullopt},
  };
  // If the host above is edited without its 21, the boundary rows would no longer sit at the
  // limit. This stops the test before they mislead.
  ASSERT_EQ(longHttps.size(), 200);
  for (const auto& c : cases) {
    ReceiptSettings s;
    // Set directly, not read from JSON, so the trimming and every refusal seen here are the work
    // of storeQrUrl itself.
    s.qrUrl = c.url;
    EXPECT_EQ(s.storeQrUrl(), c.want) << c.url.toStdString();
  }
}

TEST(ReceiptSettings, LanguageGettersAndSlotLines)
{
  ReceiptSettings s;
  s.qrCaptionAr = "  ";
  s.qrCaptionEn = " Scan ";
  // Arabic is asked for, but its caption holds only spaces, so the trimmed English one is given.
  EXPECT_EQ(s.qrCaption(true), "Scan");
  EXPECT_EQ(s.footerNote(false), "Thank you for your visit");
  EXPECT_EQ(s.footerNote(true), "شكرا لزيارتكم");

  // When both is set, arabic only decides which language comes first; otherwise it picks the
  // single line. Texts are trimmed before they are compared, so "S" and " S " print once, and
  // blank ones leave no empty line behind.
  const struct {
    const char* ar;
    const char* en;
    bool both;
    bool arabic;
    QStringList want;
  } cases[] = {
      {"A", "E", true, true, {"A", "E"}},  {"A", "E", false, true, {"A"}}, {"", "E", true, true, {"E"}},
      {"S", " S ", true, true, {"S"}},     {"A", "E", true, false, {"E", "A"}}, {"A", " ", true, false, {"A"}},
      {" ", "", true, true, {}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReceiptSettings::slotLines(c.ar, c.en, c.both, c.arabic), c.want) << c.ar << "|" << c.en;
}

TEST(ReceiptSettings, WritesTheDocumentInItsOrder)
{
  ReceiptSettings s;
  // Set so that its key appears in the list below: owner_qr_mode is left out when unset, while
  // auto_print_on_order_create and updated_at are written as null.
  s.ownerQrMode = ReceiptQrMode::review;
  const Json j = s.toJson();
  std::vector<std::string> keys;
  // Json is the ordered kind, which keeps the order of insertion. The default nlohmann type sorts
  // its keys and would hide a change of order.
  for (const auto& [k, v] : j.items()) keys.push_back(k);
  const std::vector<std::string> want = {
      "show_logo", "show_store_name", "show_branch_name", "show_address", "show_phone", "show_tax_number",
      "show_cashier_name", "show_customer", "show_order_type", "show_item_unit_price", "show_tax_breakdown",
      "show_payment_block", "show_item_notes", "show_item_options", "header_note_ar", "header_note_en",
      "footer_note_ar", "footer_note_en", "invoice_title_ar", "invoice_title_en", "qr_mode", "owner_qr_mode",
      "qr_url", "qr_caption_ar", "qr_caption_en", "schema", "preset", "language", "logo_size", "show_cr_number",
      "show_table", "footer", "copies", "font_scale_pct", "paper_size", "auto_print_on_order_create",
      "auto_print_incoming_orders", "invert_colors", "updated_at", "branding_printed"};
  EXPECT_EQ(keys, want);
  EXPECT_EQ(j["schema"], 2);
  EXPECT_TRUE(j["auto_print_on_order_create"].is_null());
  EXPECT_TRUE(j["updated_at"].is_null());
  // The thanks block repeats the two footer notes that also stand at the top level. dump()
  // compares the order of the nested keys as well.
  EXPECT_EQ(j["footer"].dump(),
            R"({"thanks":{"on":true,"ar":"شكرا لزيارتكم","en":"Thank you for your visit"},)"
            R"("social":{"on":false,"items":[]},"wifi":{"on":false,"ssid":"","password":""},)"
            R"("promo":{"on":false,"ar":"","en":""},"policy":{"on":false,"ar":"","en":""}})");
  EXPECT_FALSE(ReceiptSettings().toJson().contains("owner_qr_mode"));
}

TEST(ReceiptSettings, CopyWithKeepsWhatIsNotGiven)
{
  ReceiptSettings s;
  s.autoPrintOnOrderCreate = true;
  s.ownerQrMode = ReceiptQrMode::custom;
  // Both optionals were set beforehand, so an empty change that reset them would be noticed.
  EXPECT_EQ(s.copyWith({}), s);
  ReceiptSettings::Changes c;
  c.copies = 3;
  c.qrMode = ReceiptQrMode::zatca;
  const ReceiptSettings t = s.copyWith(c);
  EXPECT_EQ(t.copies, 3);
  EXPECT_EQ(t.qrMode, ReceiptQrMode::zatca);
  EXPECT_EQ(t.autoPrintOnOrderCreate, true);
  EXPECT_EQ(t.ownerQrMode, ReceiptQrMode::custom);
}

// Random documents with values of every kind: whatever a document reads as,
// writing and reading it again gives the same value (the lock excepted).
Json randomTemplateValue(QRandomGenerator& rng)
{
  static const Json pool[] = {true, false, 0, 1, 2, 7, 2.5, -1, "true", "1", "0", "yes", "", " x ", "landing", "zatca",
                              "review", "custom", "none", "order", "mm58", "mm80", "simple", "detailed", "both", "ar",
                              "s", "3", "120", "2026-03-01T10:00:00Z", "2026-02-28T23:59:59.250+03:00", "نص",
                              nullptr, Json::array(), Json::object()};
  // bounded excludes its upper limit, so the index stays inside the pool. The cast selects the int
  // overload.
  return pool[rng.bounded(int(std::size(pool)))];
}

Json randomFooter(QRandomGenerator& rng)
{
  Json footer = Json::object();
  const char* blocks[] = {"thanks", "social", "wifi", "promo", "policy"};
  for (const char* b : blocks) {
    if (rng.bounded(4) == 0) continue;
    Json block = Json::object();
    // Each block draws from the same keys, so a block also meets keys that belong to another one.
    for (const char* k : {"on", "ar", "en", "ssid", "password"})
      if (rng.bounded(2)) block[k] = randomTemplateValue(rng);
    if (std::string(b) == "social") {
      Json items = Json::array();
      const char* types[] = {"instagram", "tiktok", "facebook", "whatsapp", "x", "Instagram", "web"};
      // Draws 0 to 4 items once, then counts down. More than two can be valid, which exercises the
      // limit on handles.
      for (int i = rng.bounded(5); i > 0; --i)
        items.push_back({{"type", types[rng.bounded(int(std::size(types)))]}, {"handle", randomTemplateValue(rng)}});
      block["items"] = items;
    }
    footer[b] = block;
  }
  return footer;
}

TEST(ReceiptSettings, DecodeOfEncodeGivesTheValueBack)
{
  const char* keys[] = {"show_logo", "show_store_name", "show_tax_number", "show_tax_breakdown", "header_note_ar",
                        "header_note_en", "footer_note_ar", "footer_note_en", "invoice_title_ar", "invoice_title_en",
                        "qr_mode", "owner_qr_mode", "qr_url", "qr_caption_ar", "qr_caption_en", "preset", "language",
                        "logo_size", "show_cr_number", "show_table", "copies", "font_scale_pct", "paper_size",
                        "auto_print_on_order_create", "auto_print_incoming_orders", "invert_colors", "updated_at",
                        "branding_printed"};
  // A fixed seed repeats the same 300 documents on each run, so a failure can be reproduced.
  QRandomGenerator rng(20260301);
  for (int round = 0; round < 300; ++round) {
    Json doc = Json::object();
    for (const char* k : keys)
      if (rng.bounded(3)) doc[k] = randomTemplateValue(rng);
    if (rng.bounded(3)) doc["footer"] = randomFooter(rng);
    ReceiptSettings x = ReceiptSettings::fromJson(doc);
    // The lock has no key in the written document, so it reads back as false whatever it was. It
    // is checked first and then copied over, since the comparison of whole values would otherwise
    // fail on it alone.
    x.legalLocked = rng.bounded(2) == 1;
    ReceiptSettings back = ReceiptSettings::decode(x.encode());
    EXPECT_FALSE(back.legalLocked);
    back.legalLocked = x.legalLocked;
    ASSERT_EQ(back, x) << doc.dump();
    // Equal values must also give equal text, so saving a template again without changes leaves
    // the document as it was.
    EXPECT_EQ(back.encode(), x.encode());
  }
}

}  // namespace

}  // namespace vel
