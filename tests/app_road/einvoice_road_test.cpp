// The demo café is a Saudi VAT-registered store, as its back end signs it
// in: a cash sale's receipt carries the e-invoice QR code, holding the
// seller, its VAT number, the time of the sale, its total and its VAT as
// the back end booked them. The code is read back from the paper the
// printer received.
#include <QImage>
#include <QQuickItem>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <vector>

#include "core/money/decimal.h"
#include "core/qr/qr_code.h"
#include "core/time/clock.h"
#include "demo_routes.h"
#include "fake_printer.h"
#include "till_road_fixture.h"

namespace vel {
namespace {

using EInvoiceJson = nlohmann::ordered_json;

// A finder square's centre on a page, in pixels, and its width.
struct EInvoiceFinder {
  double x = 0;
  double y = 0;
  double width = 0;
  int hits = 0;
};

bool einvoiceDark(const QImage& page, int x, int y)
{
  return x >= 0 && y >= 0 && x < page.width() && y < page.height() && qGray(page.pixel(x, y)) < 128;
}

// Whether five runs read as a finder square's cross-section: dark, light,
// dark three times as wide, light, dark.
bool einvoiceFinderRuns(const std::array<int, 5>& runs)
{
  int total = 0;
  for (int r : runs) total += r;
  if (total < 7) return false;
  const double unit = total / 7.0;
  const std::array<double, 5> want{1, 1, 3, 1, 1};
  for (int i = 0; i < 5; ++i)
    if (std::abs(runs[i] - want[i] * unit) > unit * want[i] * 0.5 + 0.5) return false;
  return true;
}

// The runs of one line of pixels about `centre` (a column when `vertical`).
bool einvoiceCrossesFinder(const QImage& page, int cx, int cy, bool vertical)
{
  const auto dark = [&](int d) { return vertical ? einvoiceDark(page, cx, cy + d) : einvoiceDark(page, cx + d, cy); };
  if (!dark(0)) return false;
  std::array<int, 5> runs{};
  int up = 0;
  while (dark(-up - 1)) ++up;
  int down = 0;
  while (dark(down + 1)) ++down;
  runs[2] = up + down + 1;
  int at = -up - 1;
  for (int r : {1, 0}) {
    const bool wantDark = r == 0;
    while (at > -400 && dark(at) == wantDark) ++runs[r], --at;
  }
  at = down + 1;
  for (int r : {3, 4}) {
    const bool wantDark = r == 4;
    while (at < 400 && dark(at) == wantDark) ++runs[r], ++at;
  }
  return einvoiceFinderRuns(runs);
}

// The module matrix of a QR code of `modules` a side printed on `page`,
// sampled over its square, which its top-left finder square leads to; empty
// when the page shows none.
QrMatrix einvoiceReadQr(const QImage& page, int modules)
{
  std::vector<EInvoiceFinder> found;
  for (int y = 0; y < page.height(); ++y) {
    std::array<int, 5> runs{};
    int filled = 0;
    bool last = false;
    int run = 0;
    for (int x = 0; x <= page.width(); ++x) {
      const bool d = x < page.width() && einvoiceDark(page, x, y);
      if (x > 0 && d == last) {
        ++run;
        continue;
      }
      if (x > 0) {
        // A run just ended; keep the last five, the first of them dark.
        if (filled == 5) std::rotate(runs.begin(), runs.begin() + 1, runs.end());
        runs[std::min(filled, 4)] = run;
        filled = std::min(filled + 1, 5);
        if (filled == 5 && last && einvoiceFinderRuns(runs)) {
          const int total = runs[0] + runs[1] + runs[2] + runs[3] + runs[4];
          const int cx = x - runs[4] - runs[3] - runs[2] / 2 - 1;
          if (einvoiceCrossesFinder(page, cx, y, true)) {
            auto near = std::find_if(found.begin(), found.end(), [&](const EInvoiceFinder& f) {
              return std::abs(f.x - cx) < total && std::abs(f.y - y) < total;
            });
            if (near == found.end()) {
              found.push_back({double(cx), double(y), double(total), 1});
            } else {
              near->x = (near->x * near->hits + cx) / (near->hits + 1);
              near->y = (near->y * near->hits + y) / (near->hits + 1);
              ++near->hits;
            }
          }
        }
      }
      last = d;
      run = 1;
    }
  }
  // A finder square is crossed by as many rows as its middle is high, and
  // the code's top-left one has its top-right twin level with it (a run of
  // data modules or letters may read as one on a few rows).
  std::erase_if(found, [](const EInvoiceFinder& f) { return f.hits < f.width / 7.0 * 2; });
  const auto hasTwin = [&](const EInvoiceFinder& f) {
    return std::any_of(found.begin(), found.end(), [&](const EInvoiceFinder& o) {
      return o.x - f.x > 3 * f.width && std::abs(o.y - f.y) < f.width / 3 && std::abs(o.width - f.width) < f.width / 3;
    });
  };
  std::vector<EInvoiceFinder> corners;
  std::copy_if(found.begin(), found.end(), std::back_inserter(corners), hasTwin);
  if (corners.empty()) return {};
  const EInvoiceFinder topLeft =
      *std::min_element(corners.begin(), corners.end(), [](const auto& a, const auto& b) { return a.x + a.y < b.x + b.y; });
  // The code's edges: the finder's outer ring on the left and the top, and
  // the last dark module of its first row and column, where the other two
  // finders end.
  const int cx = int(topLeft.x), cy = int(topLeft.y), w = int(topLeft.width);
  int left = cx - w;
  while (left < cx && !einvoiceDark(page, left, cy)) ++left;
  int top = cy - w;
  while (top < cy && !einvoiceDark(page, cx, top)) ++top;
  const double guess = topLeft.width / 7.0;
  const int reach = int(modules * guess * 1.1);
  int right = left + reach;
  while (right > left && !einvoiceDark(page, right, int(top + guess / 2))) --right;
  int bottom = top + reach;
  while (bottom > top && !einvoiceDark(page, int(left + guess / 2), bottom)) --bottom;
  const double pitchX = (right - left + 1) / double(modules);
  const double pitchY = (bottom - top + 1) / double(modules);
  QrMatrix m;
  m.size = modules;
  m.modules.resize(modules * modules);
  for (int row = 0; row < modules; ++row)
    for (int col = 0; col < modules; ++col)
      m.modules[row * modules + col] = einvoiceDark(page, int(left + (col + 0.5) * pitchX), int(top + (row + 0.5) * pitchY));
  return m;
}

// The e-invoice code's text: five tag-length-value records of UTF-8 bytes,
// in Base64.
QString einvoiceTlv(const std::vector<QString>& values)
{
  QByteArray bytes;
  int tag = 1;
  for (const QString& v : values) {
    const QByteArray utf8 = v.toUtf8();
    bytes.append(char(tag++));
    bytes.append(char(utf8.size()));
    bytes.append(utf8);
  }
  return QString::fromLatin1(bytes.toBase64());
}

class EInvoiceRoad : public vtest::TillRoad {
 protected:
  void SetUp() override
  {
    vtest::installDemoRoutes(backend);
    ASSERT_TRUE(printer.start());
    TillRoad::SetUp();
  }
  EInvoiceJson orders() { return backend.seed().value("orders", EInvoiceJson::array()); }

