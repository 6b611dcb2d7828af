// The receipt layout screen over the real receipt settings store and the
// fake back end: what the template prints and what is locked for a Saudi
// store with and without a VAT number and for another country, server lock
// reasons, a link QR without a link, the device's paper width, one refresh
// at a time, a template that cannot be read, the dashboard link; then the
// screen itself as a cashier uses it, in Arabic and English.
#include "features/printing/receipts/receipt_layout_model.h"
#include "core/helpers/cache_helper.h"

#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtTest/QAbstractItemModelTester>
#include <QtTest/QTest>

#include <QCoroTask>
#include <nlohmann/json.hpp>

#include "app_root/app_providers.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/theme/app_tokens.h"
#include "core/time/clock.h"
#include "fake_backend.h"
#include "printer_settings_routes.h"
#include "qml_view_host.h"
#include "../services/printer_service_fixture.h"
#include "client_start.h"
#include "test_support.h"

namespace vel {
namespace {

using LayoutJson = nlohmann::ordered_json;

// The screen's view of the till over a real settings store.
class LayoutTestTill final : public ReceiptLayoutPorts {
 public:
  // The signed-in user's preferences are `userPrefs`, the test's store.
  LayoutTestTill(ReceiptSettingsStore& store, const CacheHelper& userPrefs) : store_(store), prefs_(userPrefs) {}
  // Only loadTemplate() looks at this flag. loadEffective() keeps reading the real store, so a
  // test can reach the model's failed-read path without damaging what is saved.
  bool failReads = false;
  int refreshes = 0;
  QList<PrinterPaperSize> papers;
  ReceiptSettings loadTemplate() override {
    if (failReads) throw std::runtime_error("template unreadable");
    return store_.loadTemplate();
  }
  ReceiptSettings loadEffective() override { return store_.load(false); }
  std::vector<ReceiptLock> lockReasons() override { return store_.lockReasons(); }
  // The count goes up before the store is awaited, so a call is recorded even while its request is
  // pending or when it fails.
  QCoro::Task<void> refresh() override {
    ++refreshes;
    co_await store_.refresh();
  }
  // Recording the call and still forwarding it lets a test check both how often the model asked
  // and what the store kept.
  void setPaperSize(PrinterPaperSize paper) override {
    papers << paper;
    store_.setPaperSize(paper);
  }
  const CacheHelper* prefs() const override { return &prefs_; }
  QString dashboardAddress() const override { return QStringLiteral("https://dashboard.velmora.test/"); }
  QString publicSiteAddress() const override { return QStringLiteral("https://velmora.test"); }
  QString webDomain() const override { return QStringLiteral("velmora.test"); }

