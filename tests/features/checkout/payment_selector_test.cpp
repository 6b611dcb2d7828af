// The pay page selector and the origin slot of the pay screen.
#include <gtest/gtest.h>

#include <QtTest/QSignalSpy>

#include <stdexcept>

#include "features/checkout/presentation/payment_cubit.h"
#include "features/checkout/presentation/payment_origin.h"

namespace {

// Changing to 1, 1 and 0 must give three notices: the repeated 1 is not swallowed. The last index
// equals the starting one, so only the kind of the state tells that something has happened.
TEST(PaymentCubit, EveryChangeIsANewStateAlsoToThePageShown)
{
  vel::PaymentCubit pages;
  EXPECT_EQ(pages.index(), 0);
  EXPECT_EQ(pages.state().kind, vel::PaymentCubitState::Kind::PaymentInitial);
  QSignalSpy changes(&pages, &vel::CubitBase::stateChanged);
  pages.changeState(1);
  pages.changeState(1);
  pages.changeState(0);
  EXPECT_EQ(changes.count(), 3);
  EXPECT_EQ(pages.index(), 0);
  EXPECT_EQ(pages.state().kind, vel::PaymentCubitState::Kind::ChangeButtonState);
}

// The main screen as the origin reads it.
struct OriginScreen final : vel::PaymentOriginPorts {
  QString pane = QStringLiteral("menu");
  bool hide = false;
  int nav = 0;
  int visible = 6;
  // Two separate failures: one strikes while the screen is read for a capture, the other while the
  // navigation is being put back.
  bool failReading = false;
  bool failRestoring = false;
  QList<std::pair<QString, bool>> selected;
  QString currentPane() override
  {
    if (failReading) throw std::runtime_error("main state gone");
    return pane;
  }
  bool hideOrder() override { return hide; }
  int navIndex() override { return nav; }
  void setNavIndex(int index) override { nav = index; }
  int visibleNavCount() override
  {
    // Thrown from the count because a return has to check the stored index against the visible
    // entries.
    if (failRestoring) throw std::runtime_error("side bar gone");
    return visible;
  }
  void selectWidget(const QString& p, bool h) override { selected.append({p, h}); }
};

class PaymentOriginTest : public ::testing::Test {
 protected:
  static bool payScreen(const QString& p) { return p == vel::PaymentOrigin::kPayPane; }
  // Declared before origin, whose initialiser uses it; members are built in the order they are
  // declared.
  std::shared_ptr<OriginScreen> screen = std::make_shared<OriginScreen>();
  vel::PaymentOrigin origin{screen};
};

// There is one slot and no stack, so the capture on "tables" replaces the one on "orders", and a
// return uses it up.
TEST_F(PaymentOriginTest, TheLaterCaptureIsTheOneReturnedToOnce)
{
  EXPECT_FALSE(origin.returnTo()) << "nothing captured";
  screen->pane = QStringLiteral("orders");
  screen->hide = true;
  screen->nav = 1;
  origin.capture(payScreen);
  screen->pane = QStringLiteral("tables");
  screen->nav = 2;
  origin.capture(payScreen);
  ASSERT_TRUE(origin.held());
  // hide was not touched between the captures, so it is still true; pane and index are those of
  // the second capture.
  EXPECT_EQ(*origin.held(), (vel::PaymentOriginSlot{QStringLiteral("tables"), true, 2}));

  // The pay screen moved the navigation on; the return puts it back.
  screen->pane = vel::PaymentOrigin::kPayPane;
  screen->nav = 0;
  EXPECT_TRUE(origin.returnTo());
  EXPECT_EQ(screen->nav, 2);
  EXPECT_EQ(screen->selected, (QList<std::pair<QString, bool>>{{QStringLiteral("tables"), true}}));
  EXPECT_FALSE(origin.held());
  EXPECT_FALSE(origin.returnTo()) << "the slot is empty after a return";
  EXPECT_EQ(screen->selected.size(), 1);
}

// Capturing again on the pay screen would make it return to itself, so pane and index both stay
// those of the first capture: "menu" and 0, not 4.
TEST_F(PaymentOriginTest, ACaptureOnThePayScreenKeepsTheEarlierOrigin)
{
  origin.capture(payScreen);
  screen->pane = vel::PaymentOrigin::kPayPane;
  screen->nav = 4;
  origin.capture(payScreen);
  ASSERT_TRUE(origin.held());
  EXPECT_EQ(origin.held()->pane, QStringLiteral("menu"));
  EXPECT_EQ(origin.held()->navIndex, 0);
}

TEST_F(PaymentOriginTest, AnOriginOutsideTheVisibleListOrAFailureIsDropped)
{
  // With six visible entries the valid indices are 0 to 5, so 6 is the first one outside.
  screen->nav = 6;  // the list has shrunk to six entries meanwhile
  origin.capture(payScreen);
  EXPECT_FALSE(origin.returnTo());
  EXPECT_TRUE(screen->selected.isEmpty());
  EXPECT_FALSE(origin.held());

  screen->nav = 1;
  origin.capture(payScreen);
  // The exception must not leave returnTo: it becomes a plain false, and the slot is emptied so
  // the same failure is not met again.
  screen->failRestoring = true;
  EXPECT_FALSE(origin.returnTo());
  EXPECT_FALSE(origin.held());

  origin.capture(payScreen);
  screen->failReading = true;
  // The slot is filled when this capture starts. A failed read must clear it, because keeping it
  // would later return to an outdated place.
  origin.capture(payScreen);
  EXPECT_FALSE(origin.held()) << "a failed read empties the slot";
}

}  // namespace
