// The forgot-password page's lists as the views read them: the offered
// countries and the password rules ticking as the password is typed.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "core/helpers/cache_helper.h"
#include "memory_prefs.h"
#include "features/auth/presentation/pin_views/forgot_password_model.h"

namespace vel {

namespace {

TEST(ForgotPasswordLists, TheRulesTickAsThePasswordIsTypedWithoutAReset) {
  vtest::MemoryPrefs prefs;
  prefs.initInMemory();
  ForgotPasswordModel vm;
  vm.start("");
  auto* rules = vm.rules();
  // Both testers stay attached until the test ends and, in Fatal mode, abort it as soon as a model
  // breaks the item-model contract, so the edits below are also checked for well-formed signals.
  QAbstractItemModelTester rulesTester(rules, QAbstractItemModelTester::FailureReportingMode::Fatal);
  QAbstractItemModelTester countriesTester(vm.countries(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  ASSERT_EQ(vm.countries()->rowCount(), 4);
  EXPECT_EQ(vm.countries()->data(vm.countries()->index(1), vm.countries()->roleOf("code")).toString(), "+966");
  ASSERT_EQ(rules->rowCount(), 5);
  const auto met = [rules] {
    QList<bool> out;
    for (int i = 0; i < rules->rowCount(); ++i) out << rules->data(rules->index(i), rules->roleOf("met")).toBool();
    return out;
  };
  EXPECT_EQ(met(), (QList<bool>{false, false, false, false, false}));

  // The spies are attached after start(), so they count only the signals that typing causes.
  QSignalSpy resets(rules, &QAbstractItemModel::modelReset);
  QSignalSpy changed(rules, &QAbstractItemModel::dataChanged);
  // Ten letters in both cases meet the first three rules, giving one dataChanged for each row that
  // flips. The digit and symbol typed later meet the last two.
  vm.editPassword("Abcdefghij");
  EXPECT_EQ(met(), (QList<bool>{true, true, true, false, false}));
  EXPECT_EQ(changed.size(), 3);  // only the rules now met
  vm.editPassword("Abcdefghij7!");
  EXPECT_EQ(met(), (QList<bool>{true, true, true, true, true}));
  EXPECT_EQ(resets.size(), 0);
  vm.stop();
}

}  // namespace

}  // namespace vel