  vtest::FakePrinter printer;
};

TEST_F(EInvoiceRoad, ACashSalesReceiptCarriesTheEInvoiceCodeOfTheBookedOrder)
{
  signInAsCashier();
  openShiftFromItsPane();
  ASSERT_NO_FATAL_FAILURE(connectPrinter(printer));
  const int before = vtest::escPosCuts(printer.allBytes());
  const int connectionsBefore = printer.connections();

  OrderDetailsCubit* cart = root->core().providers().orderDetailsCubit();
  click("pos-nav-menu");
  ASSERT_TRUE(waitFor("product-tile-1"));
  ASSERT_TRUE(vtest::waitForAnimations(view.get()));
  click("product-tile-1");
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->lineCount() == 1; }));
  ASSERT_TRUE(vtest::waitUntil([&] { return cart->readyToCharge(); }, std::chrono::seconds(10)));
  ASSERT_TRUE(tapUntil("cart-pay", [&] { return find("pay-host") != nullptr; }));
  click("pay-method-1");
  ASSERT_TRUE(waitFor("pay-page-cash"));
  for (const char* key : {"numpad-1", "numpad-0", "numpad-0"}) click(QString::fromLatin1(key));
  // The time on the code is the till's at the sale, to the second.
  FakeClock clock{QDateTime(QDate(2026, 3, 1), QTime(23, 30, 15), Qt::LocalTime)};
  click("cash-confirm");
  ASSERT_TRUE(vtest::waitUntil([&] { return orders().size() == 1; }, std::chrono::seconds(20)));
  // The receipt and, with no kitchen screen, the kitchen ticket.
  ASSERT_TRUE(vtest::waitUntil([&] { return vtest::escPosCuts(printer.allBytes()) == before + 2; }, std::chrono::seconds(30)));
  const EInvoiceJson order = orders()[0];

  const auto amount = [&](const char* key) {
    const std::optional<Decimal> d = Decimal::parse(QString::fromStdString(order.value(key, std::string())));
    return d ? d->toFixed(2) : QString();
  };
  const EInvoiceJson& store = std::as_const(backend).seed()["store"];
  const QString expected = einvoiceTlv({QString::fromStdString(store["name_ar"].get<std::string>()),
                                        QString::number(store["tax_registration_number"].get<qint64>()),
                                        Clock::now().toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss")) + u'Z',
                                        amount("total_price"), amount("tax_amount")});
  EXPECT_EQ(amount("total_price"), QStringLiteral("10.35"));
  EXPECT_EQ(amount("tax_amount"), QStringLiteral("1.35"));
  const QrMatrix want = QrEncoder::encode(expected, QrErrorLevel::medium);
  ASSERT_FALSE(want.isEmpty());

  bool seen = false;
  int codes = 0;
  for (int c = connectionsBefore; c < printer.connections(); ++c)
    for (const QImage& page : printer.rasters(c)) {
      const QrMatrix read = einvoiceReadQr(page, want.size);
      codes += read.isEmpty() ? 0 : 1;
      seen = seen || read.modules == want.modules;
    }
  EXPECT_GT(codes, 0) << "the receipt shows a QR code";
  EXPECT_TRUE(seen) << "the receipt's code holds " << expected.toStdString();
}

}  // namespace
}  // namespace vel
