// The points value, the add-customer form's rules and dialog, the customer
// QR classification and scanner sheet, and the retail quick-sale screen's
// charge rules and receipt choice, over in-memory ports.
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoroTask>
#include <QCoreApplication>

#include "auth_routes.h"
#include "memory_prefs.h"
#include "core/currency/app_currency.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/network/http_helper.h"
#include "customer_qr_routes.h"
#include "fake_backend.h"
#include "features/checkout/data/customer_qr_repo.h"
#include "features/checkout/data/instapay_repo.h"
#include "features/checkout/domain/customer_points.h"
#include "features/checkout/domain/retail_sale.h"
#include "features/checkout/presentation/add_customer_dialog.h"
#include "features/checkout/presentation/customer_qr_scanner.h"
#include "features/checkout/presentation/payment_cubit.h"
#include "features/checkout/presentation/payment_points_model.h"
#include "features/checkout/presentation/retail_payment_model.h"
#include "features/checkout/presentation/retail_receipt_flow.h"
#include "pay_test_doubles.h"
#include "test_support.h"

namespace vel {
namespace {

using Json = nlohmann::ordered_json;

// ---- Doubles ----

class LookupDouble final : public PayCustomerLookup {
 public:
  using PayCustomerLookup::PayCustomerLookup;
  // The reads hand back whatever the test put into the fields. Writing rows_ or selected_ directly
  // tells nobody, so a test then has to emit changed() or call set() before a model can follow.
  Kind kind() const override { return kind_; }
  QString message() const override { return message_; }
  std::vector<PayCustomerRow> rows() const override { return rows_; }
  std::optional<PayCustomerRow> selected() const override { return selected_; }
  // The prefix tells which of the three searches was used, as the text alone could be a name or a
  // phone.
  void searchByName(const QString& text) override { searches << QStringLiteral("name:") + text; }
  void searchByPhone(const QString& text) override { searches << QStringLiteral("phone:") + text; }
  void lookUpPhoneNow(const QString& text) override { searches << QStringLiteral("now:") + text; }
  // Only the list goes; the selected customer is kept, which the points page relies on when its
  // field is emptied.
  void clear() override
  {
    rows_.clear();
    emit changed();
  }
  void select(int row) override
  {
    // at() throws for a row outside the list. A negative row is converted to a huge unsigned
    // number and is caught the same way.
    selected_ = rows_.at(std::size_t(row));
    emit changed();
  }
  void create(const QString& cc, const std::optional<QString>& email, const QString& name,
              const QString& phone) override
  {
    // An entry reads country code, email, name, phone, with "-" for an absent email so that it can
    // be told from an empty one. The state then stays at creating until the test calls set() with
    // the answer.
    creates << cc + u'|' + email.value_or(QStringLiteral("-")) + u'|' + name + u'|' + phone;
    set(Kind::creating);
  }
  // The selected id goes into the cart of the double that made this lookup; with nothing selected
  // the cart is left without a customer, though the attached list gets no entry.
  void attachSelected() override
  {
    if (selected_) attached << selected_->id;
    if (cartId) *cartId = selected_ ? selected_->id : QString();
  }
  // The message is replaced each time, so a state set without one clears the text of an earlier
  // failure. The fields are written before the signal, as listeners read them back at once.
  void set(Kind k, QString message = {})
  {
    kind_ = k;
    message_ = std::move(message);
    emit changed();
  }

  Kind kind_ = Kind::initial;
  QString message_;
  std::vector<PayCustomerRow> rows_;
  std::optional<PayCustomerRow> selected_;
  QStringList searches, creates, attached;
  // Borrowed from CustomersDouble and not owned; null until newLookup wires it, so a lookup made
  // by itself records its calls without touching a cart.
  QString* cartId = nullptr;
};

// Stands in for the camera: codes are detected only when the test calls see().
class DetectionDouble final : public CodeDetectionSource {
 public:
  using CodeDetectionSource::CodeDetectionSource;
  bool available() const override { return true; }
  void see(const QStringList& codes) { emit detected(codes); }
};

class CustomersDouble final : public PayCustomerPorts {
 public:
  // The lookup belongs to the parent given. The pointer kept here is just the test's way to it,
  // and it follows the latest call, so an earlier lookup can no longer be reached through it.
  PayCustomerLookup* newLookup(QObject* parent) override
  {
    lookup = new LookupDouble(parent);
    lookup->cartId = &cartId;
    return lookup;
  }
  CodeDetectionSource* newDetectionSource(QObject* parent) override
  {
    source = new DetectionDouble(parent);
    return source;
  }
  QString countryCode() override { return QStringLiteral("+20"); }
  std::optional<QString> pointsPerCurrency() override { return rate; }
  QString cartCustomerId() override { return cartId; }
  std::optional<Decimal> cartCustomerPoints() override { return points; }
  // The id has to be a string in the records used here, since value() with a text default throws
  // on a number. A record without an id leaves the cart without a customer.
  void attachCustomerRecord(const Json& record) override { cartId = QString::fromStdString(record.value("id", "")); }
  void attachCustomerId(const QString& id) override { cartId = id; }
  // A helper of its own, never started: these tests verify no code over it.
  HttpHelper& http() override { return http_; }

  LookupDouble* lookup = nullptr;
  // A QPointer, so it turns null once the source is destroyed and a test can check that the camera
  // went away.
  QPointer<DetectionDouble> source;
  // Ten points to one unit of currency unless a test says otherwise, so 250 points are worth 25.
  std::optional<QString> rate = QStringLiteral("10");
  QString cartId;
  std::optional<Decimal> points;

