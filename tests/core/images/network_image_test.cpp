// Bounded decoding, the product placeholder's choices and the avatar rules.
#include <QtCore/QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "core/images/product_image_fallback.h"
#include "core/images/vel_avatar.h"
#include "core/images/vel_network_image.h"
#include "image_test_support.h"

namespace vel {

namespace {

// Bitwise CRC-32 in the form PNG chunks carry: the register starts at all ones and the result is
// its complement, so empty input gives 0.
quint32 crc32(const QByteArray& data) {
  quint32 crc = 0xFFFFFFFFu;
  for (unsigned char b : data) {
    crc ^= b;
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in only for a set bit, without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

TEST(VelNetworkImage, DecodeBoxClampsAndDoublesForCover) {
  // -1 stands for an unbounded side: absent, zero and negative sizes all become it. Cover doubles
  // only when both sides are given, and the 2048 limit applies after doubling: 1500 x 1200 becomes
  // 3000 x 2400, then 2048 x 2048, while a lone 300 stays 300.
  struct Case {
    std::optional<int> w, h;
    bool cover;
    QSize box;
  } cases[] = {
      {0, -5, false, {-1, -1}},     {5000, std::nullopt, false, {2048, -1}}, {300, 200, true, {600, 400}},
      {1500, 1200, true, {2048, 2048}}, {300, std::nullopt, true, {300, -1}},  {std::nullopt, std::nullopt, true, {-1, -1}},
  };
  for (const auto& c : cases) EXPECT_EQ(VelNetworkImage::decodeBox(c.w, c.h, c.cover), c.box);

  const double inf = std::numeric_limits<double>::infinity();
  auto s = VelNetworkImage::sized(QString("https://x/y.png"), 2.0, inf);
  ASSERT_TRUE(s);
  // An infinite length leaves the box unbounded instead of being converted to an int.
  EXPECT_EQ(s->box, QSize(-1, -1));
  EXPECT_FALSE(VelNetworkImage::sized(QString(" null "), 2.0, 10));
  EXPECT_FALSE(VelNetworkImage::sized(std::nullopt, 2.0, 10));
  // Both lengths scale by the ratio 1.5: 30 gives the width 45 and 20 the height 30.
  EXPECT_EQ(VelNetworkImage::sized(QString("https://x/y.png"), 1.5, 20, 30.0)->box, QSize(45, 30));
}

TEST(VelNetworkImage, DecodesInsideTheBoxAndNeverEnlarges) {
  const QByteArray png = itest::pngBytes(1000, 500);
  // The 2:1 shape is kept, so the width reaches 100 first and the height follows at 50.
  EXPECT_EQ(VelNetworkImage::decodeBounded(png, {100, 100}).size(), QSize(100, 50));
  EXPECT_EQ(VelNetworkImage::decodeBounded(png, {4000, -1}).size(), QSize(1000, 500));
  EXPECT_TRUE(VelNetworkImage::decodeBounded("not an image at all", {10, 10}).isNull());
}

TEST(VelNetworkImage, RefusesAPictureThatClaimsTooManyPixels) {
  // A PNG head whose IHDR claims 50,000 x 50,000, padded towards the 8 MiB
  // cap: refused from its header, no pixel decoded.
  QByteArray png("\x89PNG\r\n\x1a\n", 8);
  // A PNG chunk is a length, a type, the data and a CRC; an IHDR has 13 data bytes, 29 in all.
  // Bytes not set below stay zero.
  QByteArray ihdr(4 + 4 + 13 + 4, '\0');
  qToBigEndian<quint32>(13, ihdr.data());
  memcpy(ihdr.data() + 4, "IHDR", 4);
  // Width sits at offset 8 and height at 12. Their product, 2,500,000,000, is beyond a signed
  // 32-bit int.
  qToBigEndian<quint32>(50000, ihdr.data() + 8);
  qToBigEndian<quint32>(50000, ihdr.data() + 12);
  ihdr[16] = 8;  // bit depth
  ihdr[17] = 6;  // RGBA
  // The CRC covers the type and the data but not the length: 17 bytes from offset 4, stored right
  // after them at 21.
  qToBigEndian<quint32>(crc32(ihdr.mid(4, 17)), ihdr.data() + 21);
  png += ihdr;
  // The 12 bytes taken off are the IDAT chunk's own length, type and CRC, so the whole comes to
  // exactly 8 MiB and one more byte crosses the cap.
  const int dataLength = 8 * 1024 * 1024 - png.size() - 12;
  QByteArray idat(8, '\0');
  qToBigEndian<quint32>(quint32(dataLength), idat.data());
  memcpy(idat.data() + 4, "IDAT", 4);
  png += idat + QByteArray(dataLength + 4, '\0');
  QString why;
  EXPECT_TRUE(VelNetworkImage::decodeBounded(png, {200, 200}, &why).isNull());
  EXPECT_EQ(why, "too many pixels");
  // One byte over the cap is refused before reading anything.
  EXPECT_TRUE(VelNetworkImage::decodeBounded(png + "x", {200, 200}, &why).isNull());
  EXPECT_EQ(why, "too many bytes");
}

TEST(ProductImageFallback, MissingPhotosAndGuessedCategories) {
  // The match is on the whole file name, ignoring case, folder and query, which is why
  // placeholder.png.webp counts as a real photo.
  struct Missing {
    std::optional<QString> url;
    bool missing;
  } missing[] = {
      {std::nullopt, true},
      {"   ", true},
      {"null", true},
      {"https://cdn.x/img/DEFAULT-PRODUCT.PNG", true},
      {"default-product.png", true},
      {"https://cdn.x/a/placeholder.png?v=2", true},
      {"https://cdn.x/a/placeholder.png.webp", false},
      {"https://cdn.x/a/burger.png", false},
  };
  for (const auto& m : missing) EXPECT_EQ(isMissingProductPhoto(m.url), m.missing) << m.url.value_or("<none>").toStdString();

  // A known key, once trimmed, wins over the name; an absent, generic or unknown key leaves the
  // choice to the name, and a name that matches nothing gives generic.
  struct Guess {
    std::optional<QString> key;
    QString name;
    QString expected;
  } guesses[] = {
      {std::nullopt, "Chicken Shawarma", "sandwiches"},
      {std::nullopt, "Steak", "drinks"},  // "steak" contains "tea"
      {"pizza", "Chicken Shawarma", "pizza"},
      {"generic", "Latte", "coffee"},
      {"unknown-key", "كنافة بالقشطة", "sweets"},
      {std::nullopt, "Paracetamol 500 mg", "medicine"},
      {std::nullopt, "Screwdriver", "generic"},
      {" mains ", "", "mains"},
  };
  for (const auto& g : guesses) EXPECT_EQ(guessProductFallback(g.key, g.name), g.expected) << g.name.toStdString();
  EXPECT_EQ(productFallbackIcon("pizza"), "local_fire_department");
  EXPECT_EQ(productFallbackIcon("generic"), "inventory_2");
  // The icon is 0.42 of the shorter side, 48 x 0.42 = 20.16, held between 14 and 28: a side of 20
  // would give 8.4 and one of 400 would give 168.
  EXPECT_DOUBLE_EQ(ProductImageFallback::iconSizeFor(QRectF(0, 0, 100, 48)), 20.16);
  EXPECT_DOUBLE_EQ(ProductImageFallback::iconSizeFor(QRectF(0, 0, 20, 20)), 14);
  EXPECT_DOUBLE_EQ(ProductImageFallback::iconSizeFor(QRectF(0, 0, 400, 400)), 28);
}

TEST(VelAvatar, InitialsColoursAndHexRules) {
  // Runs of spaces count as one break. Two Latin words give two capitals, an Arabic word in either
  // place leaves one letter, and a leading digit gives none.
  struct Case {
    std::optional<QString> name;
    std::optional<QString> initials;
  } cases[] = {
      {"  mona   adel  ", "MA"},
      {"Sara", "S"},
      {"أحمد علي", "أ"},
      {"Ahmed علي", "A"},
      {"7eleven store", std::nullopt},
      {"", std::nullopt},
      {std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(VelAvatar::initialsFor(c.name), c.initials) << c.name.value_or("<none>").toStdString();

  EXPECT_EQ(VelAvatar::colorIndexFor(QString("AB")), 5);
  EXPECT_EQ(VelAvatar::colorIndexFor(QString("")), 0);
  EXPECT_EQ(VelAvatar::colorIndexFor(std::nullopt), 0);

  // Six digits get a full alpha; eight carry their alpha first. The # is optional and outer spaces
  // are dropped.
  EXPECT_EQ(VelAvatar::parseHexColor(QString("#1B3480")), QRgb(0xFF1B3480));
  EXPECT_EQ(VelAvatar::parseHexColor(QString(" 801B3480 ")), QRgb(0x801B3480));
  EXPECT_FALSE(VelAvatar::parseHexColor(QString("#12345")));
  EXPECT_FALSE(VelAvatar::parseHexColor(QString("#GGGGGG")));

  // Three letters take 0.36 of the size where one takes 0.42.
  EXPECT_DOUBLE_EQ(VelAvatar::initialsFontSize("ABC", 100), 36);
  EXPECT_DOUBLE_EQ(VelAvatar::initialsFontSize("A", 100), 42);
}

TEST(VelAvatar, ContentChoice) {
  using C = VelAvatar::Content;
  const QString def = "https://cdn.x/brand/avatar/vel-default-avatar.png";
  const QString photo = "https://cdn.x/u/1.jpg";
  // An explicit isDefault overrides what the address suggests, in both directions. A default photo
  // gives way only when the name yields initials, and a bare file name is not loaded as a photo.
  struct Case {
    std::optional<QString> url;
    std::optional<bool> isDefault;
    std::optional<QString> name;
    C content;
  } cases[] = {
      {def, std::nullopt, std::nullopt, C::photo},     // default photo, nothing else to show
      {def, std::nullopt, QString("Sara"), C::initials},
      {def, false, QString("Sara"), C::photo},          // the back end says it is a real photo
      {photo, std::nullopt, QString("Sara"), C::photo},
      {photo, true, QString("Sara"), C::initials},
      {QString("1.jpg"), std::nullopt, std::nullopt, C::personIcon},
      {std::nullopt, std::nullopt, QString("123"), C::personIcon},
      {VelAvatar::placeholderAvatarUrl, std::nullopt, QString("Sara"), C::initials},
  };
  for (const auto& c : cases) {
    auto r = VelAvatar::resolve(c.url, c.isDefault, std::nullopt, std::nullopt, std::nullopt, c.name);
    EXPECT_EQ(r.content, c.content) << c.url.value_or("<none>").toStdString();
  }
  // Given initials are trimmed but keep their case and win over the name. The unreadable
  // foreground falls back to the palette entry for "AB", index 5 as checked above, while the valid
  // background is kept.
  auto r = VelAvatar::resolve(std::nullopt, std::nullopt, QString(" zz "), QString("#000000"), QString("bad"), QString("AB"));
  EXPECT_EQ(r.initials, "zz");
  EXPECT_EQ(r.colors.background, QRgb(0xFF000000));
  EXPECT_EQ(r.colors.foreground, VelAvatar::palette(5).foreground);
}

}  // namespace

}  // namespace vel