 private:
  // Both references are borrowed. The fixture declares the till after the store and inherits the
  // preferences, so the till is destroyed before either.
  ReceiptSettingsStore& store_;
  const CacheHelper& prefs_;
};

// Catches what the screen opens in the browser.
class LayoutUrlCatcher : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  // QDesktopServices finds this slot by the name passed to setUrlHandler, so renaming it means
  // changing those strings too.
  void open(const QUrl& url) { opened << url; }
};

class ReceiptLayoutTest : public vtest::PrinterServiceFixture {
 protected:
  // The routes go onto the back end before the client starts on it. The language is set each time
  // because I18n is a process-wide instance and some tests here leave it in Arabic.
  void SetUp() override {
    PrinterServiceFixture::SetUp();
    vtest::installPrinterSettingsRoutes(backend);
    ASSERT_TRUE(vtest::startClientOn(backend, http));
    prefs.putString(QStringLiteral("token"), QStringLiteral("demo-token-102"));
    I18n::instance().setCurrentLanguage(QStringLiteral("en"));
  }
  // The view goes first, while the till and the providers its engine was served from still exist;
  // only then is the port cleared. The environment variable belongs to the whole process and would
  // otherwise carry over into later tests.
  void TearDown() override {
    view.reset();
    providers.qml().put<vel::ReceiptLayoutPorts>(nullptr);
    qunsetenv("VELMORA_API_BASE_URL");
    PrinterServiceFixture::TearDown();
  }
  // Writes the signed-in user as the login JSON under "userdata". An empty `vat` stands for a
  // store without a tax number. Tests call this before they give the model its till.
  void signIn(const char* country, const char* vat) {
    const LayoutJson store = {{"id", "12"},          {"country", country},        {"tax_registration_number", vat},
                              {"name", "Velmora Café"}, {"name_ar", "مقهى فيلمورا"}, {"name_en", "Velmora Cafe"},
                              {"logo", "https://cdn.velmora.test/logo.png"}};
    const LayoutJson login = {
        {"user", {{"id", "101"}, {"store_id", "12"}, {"branch_id", "7"}, {"name_ar", "سارة"}, {"name_en", "Sara"},
                  {"store", store}}},
        {"branches", LayoutJson::array()}};
    // Waiting for the write means a model created on the next line already finds this user.
    prefs.putString(QStringLiteral("userdata"), QString::fromStdString(login.dump())).waitForFinished();
  }
  // The store serves this template and these locks; the till fetches them.
  void serve(LayoutJson receipt, LayoutJson locks = LayoutJson::array()) {
    // `receipt` is the function's own copy, so callers list only the fields their test is about
    // and the schema is added here.
    receipt["schema"] = 2;
    // The whole entry is replaced, not merged: a second serve() drops the earlier template and
    // locks.
    backend.seed()["printer_settings"] = {{"receipt", receipt}, {"receipt_version", "2"}, {"locks", locks}};
    // This refreshes the store directly, not through the till, so `till.refreshes` stays as it was
    // while fetches() goes up.
    vtest::resultOf([this] { return store.refresh(); });
  }
  // Returns a pointer into the model's own rows, or null for an unknown key. Look the row up again
  // after load() instead of keeping the pointer.
  static const ReceiptLayoutRow* row(ReceiptLayoutModel& m, const QString& key) {
    for (const auto& r : rowsOf(m.printedRows()))
      if (r.key == key) return &r;
    return nullptr;
  }
  static const std::vector<ReceiptLayoutRow>& rowsOf(QAbstractItemModel* model) {
    // The cast is unchecked, so the caller must pass a model that really holds ReceiptLayoutRow;
    // lines() has the same condition for ReceiptLayoutLine.
    return static_cast<ListModel<ReceiptLayoutRow>*>(model)->rows();
  }
  static QStringList lines(QAbstractItemModel* model) {
    QStringList out;
    for (const auto& l : static_cast<ListModel<ReceiptLayoutLine>*>(model)->rows()) out << l.text;
    return out;
  }
  // This is a running total that includes the requests made by serve(), so tests take a count
  // first and compare against it.
  int fetches() const { return int(backend.requestsTo(QStringLiteral("/api/store/printer-settings")).size()); }