 private:
  // Must stay above http_, which is built with a reference to it and is destroyed before it.
  vtest::MemoryPrefs prefs_;
  HttpHelper http_{prefs_};
};

class NoticesDouble final : public AddCustomerNotices {
 public:
  void notice(PayNotice, const QString& text) override { shown << text; }
  QStringList shown;
};

// The retail sale's own drawer and printer, separate from those of the host's sale completion, so
// a test can tell which of the two paths ran.
class RetailPortsDouble final : public RetailSalePorts {
 public:
  void kickDrawer() override { ++drawer; }
  void printReceipt(const PaySaleReport& sale, std::optional<QString> label) override
  {
    // An absent label is written as "-", so it differs from an empty one.
    prints << sale.orderId + u'|' + label.value_or(QStringLiteral("-"));
  }
  void notice(PayNotice, const QString& text) override { notices << text; }
  bool englishUi() override { return true; }
  int drawer = 0;
  QStringList prints, notices;
};

// A test changes body between two refreshes to let the offer appear or go; leaving it empty means
// no answer.
class StaticInstapaySource final : public InstapaySource {
 public:
  QCoro::Task<std::optional<Json>> fetchActive() override { co_return body; }
  std::optional<Json> body;
};

// Key and id are the same text, so a picked row's id can be compared directly with the cart's
// customer.
PayCustomerRow customerRow(const char* id, const char* name, int points)
{
  PayCustomerRow r;
  r.key = QString::fromLatin1(id);
  r.id = QString::fromLatin1(id);
  r.name = QString::fromLatin1(name);
  r.detail = QStringLiteral("500");
  r.points = Decimal(points);
  return r;
}

// ---- Plain rules ----

TEST(PointsValue, PointsOverTheRateOrNothing)
{
  // The rate says how many points make one unit of money, so 5 points at "2" are worth 2.5. A
  // missing, unreadable, zero or negative rate makes the points worth nothing, which also keeps a
  // division by zero away. Zero or negative points are worth nothing as well.
  struct Case {
    const char* points;
    std::optional<QString> rate;
    const char* money;
  };
  const Case cases[] = {
      {"250", QStringLiteral("10"), "25"},       {"250", QStringLiteral(" 10 "), "25"},
      {"5", QStringLiteral("2"), "2.5"},         {"250", std::nullopt, "0"},
      {"250", QStringLiteral("abc"), "0"},       {"250", QStringLiteral("0"), "0"},
      {"250", QStringLiteral("-5"), "0"},        {"0", QStringLiteral("10"), "0"},
      {"-30", QStringLiteral("10"), "0"},        {"1", QStringLiteral("3"), "0.333333"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.points) + " / " + c.rate.value_or(QStringLiteral("none")).toStdString());
    // Compared as text so that the digits count too: 1 point at a rate of 3 must end after six
    // decimals, as 0.333333.
    EXPECT_EQ(pointsToMoney(*Decimal::parse(c.points), parsePointsPerCurrency(c.rate)).toString(),
              QString::fromLatin1(c.money));
  }
  // An empty text is no rate, the same as a missing one.
  EXPECT_FALSE(parsePointsPerCurrency(QStringLiteral("")));
  // Shown in the currency's decimals even when worth nothing.
  EXPECT_EQ(formatAmountByCode(pointsToMoney(Decimal(120), std::nullopt).toDouble(), QStringLiteral("SAR")),
            formatAmountByCode(0.0, QStringLiteral("SAR")));
}

TEST(RetailQuickAmountsTest, SarOffersSmallNotesEveryOtherCurrencyLargerOnes)
{
  // The code is matched without regard to case, so "sar" gets the same notes as "SAR". An empty
  // code falls to the general list.
  const std::vector<Decimal> sar{10, 50, 100, 500}, other{50, 100, 200, 500};
  EXPECT_EQ(RetailQuickAmounts::forCurrency(QStringLiteral("SAR")), sar);
  EXPECT_EQ(RetailQuickAmounts::forCurrency(QStringLiteral("sar")), sar);
  EXPECT_EQ(RetailQuickAmounts::forCurrency(QStringLiteral("EGP")), other);
  EXPECT_EQ(RetailQuickAmounts::forCurrency(QString()), other);
}

TEST(AddCustomerRulesTest, NamePhoneAndEmailAreCheckedOnSave)
{
  // An empty error means the field passed. The fields are judged independently, so one form can
  // carry several errors at once.
  struct Case {
    const char* name;
    const char* phone;
    const char* email;
    const char* nameError;
    const char* phoneError;
    const char* emailError;
  };
  const Case cases[] = {
      {"Sara", "500000003", "", "", "", ""},
      {"   ", "500000003", "", "Customer name is required", "", ""},
      {"Sara", "  ", "", "", "Phone number is required", ""},
      {"", "", "", "Customer name is required", "Phone number is required", ""},
      {"Sara", "5", "   ", "", "", ""},
      {"Sara", "5", "sara@mail", "", "", "Enter a valid email"},
      {"Sara", "5", "sara@@mail.com", "", "", "Enter a valid email"},
      {"Sara", "5", "sara mail@x.com", "", "", "Enter a valid email"},
      {"Sara", "5", " sara@mail.com ", "", "", ""},
  };
  // Blanks alone do not count as a name or phone, while a blank email is accepted because the
  // field is optional. A phone of just "5" passes: its length is not checked.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + "|" + c.phone + "|" + c.email);
    const AddCustomerErrors e = AddCustomerRules::check(c.name, c.phone, c.email);
    EXPECT_EQ(e.name, QString::fromLatin1(c.nameError));
    EXPECT_EQ(e.phone, QString::fromLatin1(c.phoneError));
    EXPECT_EQ(e.email, QString::fromLatin1(c.emailError));
  }
  // A blank email must be left out altogether and not sent as an empty text; a real one goes out
  // trimmed.
  EXPECT_EQ(AddCustomerRules::emailToSend(QStringLiteral("   ")), std::nullopt);
  EXPECT_EQ(AddCustomerRules::emailToSend(QStringLiteral(" a@b.co ")), QStringLiteral("a@b.co"));
  // Letters are dropped as they are typed; digits, "+" and blanks stay.
  EXPECT_EQ(AddCustomerRules::filterPhone(QStringLiteral("+20 1a0b-0x٣")), QStringLiteral("+20 100"));
}

