/*
 * Checks what the hub remembers about tables and uploaded sales. One map leads from a table id to
 * a pair of names, the other from a client order id to the back-end id. Both trim what they are
 * given, ignore blank entries and start from empty again past a cap. Noting an uploaded sale also
 * reaches the ticket log, where the matching ticket gets the id and a new number.
 */
#include <gtest/gtest.h>

#include "lan_hub_rig.h"

namespace {

// Members are built in the order they are declared, and the later ones take references to the
// earlier: hub must stay last, after prefs, ports and kitchen.
class LanHubTableNames : public ::testing::Test {
 protected:
  vtest::MemoryPrefs prefs;
  vel::HttpHelper http{prefs};
  vel::KitchenSend kitchen{http, prefs};
  vtest::FakeLanPorts ports;
  vel::LanHub hub{prefs, vel::LanLinkScope::loopbackOnly(), ports, kitchen};
};

}  // namespace

TEST_F(LanHubTableNames, EachSideIsFilledFromTheOther) {
  // The id is noted as " t1 " and found as "t1", so it is trimmed before it becomes the key.
  hub.noteTable(QStringLiteral(" t1 "), std::nullopt, QStringLiteral(" Terrace 1 "));
  hub.noteTable(QStringLiteral("t2"), QStringLiteral("طاولة ٢"), QStringLiteral("  "));
  hub.noteTable(QStringLiteral("t3"), QStringLiteral("طاولة ٣"), QStringLiteral("Table 3"));
  EXPECT_EQ(hub.tableNames(QStringLiteral("t1")), (vel::LanTableNames{"Terrace 1", "Terrace 1"}));
  EXPECT_EQ(hub.tableNames(QStringLiteral("t2")), (vel::LanTableNames{"طاولة ٢", "طاولة ٢"}));
  EXPECT_EQ(hub.tableNames(QStringLiteral("t3")), (vel::LanTableNames{"طاولة ٣", "Table 3"}));
  // A later note replaces the names.
  hub.noteTable(QStringLiteral("t3"), std::nullopt, QStringLiteral("Patio"));
  EXPECT_EQ(hub.tableNames(QStringLiteral("t3")), (vel::LanTableNames{"Patio", "Patio"}));
}

TEST_F(LanHubTableNames, BlankIdsOrNamesKeepNothing) {
  hub.noteTable(QStringLiteral("  "), QStringLiteral("A"), QStringLiteral("B"));
  hub.noteTable(std::nullopt, QStringLiteral("A"), QStringLiteral("B"));
  hub.noteTable(QStringLiteral("t1"), QStringLiteral(" "), std::nullopt);
  EXPECT_EQ(hub.tableNames(QStringLiteral("")), std::nullopt);
  EXPECT_EQ(hub.tableNames(QStringLiteral("t1")), std::nullopt);
  EXPECT_EQ(hub.tableNames(QStringLiteral("never")), std::nullopt);
}

TEST_F(LanHubTableNames, AMapPastItsCapStartsAgain) {
  // The loop runs one past the cap, t0 to t500. The map is emptied by the first note that finds it
  // over the cap, so "new" ends up alone in it.
  for (int i = 0; i <= vel::LanHub::kMaxTableNames; ++i)
    hub.noteTable(QStringLiteral("t%1").arg(i), QStringLiteral("n"), std::nullopt);
  EXPECT_TRUE(hub.tableNames(QStringLiteral("t0")));  // 501 held: not yet emptied
  hub.noteTable(QStringLiteral("new"), QStringLiteral("New"), std::nullopt);
  EXPECT_EQ(hub.tableNames(QStringLiteral("t0")), std::nullopt);
  EXPECT_EQ(hub.tableNames(QStringLiteral("new")), (vel::LanTableNames{"New", "New"}));
}

// An offline sale's tickets learn the back-end order once it has gone up;
// blank ids name nothing, and the map starts again past its cap.
TEST_F(LanHubTableNames, AnUploadedSaleIsKnownByItsBackEndId) {
  EXPECT_FALSE(hub.serverOrderId(QStringLiteral("c-1")));
  hub.noteSynced(QStringLiteral(" c-1 "), QStringLiteral(" 901 "));
  hub.noteSynced(QStringLiteral("c-2"), QStringLiteral("  "));
  hub.noteSynced(QStringLiteral(""), QStringLiteral("903"));
  EXPECT_EQ(hub.serverOrderId(QStringLiteral("c-1")), QStringLiteral("901"));
  EXPECT_FALSE(hub.serverOrderId(QStringLiteral("c-2")));
  // With c-1 already held, these ids take the map one past its cap.
  for (int i = 0; i < vel::LanHub::kMaxSyncedIds; ++i) hub.noteSynced(QStringLiteral("x-%1").arg(i), QStringLiteral("1"));
  EXPECT_FALSE(hub.serverOrderId(QStringLiteral("c-1"))) << "past the cap the map starts again";
  EXPECT_EQ(hub.serverOrderId(QStringLiteral("x-1999")), QStringLiteral("1"));
}

// The uploaded sale's ticket takes its back-end id too, and is served again.
TEST_F(LanHubTableNames, AnUploadedSalesTicketTakesItsBackEndId) {
  hub.tickets().add([](qint64 seq) {
    vel::LanTicket t;
    t.seq = seq;
    t.clientOrderId = QStringLiteral("c-1");
    t.createdAt = t.updatedAt = QDateTime::currentDateTime();
    return t;
  });
  hub.noteSynced(QStringLiteral(" c-1 "), QStringLiteral(" 901 "));
  EXPECT_EQ(hub.tickets().byClientId(QStringLiteral("c-1"))->serverOrderId, QStringLiteral("901"));
  // The ticket was added as 1 and took 2 with its back-end id, so a reader that has seen 1 gets it
  // again.
  EXPECT_EQ(hub.tickets().seq(), 2);
}
