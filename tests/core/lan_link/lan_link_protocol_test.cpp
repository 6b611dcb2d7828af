// The LAN link's wire rules against vectors made with Python's hmac
// module, so that a kitchen screen built elsewhere signs as the till checks.
#include <gtest/gtest.h>

#include "core/lan_link/lan_link_protocol.h"

namespace {

using vel::LanProtocol;
using vel::LanReplayCache;

// The id goes into the key and the beacon as this text; its hex digits are not decoded to bytes.
const QString kPos = QStringLiteral("0123456789abcdef0123456789abcdef");

TEST(LanLinkProtocol, KeysAndSignaturesMatchPythonHmac)
{
  // hmac.new(b"123456", b"s1|b1|<pos>", sha256)
  const QByteArray key = LanProtocol::deriveKey(QStringLiteral("123456"), QStringLiteral("s1"), QStringLiteral("b1"), kPos);
  EXPECT_EQ(key.toHex(), "2947aeeb554d3fc331a4689224fbdd461e3b16cee7645a117f002f0191e7d05b");
  // The key is the raw digest of 32 bytes, not its 64 hex digits. Signing with the hex text would
  // give other signatures.
  EXPECT_EQ(key.size(), 32);
  // No branch: nothing between the two bars.
  EXPECT_EQ(LanProtocol::deriveKey(QStringLiteral("123456"), QStringLiteral("s1"), std::nullopt, kPos).toHex(),
            "15b0e6b87c2cac664e263a3cfba3c216497fb3ed3e2b5b0cb788934a99dc0ee8");
  // The message is UTF-8.
  EXPECT_EQ(LanProtocol::deriveKey(QStringLiteral("000042"), QStringLiteral("متجر"), QStringLiteral("فرع"),
                                   QStringLiteral("pos"))
                .toHex(),
            "59fa341796212606933bce0903f0807ff2a0835a8d4d38d3a1cd244b00bf0713");

  // The timestamp is signed as text, so both sides must use the very digits that were sent.
  const QString ts = QStringLiteral("1767258000000");
  // A fetch signs the empty body: its text ends with a bar. The method is
  // upper-cased first.
  EXPECT_EQ(LanProtocol::sign(key, QStringLiteral("get"), QStringLiteral("/lan/v1/tickets"), ts, QString()),
            "52f68a8da8dfc5af424f240ce2683e7a938c196ee523804556e11ad0c5cdaeda");
  // The query belongs to the signed path: another value of since needs another signature.
  EXPECT_EQ(LanProtocol::sign(key, QStringLiteral("GET"), QStringLiteral("/lan/v1/tickets?since=5"), ts, QString()),
            "208d4a5fe650b2d668108cdaa6767ad8e88a880e6c38018bbff401c3e5c1af1d");
  // The body is signed as the text stands. The same JSON with a space added or its members in
  // another order would not match.
  EXPECT_EQ(LanProtocol::sign(key, QStringLiteral("POST"), QStringLiteral("/lan/v1/status"), ts,
                              QString::fromLatin1(R"j({"client_order_id":"c1","status":"ready"})j")),
            "45928fa0f264fd4b9f5159a7c7ccf20a9b7bdaa7799e0ddbcd63f906d3c7984a");
}

TEST(LanLinkProtocol, SameHexIgnoresCaseOnly)
{
  const QString sig = QStringLiteral("52f68a8da8dfc5af424f240ce2683e7a938c196ee523804556e11ad0c5cdaeda");
  struct Case {
    QString other;
    bool same;
  };
  // The signature has 64 digits and ends in "a". The rows are one digit short, one too long, wrong
  // in the last digit only, and wrong in the first.
  const Case cases[] = {
      {sig, true},
      {sig.toUpper(), true},
      {sig.left(63), false},
      {sig + u'a', false},
      {sig.left(63) + u'b', false},
      {QStringLiteral("x") + sig.mid(1), false},
      {QString(), false},
  };
  for (const Case& c : cases) EXPECT_EQ(LanProtocol::sameHex(sig, c.other), c.same) << c.other.toStdString();
  // Two empty texts are equal: the function compares its arguments and asks for no length.
  EXPECT_TRUE(LanProtocol::sameHex(QString(), QString()));
}

TEST(LanLinkProtocol, PairingCodesAreSixPlainDigits)
{
  // A code is text, not a number, so leading zeros count as digits.
  for (const char* good : {"123456", "000000", "098765"}) EXPECT_TRUE(LanProtocol::isPairingCode(QString::fromLatin1(good))) << good;
  // Nothing is trimmed: "12345 " has six characters and still fails. The Arabic-Indic digits fail
  // too, although Unicode classes them as digits, so the check has to be for 0 to 9.
  for (const QString& bad : {QStringLiteral("12345"), QStringLiteral("abcdef"), QStringLiteral(" 123456"),
                             QStringLiteral("1234567"), QStringLiteral("12345 "), QStringLiteral("١٢٣٤٥٦"), QString()})
    EXPECT_FALSE(LanProtocol::isPairingCode(bad)) << bad.toStdString();
}

TEST(LanLinkProtocol, TheBeaconCarriesTheScopeInItsFixedOrder)
{
  // Without a port argument the beacon names 47800. The whole text is compared, so the order of
  // the members is fixed as well.
  EXPECT_EQ(LanProtocol::beacon(QStringLiteral("s1"), QStringLiteral("b1"), kPos),
            QString::fromLatin1(R"j({"t":"vlm-pos","v":1,"store":"s1","branch":"b1","port":47800,"pos":"%1"})j").arg(kPos));
  // An absent branch is written as null here, whereas the key derivation puts nothing between its
  // bars.
  EXPECT_EQ(LanProtocol::beacon(QStringLiteral("s1"), std::nullopt, QStringLiteral("pos"), 51000),
            QString::fromLatin1(R"j({"t":"vlm-pos","v":1,"store":"s1","branch":null,"port":51000,"pos":"pos"})j"));
}

TEST(LanReplayMemory, APairIsTakenOnceWithinTenMinutes)
{
  LanReplayCache cache;
  const qint64 t0 = 1'767'258'000'000;
  // claim answers true when the pair was not held and then keeps it. The time is an argument, so
  // the test needs no clock.
  EXPECT_TRUE(cache.claim(QStringLiteral("5"), QStringLiteral("abcd"), t0));
  // The signature's case makes no new pair.
  EXPECT_FALSE(cache.claim(QStringLiteral("5"), QStringLiteral("ABCD"), t0 + 1));
  EXPECT_TRUE(cache.claim(QStringLiteral("6"), QStringLiteral("abcd"), t0 + 1));
  // One millisecond before expiry the pair is still refused. The refused claims do not extend its
  // life, or the claim at exactly kKeepMs below would fail too.
  EXPECT_FALSE(cache.claim(QStringLiteral("5"), QStringLiteral("abcd"), t0 + LanReplayCache::kKeepMs - 1));
  // At its expiry the pair is forgotten.
  EXPECT_TRUE(cache.claim(QStringLiteral("5"), QStringLiteral("abcd"), t0 + LanReplayCache::kKeepMs));
  // The renewed "5", and "6", which was claimed a millisecond after t0 and so has a millisecond
  // left.
  EXPECT_EQ(cache.size(), 2);
  cache.clear();
  EXPECT_EQ(cache.size(), 0);
  EXPECT_TRUE(cache.claim(QStringLiteral("6"), QStringLiteral("abcd"), t0 + 2));
}

TEST(LanReplayMemory, AClockGoneBackStillExpiresEveryPairDue)
{
  LanReplayCache cache;
  const qint64 t0 = 1'767'258'000'000;
  EXPECT_TRUE(cache.claim(QStringLiteral("a"), QStringLiteral("1"), t0));
  // The clock went back an hour: this pair expires before the first.
  EXPECT_TRUE(cache.claim(QStringLiteral("b"), QStringLiteral("1"), t0 - 3'600'000));
  // The expiry counts from the time given with the claim, here an hour before t0, and not from the
  // latest time seen.
  EXPECT_FALSE(cache.claim(QStringLiteral("b"), QStringLiteral("1"), t0 - 3'600'000 + LanReplayCache::kKeepMs - 1));
  // "b" is due while "a", claimed before it, is not. A sweep in claim order that stopped at the
  // first pair not yet due would leave "b" held.
  EXPECT_TRUE(cache.claim(QStringLiteral("b"), QStringLiteral("1"), t0 - 3'600'000 + LanReplayCache::kKeepMs));
  EXPECT_FALSE(cache.claim(QStringLiteral("a"), QStringLiteral("1"), t0 + 1));
}

TEST(LanReplayMemory, AFullMemoryForgetsItsOldestHalf)
{
  LanReplayCache cache;
  const qint64 t0 = 1'767'258'000'000;
  // All pairs share one time, so none can expire and only the cap can make room.
  for (int i = 0; i < LanReplayCache::kMaxKeys; ++i) ASSERT_TRUE(cache.claim(QString::number(i), QStringLiteral("s"), t0));
  EXPECT_EQ(cache.size(), LanReplayCache::kMaxKeys);
  EXPECT_TRUE(cache.claim(QStringLiteral("new"), QStringLiteral("s"), t0));
  // The claim that finds the memory full first drops kDropOnFull pairs and then adds its own,
  // hence the 1.
  EXPECT_EQ(cache.size(), LanReplayCache::kMaxKeys - LanReplayCache::kDropOnFull + 1);
  // The oldest went, the newer half stayed.
  EXPECT_TRUE(cache.claim(QStringLiteral("0"), QStringLiteral("s"), t0));
  // Pairs 0 to kDropOnFull - 1 were dropped, so this is the last one forgotten and kDropOnFull is
  // the first one kept.
  EXPECT_TRUE(cache.claim(QString::number(LanReplayCache::kDropOnFull - 1), QStringLiteral("s"), t0));
  EXPECT_FALSE(cache.claim(QString::number(LanReplayCache::kDropOnFull), QStringLiteral("s"), t0));
  EXPECT_FALSE(cache.claim(QStringLiteral("new"), QStringLiteral("s"), t0));
}

}  // namespace