// Walks through the stages that fall back to +966: no session, a user with nothing set, and a code
// of blanks only. A real code wins and loses its surrounding blanks.
TEST(AddCustomerRulesTest, TheCountryCodeIsTheSignedInUsersTrimmedElseSaudi)
{
  EXPECT_EQ(AddCustomerRules::countryCodeOf(nullptr), QStringLiteral("+966"));
  LoginModel session;
  session.user = User{};
  EXPECT_EQ(AddCustomerRules::countryCodeOf(&session), QStringLiteral("+966"));
  session.user->countryCode = QStringLiteral("   ");
  EXPECT_EQ(AddCustomerRules::countryCodeOf(&session), QStringLiteral("+966"));
  session.user->countryCode = QStringLiteral(" +20 ");
  EXPECT_EQ(AddCustomerRules::countryCodeOf(&session), QStringLiteral("+20"));
}

// ---- The add-customer dialog ----

class AddCustomerDialogTest : public ::testing::Test {
 protected:
  // The order matters: the dialog takes references to the ports, the lookup and the notices, so
  // they are declared before it and outlive it.
  CustomersDouble ports;
  QObject owner;
  // newLookup returns the base type; the cast relies on CustomersDouble creating nothing but a
  // LookupDouble. The owner object deletes it.
  LookupDouble* lookup = static_cast<LookupDouble*>(ports.newLookup(&owner));
  NoticesDouble notices;
  AddCustomerDialog dialog{*lookup, ports, notices};
};

// Three faults in one save must give three messages at once. The check happens before the lookup
// is used, so no create is recorded, and the form stays open to be corrected.
TEST_F(AddCustomerDialogTest, AnInvalidFormSendsNothingAndSaysWhyUnderEachField)
{
  dialog.show();
  EXPECT_EQ(dialog.countryCode(), QStringLiteral("+20"));
  dialog.save(QStringLiteral(" "), QStringLiteral(""), QStringLiteral("x@y"));
  EXPECT_TRUE(lookup->creates.isEmpty());
  EXPECT_EQ(dialog.nameError(), translate(QStringLiteral("Customer name is required")));
  EXPECT_EQ(dialog.phoneError(), translate(QStringLiteral("Phone number is required")));
  EXPECT_EQ(dialog.emailError(), translate(QStringLiteral("Enter a valid email")));
  EXPECT_TRUE(dialog.isOpen());
}

TEST_F(AddCustomerDialogTest, ACreatedCustomerIsAttachedAndTheDialogCloses)
{
  dialog.show();
  dialog.save(QStringLiteral(" Mona "), QStringLiteral(" 500000009 "), QStringLiteral("  "));
  // Name and phone are trimmed, the blank email is left out, and the country code comes from the
  // ports.
  ASSERT_EQ(lookup->creates, QStringList({"+20|-|Mona|500000009"}));
  EXPECT_TRUE(dialog.saving());
  // A second Save while the first is on its way does nothing.
  dialog.save(QStringLiteral("Mona"), QStringLiteral("500000009"), QString());
  EXPECT_EQ(lookup->creates.size(), 1);
  // The selection is set before the state changes, because the dialog attaches the selected
  // customer while it handles that change.
  lookup->selected_ = customerRow("700", "Mona", 0);
  lookup->set(PayCustomerLookup::Kind::created);
  EXPECT_FALSE(dialog.isOpen());
  EXPECT_EQ(lookup->attached, QStringList({"700"}));
  EXPECT_EQ(notices.shown, QStringList({translate(QStringLiteral("Customer added successfully"))}));
}

// Two failures are told apart. A general one keeps the form with its message, a duplicate gives up
// the form and looks for the existing customer instead.
TEST_F(AddCustomerDialogTest, ADuplicateClosesAndListsThatPhoneAnotherFailureStaysOpen)
{
  dialog.show();
  dialog.save(QStringLiteral("Sara"), QStringLiteral("500000001 "), QString());
  lookup->set(PayCustomerLookup::Kind::createFailed, QStringLiteral("Server down"));
  EXPECT_TRUE(dialog.isOpen());
  EXPECT_EQ(dialog.noticeText(), QStringLiteral("Server down"));
  // Saving works again after a failure: the dialog is no longer waiting for an answer, unlike
  // during the creating state.
  dialog.save(QStringLiteral("Sara"), QStringLiteral("500000001 "), QString());
  lookup->set(PayCustomerLookup::Kind::duplicate, QStringLiteral("A customer with this phone already exists"));
  EXPECT_FALSE(dialog.isOpen());
  EXPECT_EQ(notices.shown.last(), QStringLiteral("A customer with this phone already exists"));
  // The phone is looked up at once, without its trailing blank. Nothing is attached, since the
  // cashier still has to pick the customer from the list.
  EXPECT_EQ(lookup->searches, QStringList({"now:500000001"}));
  EXPECT_TRUE(lookup->attached.isEmpty());
}

// ---- Customer QR ----