  // The order of these members matters: each is built from ones above it, and destruction runs in
  // reverse, so the view goes first and the back end last.
  vtest::FakeBackend backend;
  HttpHelper http{prefs};
  // The printer service belongs to the base fixture, so the shared pointer gets a deleter that
  // does nothing; a normal one would destroy the service a second time.
  ReceiptSettingsStore store{prefs,
                             std::shared_ptr<BluetoothPosPrinterService>(&service, [](BluetoothPosPrinterService*) {}),
                             std::make_shared<PrinterSettingsRemoteDataSource>(http)};
  LayoutTestTill till{store, prefs};
  // The holders a root would serve the screen's engine.
  AppProviders providers{http, prefs};
  std::unique_ptr<QQuickView> view;
};

TEST_F(ReceiptLayoutTest, SaudiStoreWithoutVatLocksTheLegalRows) {
  signIn("SA", "");
  serve({{"qr_mode", "landing"}, {"qr_url", "https://velmora.test/s/12"}});
  ReceiptLayoutModel m;
  m.setTill(&till);
  // The tester stays attached for the rest of the test, so the language change below is checked
  // against the item model rules too, and a violation aborts the run.
  QAbstractItemModelTester tester(m.printedRows(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  EXPECT_TRUE(m.vatBanner());
  ASSERT_TRUE(row(m, "show_tax_number"));
  EXPECT_TRUE(row(m, "show_tax_number")->locked);
  EXPECT_TRUE(row(m, "invoice_title")->locked);
  EXPECT_EQ(row(m, "invoice_title")->label, "Invoice title: " + m.shownSettings()->invoiceTitle(false));
  EXPECT_EQ(row(m, "show_tax_number")->accessibleName, "Tax number: shown · legally locked");
  // The logo row shows that the legal lock covers particular rows, not the whole receipt.
  EXPECT_FALSE(row(m, "show_logo")->locked);
  // Several rows are locked but one line is expected: the lines list reasons, not rows.
  EXPECT_EQ(lines(m.lockLines()), QStringList{"🔒 Required by law — always printed, whatever the settings."});
  EXPECT_EQ(m.previewVatLine(), "VAT No: not registered");
  EXPECT_EQ(m.previewCashierLine(), "Cashier: Sara");
  EXPECT_EQ(m.previewStoreName(), "Velmora Cafe");

  // There is no load() after the switch, so the texts must follow the language by themselves. The
  // store name moves from `name_en` to `name_ar`.
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  EXPECT_EQ(m.previewStoreName(), QStringLiteral("مقهى فيلمورا"));
  EXPECT_EQ(lines(m.lockLines()), QStringList{QStringLiteral("🔒 مطلوب قانونًا — بيتطبع دايمًا مهما كانت الإعدادات.")});
}

TEST_F(ReceiptLayoutTest, SaudiStoreWithVatPrintsTheZatcaQrWhateverTheTemplateChose) {
  FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
  signIn("SA", "300000000000003");
  // The template asks for no QR at all, so the shown and locked QR row below can only come from
  // the country and the tax number.
  serve({{"qr_mode", "none"}});
  ReceiptLayoutModel m;
  m.setTill(&till);
  EXPECT_FALSE(m.vatBanner());
  const ReceiptLayoutRow* qr = row(m, "qr_mode");
  ASSERT_TRUE(qr);
  EXPECT_EQ(qr->label, "QR: ZATCA");
  EXPECT_TRUE(qr->shown);
  EXPECT_TRUE(qr->locked);
  EXPECT_FALSE(m.previewQr().isEmpty());
  EXPECT_EQ(m.previewQrCaption(), "Tax invoice QR");
  EXPECT_EQ(m.previewVatLine(), "VAT No: 300000000000003");
}

TEST_F(ReceiptLayoutTest, LocksComeFromTheServerWithTheirReasons) {
  // The tax number is empty here as well, yet no row is locked: the legal locks depend on the
  // country.
  signIn("EG", "");
  serve({{"qr_mode", "order"}});
  ReceiptLayoutModel m;
  m.setTill(&till);
  for (const auto& r : rowsOf(m.printedRows())) EXPECT_FALSE(r.locked) << r.key.toStdString();
  EXPECT_TRUE(lines(m.lockLines()).isEmpty());
  // In order mode the preview needs no `qr_url`; it builds a link on the till's web domain with a
  // sample order number.
  EXPECT_EQ(m.previewQr(), "https://velmora.test/o/123456");
  EXPECT_TRUE(m.previewQrCaption().isEmpty());

  // The language is English, yet the Arabic text is expected, so an empty `reason_en` falls back
  // to `reason_ar`. Three locks give one line: the repeated reason appears once and the lock
  // without a reason adds nothing.
  serve({{"qr_mode", "order"}},
        LayoutJson::array({{{"key", "show_customer"}, {"reason_ar", "سياسة المحل"}, {"reason_en", ""}},
                           {{"key", "show_table"}, {"reason_ar", "سياسة المحل"}},
                           {{"key", "show_logo"}}}));
  // serve() changes only the store, so the model is told to read it again.
  m.load();
  EXPECT_EQ(lines(m.lockLines()), QStringList{QStringLiteral("🔒 سياسة المحل")});
  EXPECT_TRUE(row(m, "show_table") && !row(m, "show_table")->locked);  // the table row has no lock key
  EXPECT_FALSE(lines(m.lockLines()).isEmpty());
}

TEST_F(ReceiptLayoutTest, LinkModeWithoutAnHttpsLinkPrintsNoQr) {
  signIn("EG", "");
  serve({{"qr_mode", "landing"}, {"qr_url", "http://velmora.test/s/12"}});
  ReceiptLayoutModel m;
  m.setTill(&till);
  // The row stays in the list and its label still names the chosen mode; only `shown` turns false.
  EXPECT_FALSE(row(m, "qr_mode")->shown);
  EXPECT_EQ(row(m, "qr_mode")->label, "QR: Store's link");
  EXPECT_TRUE(m.qrNoLinkLine());
  EXPECT_TRUE(m.previewQr().isEmpty());
}

TEST_F(ReceiptLayoutTest, PaperWidthIsThisDevicesOwnAndSurvivesReopening) {
  signIn("EG", "");
  // The template says 80 mm, so a 58 mm result further down can only be the device's own choice.
  serve({{"paper_size", "mm80"}});
  {
    // This model is gone before the second one is made, so the second can learn the width only
    // from what was saved.
    ReceiptLayoutModel m;
    m.setTill(&till);
    EXPECT_EQ(m.paper(), "mm80");
    EXPECT_EQ(m.previewWidth(), 300);
    m.choosePaper("mm80");  // already shown: nothing
    EXPECT_TRUE(till.papers.isEmpty());
    m.choosePaper("mm58");
    EXPECT_EQ(m.previewWidth(), 220);
    EXPECT_EQ(m.qrSize(), 96);
    EXPECT_EQ(till.papers, QList<PrinterPaperSize>{PrinterPaperSize::mm58});
    m.choosePaper("a4");  // not a width
    EXPECT_EQ(till.papers.size(), 1);
  }
  // The choice is stored as an override beside the template, which keeps its 80 mm.
  EXPECT_EQ(store.readOverrides().paperSize, PrinterPaperSize::mm58);
  EXPECT_EQ(store.loadTemplate().paperSize, PrinterPaperSize::mm80);
  ReceiptLayoutModel again;
  again.setTill(&till);
  EXPECT_EQ(again.paper(), "mm58");
}

TEST_F(ReceiptLayoutTest, OneRefreshAtATimeAndAFailedReadShowsTheDefault) {
  signIn("EG", "");
  serve({{"show_customer", false}});
  ReceiptLayoutModel m;
  m.setTill(&till);
  const int before = fetches();
  // The back end starts failing only after serve() has stored a good template, the one the model
  // must keep showing.
  setPrinterSettingsBehaviour(backend, QStringLiteral("error"));
  // refresh() returns while its request is still pending, which is what lets the second call
  // overlap the first.
  m.refresh();
  EXPECT_TRUE(m.refreshing());
  m.refresh();
  ASSERT_TRUE(vtest::waitUntil([&] { return !m.refreshing(); }));
  EXPECT_EQ(till.refreshes, 1);
  EXPECT_EQ(fetches(), before + 1);
  EXPECT_FALSE(m.loadFailed());  // a failed refresh is silent
  EXPECT_FALSE(row(m, "show_customer")->shown);

  till.failReads = true;
  m.load();
  EXPECT_TRUE(m.loadFailed());
  // The served template hides the customer and the default shows it, so this value tells the two
  // apart.
  EXPECT_TRUE(row(m, "show_customer")->shown);  // the default template
}

TEST_F(ReceiptLayoutTest, DashboardOpensTheStorePrinterSettingsPage) {
  LayoutUrlCatcher catcher;
  // The handler is process-wide and takes over https links, so no browser opens. It must be
  // removed before the local `catcher` is destroyed.
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
  ReceiptLayoutModel m;
  m.setTill(&till);
  EXPECT_TRUE(m.openDashboard());
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  // The till's dashboard address ends in a slash, and the expected URL has just one between host
  // and path.
  EXPECT_EQ(catcher.opened, QList<QUrl>{QUrl("https://dashboard.velmora.test/dashboard/settings/printers")});
}

class ReceiptLayoutScreenTest : public ReceiptLayoutTest {
 protected:
  void SetUp() override {
    ReceiptLayoutTest::SetUp();
    AppFonts::registerAppFonts();
    // The till has to be in the providers before show() serves them to the engine.
    providers.qml().put<vel::ReceiptLayoutPorts>(&till);
  }
  // `beforeCreate` serves the providers to the engine before the screen is built, so its first
  // bindings already find the till.
  void show(QSize size) {
    QString why;
    view = vtest::showQml("import Velmora\nReceiptLayoutScreen {}",
                          {.size = size, .beforeCreate = [this](QQuickView& v) { providers.serve(*v.engine()); }}, &why);
    ASSERT_TRUE(view) << why.toStdString();
  }
  QQuickItem* find(const QString& name) { return vtest::findItem(view->contentItem(), name); }
  // The item is looked up afresh on every try, so one created late is still found. A width above
  // zero means the layout has reached it. After a timeout the last lookup is returned, which is
  // null if nothing had that name.
  QQuickItem* waitFor(const QString& name) {
    QQuickItem* hit = nullptr;
    vtest::waitUntil([&] { return (hit = find(name)) && hit->width() > 0 && hit->isVisible(); });
    return hit;
  }
  // Sends a real mouse click to the item's centre in window coordinates, so it takes the same
  // route as a cashier's click. Draining events lets the handlers finish before the test goes on.
  void click(const QString& name) {
    QQuickItem* item = waitFor(name);
    ASSERT_TRUE(item) << name.toStdString();
    const QPointF c = item->mapToScene(QPointF(item->width() / 2, item->height() / 2));
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, c.toPoint());
    vtest::drainEvents();
  }
  QImage shot() {
    // The pointer rests in the middle, over no button.
    QTest::mouseMove(view.get(), QPoint(view->width() / 2, view->height() - 4));
    vtest::drainEvents();
    return vtest::settledGrab(view.get());
  }
};

TEST_F(ReceiptLayoutScreenTest, CashierPicks58mmAndRefreshesInArabic) {
  // The shot is compared with a stored picture, so the time is fixed to keep it the same on every
  // run.
  FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
  I18n::instance().setCurrentLanguage(QStringLiteral("ar"));
  signIn("SA", "");
  serve({{"qr_mode", "landing"},
         {"qr_url", "https://velmora.test/s/12"},
         {"footer", {{"wifi", {{"on", true}, {"ssid", "Velmora"}, {"password", "12345678"}}}}}});
  show({1200, 900});
  QQuickItem* preview = waitFor("receipt-preview");
  ASSERT_TRUE(preview);
  // The template names no paper size, so this is the 80 mm default; the model test pairs 300 with
  // 80 mm and 220 with 58 mm.
  EXPECT_EQ(preview->width(), 300);
  ASSERT_TRUE(waitFor("receipt-layout-vat-banner"));
  ASSERT_TRUE(waitFor("receipt-layout-row-lock.show_tax_number"));
  EXPECT_TRUE(vtest::compareShot(shot(), "receipt_layout_sa_no_vat_ar.png"));

  click("receipt-layout-paper.mm58");
  EXPECT_EQ(preview->width(), 220);
  EXPECT_EQ(store.readOverrides().paperSize, PrinterPaperSize::mm58);

  const int before = fetches();
  click("receipt-layout-refresh");
  // The first wait sees the request arrive at the back end; the second waits until the button is
  // enabled again, when the refresh has ended.
  ASSERT_TRUE(vtest::waitUntil([&] { return fetches() == before + 1; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return till.refreshes == 1 && find("receipt-layout-refresh")->isEnabled(); }));
  EXPECT_EQ(preview->width(), 220);  // the device's width outlives the refresh
}

TEST_F(ReceiptLayoutScreenTest, EnglishSaudiStoreWithVatOnANarrowWindow) {
  FakeClock clock(QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC));
  signIn("SA", "300000000000003");
  serve({{"qr_mode", "zatca"}});
  show({700, 1900});
  QQuickItem* panel = waitFor("receipt-layout-panel");
  QQuickItem* preview = waitFor("receipt-preview");
  ASSERT_TRUE(panel && preview);
  // Below 820 pixels the preview follows the panel.
  EXPECT_GT(preview->mapToScene(QPointF(0, 0)).y(), panel->mapToScene(QPointF(0, panel->height())).y() - 1);
  ASSERT_TRUE(waitFor("receipt-preview-qr"));
  // find() is used because the banner should not be there; waitFor() would spend its whole
  // timeout. Absent and hidden both count.
  QQuickItem* vatBanner = find("receipt-layout-vat-banner");
  EXPECT_TRUE(!vatBanner || !vatBanner->isVisible());
  EXPECT_TRUE(vtest::compareShot(shot(), "receipt_layout_sa_vat_en.png"));

  LayoutUrlCatcher catcher;
  QDesktopServices::setUrlHandler(QStringLiteral("https"), &catcher, "open");
  click("receipt-layout-open-dashboard");
  QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
  // Only the count matters here; the model test checks the address itself.
  EXPECT_EQ(catcher.opened.size(), 1);
}

}  // namespace
}  // namespace vel

#include "receipt_layout_test.moc"