TEST(CustomerQrClassify, EveryAnswerHasOneOutcome)
{
  // The record flag says whether the answer carried a usable customer object. An id without one is
  // still a success, only with no name or balance to show.
  struct Case {
    const char* what;
    int status;
    Json body;
    CustomerQrOutcome outcome;
    const char* id;
    bool record;
  };
  // The id is a number here and a text in other cases; both must come out as text.
  const Json customer = {{"id", 501}, {"name", "Sara"}, {"pivot", {{"points", 120}}}};
  const Case cases[] = {
      {"not on this store's list", 404, {{"code", "customer_not_found"}}, CustomerQrOutcome::notFoundHere, "", false},
      {"404 of another code", 404, {{"code", "not_found"}}, CustomerQrOutcome::unsupported, "", false},
      {"422", 422, {{"code", "unsupported_code"}}, CustomerQrOutcome::unsupported, "", false},
      {"no data", 200, {{"message", "ok"}}, CustomerQrOutcome::unsupported, "", false},
      {"data not an object", 200, {{"data", "customer"}}, CustomerQrOutcome::unsupported, "", false},
      {"body not an object", 200, Json::array(), CustomerQrOutcome::unsupported, "", false},
      {"customer without id", 200, {{"data", {{"type", "customer"}}}}, CustomerQrOutcome::error, "", false},
      {"customer with a blank id", 200, {{"data", {{"type", "customer"}, {"id", "  "}}}}, CustomerQrOutcome::error, "", false},
      {"customer id, no record", 200, {{"data", {{"type", "customer"}, {"id", " 77 "}}}}, CustomerQrOutcome::customer, "77", false},
      {"customer with record", 200, {{"data", {{"type", " customer "}, {"id", 501}}}, {"customer", customer}},
       CustomerQrOutcome::customer, "501", true},
      {"record inside data is not read", 200, {{"data", {{"type", "customer"}, {"id", "5"}, {"customer", customer}}}},
       CustomerQrOutcome::customer, "5", false},
      {"record not an object", 200, {{"data", {{"type", "customer"}, {"id", "5"}}}, {"customer", "Sara"}},
       CustomerQrOutcome::customer, "5", false},
      {"table", 200, {{"data", {{"type", "table"}}}}, CustomerQrOutcome::wrongCodeType, "", false},
      {"payment", 200, {{"data", {{"type", "payment"}}}}, CustomerQrOutcome::wrongCodeType, "", false},
      {"product", 200, {{"data", {{"type", " product"}}}}, CustomerQrOutcome::wrongCodeType, "", false},
      {"other type", 200, {{"data", {{"type", "voucher"}}}}, CustomerQrOutcome::unsupported, "", false},
      {"no type", 200, {{"data", {{"id", "5"}}}}, CustomerQrOutcome::unsupported, "", false},
      {"201", 201, {{"data", {{"type", "customer"}, {"id", "5"}}}}, CustomerQrOutcome::unsupported, "", false},
  };
  // A 404 means "not on this list" only with the code customer_not_found, and of the other answers
  // only status 200 is read further, so 201 is unsupported even with a good body. Types and ids
  // are trimmed before use. A customer type without an id is an error, as the answer contradicts
  // itself, while an unknown type is merely unsupported.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CustomerQrResult r = CustomerQrRepo::classifyAnswer(c.status, c.body);
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.customerId, QString::fromLatin1(c.id));
    EXPECT_EQ(r.customer.has_value(), c.record);
  }
  // The balance is read from the record's pivot, not from its top level.
  EXPECT_EQ(CustomerQrRepo::classifyAnswer(200, {{"data", {{"type", "customer"}, {"id", 501}}}, {"customer", customer}})
                .points(),
            Decimal(120));
}

TEST(CustomerQrScannerTest, TwoDetectionsCloseOnceAndBlankCodesAreIgnored)
{
  CustomersDouble ports;
  CustomerQrScanner scanner(ports);
  // Filled once per opening; the size of the list is therefore what shows a second close.
  std::vector<std::optional<QString>> results;
  QObject::connect(&scanner, &CustomerQrScanner::finished, [&](std::optional<QString> code) { results.push_back(code); });
  scanner.open();
  ASSERT_TRUE(scanner.isOpen());
  ASSERT_TRUE(ports.source);
  // An empty detection and one of blanks must both leave the sheet open, as a camera reports many
  // frames in which nothing can be read.
  ports.source->see({});
  ports.source->see({QStringLiteral("   ")});
  EXPECT_TRUE(scanner.isOpen()) << "nothing readable: the sheet stays";
  EXPECT_TRUE(results.empty());
  // The first code of the list wins and is trimmed. The detection and the typed code after it
  // reach a sheet that has finished and must not give a second result.
  ports.source->see({QStringLiteral(" cust:501 "), QStringLiteral("other")});
  ports.source->see({QStringLiteral("cust:501")});
  scanner.submitTyped(QStringLiteral("cust:502"));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_EQ(results[0], QStringLiteral("cust:501"));
  EXPECT_FALSE(scanner.isOpen());
  // The source is deleted later and not on the spot. No event loop is running here, so the pending
  // deletions are sent by hand before the pointer is checked.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_FALSE(ports.source) << "the camera goes with the sheet";

  // Opened again and closed: nothing.
  scanner.open();
  // Closing without a code still reports once, with an empty result, so the caller is not left
  // waiting.
  scanner.close();
  ASSERT_EQ(results.size(), 2u);
  EXPECT_EQ(results[1], std::nullopt);
  // The typed code of a till without a camera takes the same road.
  scanner.open();
  // A blank typed code is ignored and the sheet stays open, which is why the next one can still be
  // accepted.
  scanner.submitTyped(QStringLiteral("  "));
  scanner.submitTyped(QStringLiteral("table:4"));
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[2], QStringLiteral("table:4"));
}

// ---- The retail quick-sale screen ----

class RetailScreenTest : public ::testing::Test {
 protected:
  // Starts each test from a paid takeaway draft with a total of 50 and a placement that succeeds
  // as order 950. The label language is process-wide, so it is set again each time.
  void SetUp() override
  {
    prefs.initInMemory();
    setCurrencyLabelArabicDefault(false);
    till->extras = false;
    till->draft.orderType = QStringLiteral("takeaway");
    till->draft.status = QStringLiteral("pending");
    till->draft.paymentStatus = QStringLiteral("paid");
    till->placesAs("950");
  }
  // Opens the shared screen first and then hands it to the retail model, which takes its starting
  // state from it.
  void openScreen()
  {
    screen.open();
    retail.setScreen(&screen);
  }
  // Call it after openScreen(): the lookup does not exist until the code under test has asked for
  // one. Picking the row also attaches the customer to the cart, which is checked so that later
  // failures are not blamed on the wrong step.
  void withCustomer()
  {
    customers->lookup->rows_ = {customerRow("501", "Sara", 250)};
    emit customers->lookup->changed();
    retail.pick(0);
    ASSERT_EQ(customers->cartId, QStringLiteral("501"));
  }

  // The members are in dependency order. The screen is built from the till, pages, completion and
  // receipts, and the retail model works on the screen, so moving one above what it uses would
  // hand out something not yet built, and would also upset the order of destruction.
  std::shared_ptr<vtest::PayTillDouble> till = std::make_shared<vtest::PayTillDouble>();
  vtest::MemoryPrefs prefs;
  std::shared_ptr<StaticInstapaySource> source = std::make_shared<StaticInstapaySource>();
  InstapayRepo instapay{prefs, source};
  PaymentCubit pages;
  std::shared_ptr<vtest::PaySalePortsDouble> salePorts = std::make_shared<vtest::PaySalePortsDouble>();
  vtest::SuccessViewDouble success;
  vtest::SplitSheetDouble split;
  vtest::QrWaitDouble qrWait;
  // The claims have ports of their own, so they cannot add to the drawer kicks counted in
  // salePorts.
  PaymentCompletion claims{std::make_shared<vtest::ClaimsOnlyPorts>()};
  PaySaleCompletion completion{claims, salePorts, success, split, qrWait, QStringLiteral("wa.me")};
  std::shared_ptr<CustomersDouble> customers = std::make_shared<CustomersDouble>();
  std::shared_ptr<RetailPortsDouble> retailPorts = std::make_shared<RetailPortsDouble>();
  RetailReceiptFlow receipts{prefs, retailPorts};
  PayScreenModel screen{PayScreenParts{till, pages, instapay, completion, split, nullptr, customers, &receipts}};
  RetailPaymentModel retail;
};

TEST_F(RetailScreenTest, CashOpensOnTheExactTotalChargesItAndOpensTheDrawerOnce)
{
  // Checks the model's signals and indexes during the whole test and aborts on the first broken
  // rule.
  QAbstractItemModelTester tester(retail.quickAmounts(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  openScreen();
  EXPECT_EQ(retail.tab(), QStringLiteral("cash"));
  EXPECT_EQ(till->paid, QStringLiteral("50.00")) << "a blank tendered text starts on the exact total";
  EXPECT_EQ(retail.quickAmounts()->rowCount(), 4);
  EXPECT_TRUE(retail.canCharge());
  // Replaces the paid text with 10, which leaves 40 of the 50 due, so the sale cannot be charged
  // and the remainder is shown.
  retail.quickAmount(QStringLiteral("10.00"));
  EXPECT_FALSE(retail.canCharge()) << "10 does not cover 50";
  EXPECT_TRUE(retail.remainingShown());
  // Puts the total back as the paid amount, without which the charge below would be refused.
  retail.exactAmount();
  vtest::resultOf([&] { return retail.chargeNow(); });
  ASSERT_EQ(till->placed.size(), 1u);
  EXPECT_EQ(till->placed[0].method, QStringLiteral("cash"));
  EXPECT_EQ(till->placed[0].paymentStatus, QStringLiteral("paid"));
  EXPECT_EQ(till->placed[0].badger, QStringLiteral("1"));
  // The drawer is opened by the retail ports, once. The zero kicks on the host's side show that
  // the two paths do not both run.
  EXPECT_EQ(retailPorts->drawer, 1);
  EXPECT_EQ(success.shown.size(), 0u) << "the host's sale completion does not run for a retail sale";
  EXPECT_EQ(salePorts->drawerKicks, 0);
  // This depends on the fresh in-memory preferences: a remembered choice would print or skip
  // without asking.
  EXPECT_TRUE(receipts.isOpen()) << "nothing remembered: the receipt choice is asked";
}

TEST_F(RetailScreenTest, TheCounterSaleIsPendingATableOrDeliverySaleCompleted)
{
  for (const char* type : {"takeaway", "table", "delivery"}) {
    SCOPED_TRACE(type);
    till->draft.orderType = QString::fromLatin1(type);
    till->placed.clear();
    // A new model for each type, so no tab or customer is carried over from the round before,
    // while the till and screen are shared.
    RetailPaymentModel model;
    screen.open();
    model.setScreen(&screen);
    // Card needs no typed amount, so the loop can charge straight away.
    model.selectTab(QStringLiteral("card"));
    vtest::resultOf([&] { return model.chargeNow(); });
    ASSERT_EQ(till->placed.size(), 1u);
    // Only the takeaway order goes out as pending; table and delivery are completed at once,
    // although the draft was set up as pending for all three.
    EXPECT_EQ(till->placed[0].status, QString::fromLatin1(type) == u"takeaway" ? QStringLiteral("pending")
                                                                              : QStringLiteral("completed"));
    // The card tab's name is not what is stored: the sale carries the method "credit".
    EXPECT_EQ(till->placed[0].method, QStringLiteral("credit"));
    EXPECT_EQ(till->placedPaid[0], QStringLiteral("50.00")) << "card writes the total as the paid amount";
  }
}

TEST_F(RetailScreenTest, PayLaterNeedsACustomerAndGoesOutPending)
{
  openScreen();
  retail.selectTab(QStringLiteral("qr"));
  retail.setPayLater(true);
  EXPECT_FALSE(retail.canCharge());
  // Charged although canCharge() is false, to show that chargeNow() holds the rule itself and does
  // not depend on a disabled button.
  vtest::resultOf([&] { return retail.chargeNow(); });
  EXPECT_TRUE(till->placed.empty());
  withCustomer();
  EXPECT_TRUE(retail.canCharge());
  vtest::resultOf([&] { return retail.chargeNow(); });
  ASSERT_EQ(till->placed.size(), 1u);
  // Overrides the "paid" that the draft started with.
  EXPECT_EQ(till->placed[0].paymentStatus, QStringLiteral("pending"));
  EXPECT_EQ(retailPorts->drawer, 0) << "an unpaid sale opens no drawer";
}

// The points button tells the attached customer's balance, and nothing
// without a customer.
TEST_F(RetailScreenTest, ThePointsButtonShowsTheAttachedCustomersBalance)
{
  // Finds the points button by its index 2 and not by its position, as the order of the methods
  // can change. The cast holds as long as methods() returns this list type; without such a row the
  // label is empty.
  const auto pointsLabel = [this] {
    for (const PayMethodRow& r : static_cast<ListModel<PayMethodRow>*>(screen.methods())->rows())
      if (r.index == 2) return r.label;
    return QString();
  };
  screen.open();
  EXPECT_EQ(pointsLabel(), QStringLiteral("sell.methodPoints"));
  customers->points = Decimal(120);
  // The balance is just a field here and sends no signal, so the screen has to be told to read it
  // again.
  screen.refresh();
  EXPECT_EQ(pointsLabel(), QStringLiteral("sell.methodPoints (120)"));
  customers->points = *Decimal::parse("12.5");
  screen.refresh();
  // The balance keeps its fraction but gets no padding: 120 stays "120" and 12.5 stays "12.5".
  EXPECT_EQ(pointsLabel(), QStringLiteral("sell.methodPoints (12.5)"));
}

TEST_F(RetailScreenTest, TheQrTabPaysByPointsWhileRedeemingElseCashOfTheTotal)
{
  openScreen();
  retail.selectTab(QStringLiteral("qr"));
  // Redeeming needs a picked customer, because the balance comes from the picked row. The request
  // is dropped and not kept for later, so it has to be made again below.
  retail.setRedeemPoints(true);
  EXPECT_FALSE(retail.redeemPoints()) << "no customer picked: nothing to redeem";
  withCustomer();
  EXPECT_TRUE(retail.customerPicked());
  // 250 points at ten to the unit are worth 25.
  EXPECT_EQ(retail.pointsText(), translate(QStringLiteral("Points Balance")) + QStringLiteral(": 250 ") +
                                     translate(QStringLiteral("Points")) + QStringLiteral(" = ") +
                                     formatAmountByCode(25.0, QStringLiteral("SAR")));
  retail.setRedeemPoints(true);
  EXPECT_EQ(till->method, QStringLiteral("points"));
  vtest::resultOf([&] { return retail.chargeNow(); });
  retail.setRedeemPoints(false);
  // A leftover amount below the total. The QR tab must overwrite it, so the second sale goes out
  // with 50.00 and not 20.
  till->paid = QStringLiteral("20");
  vtest::resultOf([&] { return retail.chargeNow(); });
  ASSERT_EQ(till->placed.size(), 2u);
  EXPECT_EQ(till->placed[0].method, QStringLiteral("points"));
  EXPECT_EQ(till->placed[1].method, QStringLiteral("cash"));
  EXPECT_EQ(till->placedPaid[1], QStringLiteral("50.00"));
  // Two sales and one opening: paying by points moves no cash, so only the second one counts.
  EXPECT_EQ(retailPorts->drawer, 1) << "the QR tab's cash sale is a cash sale";
}

TEST_F(RetailScreenTest, ACustomerFromAQrCodeIsAttachedButRedeemsOnlyOncePicked)
{
  openScreen();
  retail.selectTab(QStringLiteral("qr"));
  // An answer with an id but no record: enough to attach the customer, but with no name or balance
  // to show.
  CustomerQrResult byId;
  byId.outcome = CustomerQrOutcome::customer;
  byId.customerId = QStringLiteral("77");
  retail.applyQrResult(byId);
  EXPECT_TRUE(retail.cartHasCustomer());
  EXPECT_FALSE(retail.customerPicked());
  EXPECT_EQ(retail.customerName(), translate(QStringLiteral("Customer attached")));
  // Attached is not the same as picked: the code alone gives no row to redeem from, so the switch
  // stays off.
  retail.setRedeemPoints(true);
  EXPECT_FALSE(retail.redeemPoints());
  EXPECT_EQ(till->notices.last(), translate(QStringLiteral("Customer attached from QR.")));

  CustomerQrResult withRecord;
  withRecord.outcome = CustomerQrOutcome::customer;
  withRecord.customerId = QStringLiteral("501");
  // The id is a text here because the customers double reads it as one.
  withRecord.customer = Json{{"id", "501"}, {"pivot", {{"points", 120}}}};
  retail.applyQrResult(withRecord);
  EXPECT_EQ(customers->cartId, QStringLiteral("501"));
  // With a record the notice can name the balance, taken from the pivot's 120 points.
  EXPECT_EQ(till->notices.last(), translate(QStringLiteral("Customer attached from QR — {} points"), {"120"}));
  // The remaining outcomes attach nobody and only explain why. An unreadable code and an error
  // share one text, as the cashier's next step is the same.
  for (const auto& [outcome, text] :
       std::vector<std::pair<CustomerQrOutcome, const char*>>{
           {CustomerQrOutcome::wrongCodeType, "That QR is a table/payment/product code, not a customer code."},
           {CustomerQrOutcome::notFoundHere, "This customer isn't on this store's list yet — search by phone instead."},
           {CustomerQrOutcome::unsupported, "Couldn't read that QR — search by phone instead."},
           {CustomerQrOutcome::error, "Couldn't read that QR — search by phone instead."}}) {
    CustomerQrResult r;
    r.outcome = outcome;
    retail.applyQrResult(r);
    EXPECT_EQ(till->notices.last(), translate(QString::fromUtf8(text)));
  }
}

TEST_F(RetailScreenTest, TheCardTabRunsTheCardPagesSlipCheckFirst)
{
  // Set before the screen opens, so the requirement holds from the first charge on.
  till->detailsRequired = true;
  openScreen();
  retail.selectTab(QStringLiteral("card"));
  vtest::resultOf([&] { return retail.chargeNow(); });
  // The refusal comes before the placement, and the reason goes to the card page's error, where
  // the cashier can correct it.
  EXPECT_TRUE(till->placed.empty()) << "no card sale goes out without the slip the store requires";
  EXPECT_FALSE(screen.cardError().isEmpty());
  // With the slip's two fields filled in, the same charge goes through, and they travel with the
  // draft as the card payment.
  screen.setCardField(QStringLiteral("last4"), QStringLiteral("4242"));
  screen.setCardField(QStringLiteral("rrn"), QStringLiteral("123456"));
  vtest::resultOf([&] { return retail.chargeNow(); });
  ASSERT_EQ(till->placed.size(), 1u);
  ASSERT_TRUE(till->placed[0].cardPayment);
  EXPECT_EQ(till->placed[0].cardPayment->value("last4", std::string()), "4242");
}

TEST_F(RetailScreenTest, InstapayThatGoesAwayWhileShownSwitchesToCash)
{
  source->body = Json{{"data", {{"instapay_ipa", "shop@instapay"}}}};
  // The offer must be loaded before the tab can be chosen, as an InstaPay tab that is not offered
  // is refused.
  vtest::resultOf([&] { return instapay.refreshNow(); });
  openScreen();
  retail.selectTab(QStringLiteral("instapay"));
  ASSERT_EQ(retail.tab(), QStringLiteral("instapay"));
  // Paying later is not possible on this tab, so the switch must stay off.
  retail.setPayLater(true);
  EXPECT_FALSE(retail.payLater());
  source->body = Json{{"data", {{"available", false}}}};
  vtest::resultOf([&] { return instapay.refreshNow(); });
  // The change of tab follows from the refreshed offer and may need a turn of the event loop, so
  // it is waited for and not read directly.
  ASSERT_TRUE(vtest::waitUntil([&] { return retail.tab() == u"cash"; }));
  // The method has to move along with the tab, otherwise the cash tab would place an InstaPay
  // sale.
  EXPECT_EQ(till->method, QStringLiteral("cash"));
  retail.selectTab(QStringLiteral("instapay"));
  EXPECT_EQ(retail.tab(), QStringLiteral("cash")) << "refused while not offered";
}

TEST_F(RetailScreenTest, OfflineTheQrTabIsRefusedAndLeftForCash)
{
  openScreen();
  retail.selectTab(QStringLiteral("qr"));
  ASSERT_EQ(retail.tab(), QStringLiteral("qr"));
  // Going offline is only a field of the double and announces nothing, hence the refresh and the
  // signal by hand.
  till->isOnline = false;
  screen.refresh();
  emit screen.pageChanged();
  ASSERT_TRUE(vtest::waitUntil([&] { return retail.tab() == u"cash"; }));
  // Being moved off the tab is not enough: choosing it again while offline must be refused too.
  retail.selectTab(QStringLiteral("qr"));
  EXPECT_EQ(retail.tab(), QStringLiteral("cash"));
}

// The flow is built from preferences and ports alone, with no screen in sight, so its dialog
// cannot depend on one being open.
TEST(RetailReceiptChoice, RememberedPrintOrSkipAndTheDialogOutlivesTheScreen)
{
  vtest::MemoryPrefs prefs;
  auto ports = std::make_shared<RetailPortsDouble>();
  RetailReceiptFlow flow(prefs, ports);
  PaySaleReport sale;
  sale.orderId = QStringLiteral("1");
  sale.method = QStringLiteral("credit");
  sale.paymentStatus = QStringLiteral("paid");

  // Nothing remembered: the dialog; Print with the box ticked remembers it.
  flow.onSalePlaced(sale);
  ASSERT_TRUE(flow.isOpen());
  // The tick takes effect only with the button that follows: print() both prints and stores the
  // choice.
  flow.setRemember(true);
  flow.print();
  EXPECT_FALSE(flow.isOpen());
  // The receipt carries the readable name of the method, here "credit" as a credit card.
  EXPECT_EQ(ports->prints, QStringList({"1|" + translate(QStringLiteral("Credit Card"))}));
  EXPECT_EQ(prefs.getDataString(QString::fromLatin1(RetailReceiptPreference::kKey)), QStringLiteral("print"));

  // Remembered print: straight to paper.
  sale.orderId = QStringLiteral("2");
  sale.method = QStringLiteral("points");
  flow.onSalePlaced(sale);
  EXPECT_FALSE(flow.isOpen());
  EXPECT_EQ(ports->prints.last(), "2|" + translate(QStringLiteral("Points")));

  // Remembered skip: only the notice.
  RetailReceiptPreference::remember(prefs, RetailReceiptChoice::skip);
  flow.onSalePlaced(sale);
  // Still two prints, one from the dialog and one from the remembered choice: the skipped sale
  // adds none.
  EXPECT_EQ(ports->prints.size(), 2);
  EXPECT_EQ(ports->notices, QStringList({translate(QStringLiteral("Sale completed"))}));

  // Anything else counts as nothing remembered; closing otherwise prints
  // and remembers nothing, Skip without the box remembers nothing.
  prefs.putString(QString::fromLatin1(RetailReceiptPreference::kKey), QStringLiteral("later"));
  EXPECT_EQ(RetailReceiptPreference::load(prefs), std::nullopt);
  flow.onSalePlaced(sale);
  ASSERT_TRUE(flow.isOpen());
  // It was ticked for the first sale, so this also shows that the tick is not carried over to the
  // next dialog.
  EXPECT_FALSE(flow.remember()) << "the box starts unticked";
  flow.dismiss();
  // Dismissing left nothing remembered, so the same sale opens the dialog again and skip() has
  // something to answer.
  flow.onSalePlaced(sale);
  flow.skip();
  EXPECT_EQ(ports->prints.size(), 2);
  // The unknown value is ignored but not erased; only a ticked choice replaces it.
  EXPECT_EQ(prefs.getDataString(QString::fromLatin1(RetailReceiptPreference::kKey)), QStringLiteral("later"));
  // A method the flow has no name for gives no label, and not the raw method text.
  EXPECT_EQ(flow.methodLabel(QStringLiteral("qr")), std::nullopt);
  EXPECT_EQ(flow.methodLabel(QStringLiteral("instapay")), QStringLiteral("InstaPay"));
}

// ---- The points page ----

TEST_F(RetailScreenTest, ThePointsPagePicksACustomerAndPaysByPointsWithoutAnAmount)
{
  screen.open();
  EXPECT_TRUE(screen.methodOrder().contains(2)) << "points is offered once the customers are wired";
  PaymentPointsModel page;
  QAbstractItemModelTester tester(page.customers(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  page.setScreen(&screen);
  EXPECT_TRUE(page.empty());
  EXPECT_FALSE(page.hasSelected());
  // The text has letters, so it is sent as a name search and not as a phone search.
  page.search(QStringLiteral("Sa"));
  EXPECT_EQ(customers->lookup->searches, QStringList({"name:Sa"}));
  customers->lookup->rows_ = {customerRow("501", "Sara", 250), customerRow("502", "Omar", 0)};
  emit customers->lookup->changed();
  // Picking a row here attaches the customer to the cart straight away, without a further step.
  page.pick(0);
  EXPECT_TRUE(page.hasSelected());
  EXPECT_EQ(customers->cartId, QStringLiteral("501"));
  EXPECT_EQ(page.pointsText(), QStringLiteral("250 ") + translate(QStringLiteral("Points")) + QStringLiteral(" = ") +
                                   formatAmountByCode(25.0, QStringLiteral("SAR")));
  // Clearing the field empties the list; the chosen customer stays.
  page.search(QString());
  EXPECT_TRUE(page.empty());
  EXPECT_TRUE(page.hasSelected());
  // Without a rate the points are still listed but worth nothing, and the amount is shown as zero
  // instead of being left out.
  customers->rate.reset();
  EXPECT_TRUE(page.pointsText().endsWith(formatAmountByCode(0.0, QStringLiteral("SAR"))));

  // Keeps the placement open so that the second press below falls inside it.
  till->hold = true;
  page.pay();
  // The release must come after the placement has started waiting, because a signal emitted
  // earlier would be lost and the sale would hang.
  ASSERT_TRUE(vtest::waitUntil([&] { return page.placing(); }));
  page.pay();
  emit till->release.fired();
  ASSERT_TRUE(vtest::waitUntil([&] { return !page.placing(); }));
  ASSERT_EQ(till->placed.size(), 1u) << "Pay cannot be pressed again while the sale is placed";
  EXPECT_EQ(till->placed[0].method, QStringLiteral("points"));
  EXPECT_EQ(till->placed[0].paymentStatus, QStringLiteral("paid"));
  // Unlike a charge on the retail screen, this sale goes through the host's completion, whose
  // success view may open a little after the placement ends.
  EXPECT_TRUE(vtest::waitUntil([&] { return success.shown.size() == 1u; }))
      << "the host's sale completion takes a points sale";
}

}  // namespace
}  // namespace vel

namespace vel {
namespace {

// The verify over the wire: answers of every kind, including the error
// statuses whose bodies still say what the code is.
TEST(CustomerQrVerify, TheBackEndsAnswersOverTheWire)
{
  // Declared before the client that talks to it, so the back end is still there when the client is
  // destroyed.
  vtest::FakeBackend backend;
  vtest::MemoryPrefs prefs;
  HttpHelper http{prefs};
  vtest::installAuthRoutes(backend);
  vtest::installCustomerQrRoutes(backend);
  ASSERT_TRUE(vtest::startClientOn(backend, http));
  prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
  Json list = Json::array();
  list.push_back({{"id", 501}, {"name", "Sara"}, {"pivot", {{"points", 120}}}});
  // The back end's customer list is filled after the start but before the first verify, with 501
  // as its only entry.
  backend.seed()["customers"] = list;
  // The codes cover what the back end can say: "cust:501" is on the list and brings its record,
  // "cust:999" is well formed but not on it, and "custid:88" answers with an id alone.
  struct Case {
    const char* code;
    CustomerQrOutcome outcome;
    const char* id;
    bool record;
  };
  const Case cases[] = {
      {"cust:501", CustomerQrOutcome::customer, "501", true},
      {"custid:88", CustomerQrOutcome::customer, "88", false},
      {"custnoid", CustomerQrOutcome::error, "", false},
      {"table:4", CustomerQrOutcome::wrongCodeType, "", false},
      {"payment:9", CustomerQrOutcome::wrongCodeType, "", false},
      {"product:1", CustomerQrOutcome::wrongCodeType, "", false},
      {"elsewhere:3", CustomerQrOutcome::notFoundHere, "", false},
      {"cust:999", CustomerQrOutcome::notFoundHere, "", false},
      {"gibberish", CustomerQrOutcome::unsupported, "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    const CustomerQrResult r =
        vtest::resultOf([&] { return CustomerQrRepo::verify(http, QString::fromLatin1(c.code)); });
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.customerId, QString::fromLatin1(c.id));
    EXPECT_EQ(r.customer.has_value(), c.record);
  }
  // The last request came from the last case, and its body holds the scanned code and nothing
  // else.
  EXPECT_EQ(backend.requests().back().json(), Json({{"code", "gibberish"}}));
  // No back end: the failure outcome, never an exception.
  backend.stop();
  const CustomerQrResult offline =
      vtest::resultOf([&] { return CustomerQrRepo::verify(http, QStringLiteral("cust:501")); });
  EXPECT_EQ(offline.outcome, CustomerQrOutcome::error);
  // Lets whatever is still queued from the failed call run while the client and the preferences
  // exist.
  vtest::drainEvents();
}

}  // namespace
}  // namespace vel
