/*
 * Works out how an order can be paid in parts. SplitOrder::fromJson reads the lines and the checks
 * already taken; the live checks then decide which quantities and how much money are left, and
 * checkAmount prices a new pick of lines from that. splitCheckBody and splitCheckSignature turn
 * the same pick into the request and into a text that identifies it. SplitCheckPayment is the part
 * that keeps state between attempts: the key of the current signature, and what was sent while its
 * outcome is open.
 */
#include "features/tables/domain/split_checks.h"

#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

#include "core/errors/failures.h"
#include "core/utils/json_readers.h"
#include "core/utils/uuid_v4.h"

namespace vel {

namespace {

// Half of the 0.001 step that splitQty rounds to. A difference this small is rounding noise from
// summing doubles, not a quantity left to pay.
constexpr double kSplitQtySlack = 0.0005;

QString splitJsonText(const nlohmann::ordered_json& obj, std::string_view key)
{
  return coerceString(jsonField(obj, key)).value_or(QString());
}

// The shortest text that reads back as the quantity, with at least one
// decimal (1.0, 0.5, 0.333).
QString splitQtyText(double q)
{
  QString t = QString::number(q, 'g', QLocale::FloatingPointShortest);
  // The exponent test keeps a text such as "1e-05" from having ".0" put after it.
  if (!t.contains(u'.') && !t.contains(u'e')) t += QStringLiteral(".0");
  return t;
}

}  // namespace

// Goes through Decimal to round to three places: a third becomes 0.333 and 0.0005 becomes 0.001. A
// value Decimal cannot take gives 0.
double splitQty(double quantity)
{
  const std::optional<Decimal> d = Decimal::fromDouble(quantity);
  return d ? d->roundHalfAwayFromZero(3).toDouble() : 0;
}

// The smallest amount at that many decimals: 2 gives 0.01, 0 gives 1. Counts outside 0 to 6 are
// pulled to the nearer end.
Decimal splitUnit(int decimals)
{
  Decimal unit(1);
  for (int i = 0; i < std::clamp(decimals, 0, 6); ++i) unit = unit / Decimal(10);
  return unit;
}

QString SplitLine::name(bool arabic) const
{
  const QString first = (arabic ? nameAr : nameEn).trimmed();
  if (!first.isEmpty()) return first;
  const QString second = (arabic ? nameEn : nameAr).trimmed();
  return second.isEmpty() ? QStringLiteral("—") : second;
}

// Names only the dead statuses, so an empty or unfamiliar status counts as live and its check
// still covers quantity and money.
bool PaidCheck::live() const
{
  const QString s = status.toLower();
  return s != u"voided" && s != u"failed" && s != u"canceled" && s != u"cancelled";
}

SplitOrder SplitOrder::fromJson(const nlohmann::ordered_json& json)
{
  SplitOrder o;
  o.id = splitJsonText(json, "id");
  o.number = splitJsonText(json, "order_number_display").trimmed();
  // Falls back to the plain number padded to three digits: 7 reads "007", 1234 stays "1234".
  if (o.number.isEmpty()) {
    if (const std::optional<qint64> n = coerceInt(jsonField(json, "order_number")))
      o.number = QString::number(*n).rightJustified(3, u'0');
    else o.number = QStringLiteral("—");
  }
  o.total = coerceDecimal(jsonField(json, "total_price")).value_or(Decimal());
  o.paymentStatus = splitJsonText(json, "payment_status");
  o.status = splitJsonText(json, "status").toLower();
  for (const nlohmann::ordered_json& item : coerceMapList(jsonField(json, "items"))) {
    SplitLine l;
    l.id = splitJsonText(item, "id");
    // Picks and checks refer to lines by id, so a line without one could never be matched and is
    // dropped.
    if (l.id.isEmpty()) continue;
    const nlohmann::ordered_json& product = jsonField(item, "product");
    const nlohmann::ordered_json& names = product.is_object() ? product : item;
    l.nameAr = splitJsonText(names, "name_ar");
    l.nameEn = splitJsonText(names, "name_en");
    // Each language falls back to the item by itself, so a product with just an English name can
    // still take its Arabic one from the item.
    if (product.is_object()) {
      if (l.nameAr.isEmpty()) l.nameAr = splitJsonText(item, "name_ar");
      if (l.nameEn.isEmpty()) l.nameEn = splitJsonText(item, "name_en");
    }
    l.quantity = coerceDouble(jsonField(item, "quantity")).value_or(0);
    l.totalPrice = coerceDecimal(jsonField(item, "total_price")).value_or(Decimal());
    const QString st = splitJsonText(item, "item_status").toLower();
    // Inactive lines stay in `lines`, where lineById still finds them; openLines leaves them out.
    l.active = st != u"canceled" && st != u"cancelled" && st != u"rejected";
    o.lines.push_back(std::move(l));
  }
  for (const nlohmann::ordered_json& check : coerceMapList(jsonField(json, "split_checks"))) {
    PaidCheck c;
    c.tenderId = splitJsonText(check, "tender_id");
    c.checkNo = int(std::trunc(coerceDouble(jsonField(check, "check_no")).value_or(0)));
    c.method = splitJsonText(check, "method");
    c.amount = coerceDecimal(jsonField(check, "amount")).value_or(Decimal());
    c.status = splitJsonText(check, "status");
    for (const nlohmann::ordered_json& item : coerceMapList(jsonField(check, "items"))) {
      PaidCheckItem i;
      i.itemId = splitJsonText(item, "order_item_id");
      if (i.itemId.isEmpty()) continue;
      i.amount = coerceDecimal(jsonField(item, "amount")).value_or(Decimal());
      i.quantity = coerceDouble(jsonField(item, "quantity")).value_or(0);
      c.items.push_back(std::move(i));
    }
    o.checks.push_back(std::move(c));
  }
  // Stable, so checks with the same number keep the order of the answer.
  std::stable_sort(o.checks.begin(), o.checks.end(),
                   [](const PaidCheck& a, const PaidCheck& b) { return a.checkNo < b.checkNo; });
  return o;
}

std::vector<PaidCheck> SplitOrder::liveChecks() const
{
  std::vector<PaidCheck> out;
  for (const PaidCheck& c : checks)
    if (c.live()) out.push_back(c);
  return out;
}

double SplitOrder::coveredQty(const QString& lineId) const
{
  double sum = 0;
  for (const PaidCheck& c : checks)
    if (c.live())
      for (const PaidCheckItem& i : c.items)
        if (i.itemId == lineId) sum += i.quantity;
  return sum;
}

// With 3 ordered and live checks covering 1 and 0.5, 1.5 is left. A line covered beyond its
// quantity gives 0, never a negative.
double SplitOrder::leftQty(const SplitLine& line) const
{
  const double left = line.quantity - coveredQty(line.id);
  return left > kSplitQtySlack ? splitQty(left) : 0;
}

std::vector<SplitLine> SplitOrder::openLines() const
{
  std::vector<SplitLine> out;
  for (const SplitLine& l : lines)
    if (l.active && leftQty(l) > 0) out.push_back(l);
  return out;
}

// Points into `lines`: it is valid only while this order lives and its lines are not changed. Null
// when no line has the id.
const SplitLine* SplitOrder::lineById(const QString& id) const
{
  for (const SplitLine& l : lines)
    if (l.id == id) return &l;
  return nullptr;
}

Decimal SplitOrder::paidByChecks() const
{
  Decimal sum;
  for (const PaidCheck& c : checks)
    if (c.live()) sum += c.amount;
  return sum;
}

// Checks worth more than the total leave zero, not a negative amount.
Decimal SplitOrder::remainingDue(int decimals) const
{
  const Decimal left = total - paidByChecks();
  return left > Decimal() ? left.roundHalfAwayFromZero(decimals) : Decimal();
}

bool SplitOrder::isPaid() const
{
  // Lower-cased here because fromJson keeps paymentStatus as sent; `status` is already lowered
  // there, so isCanceled compares it directly.
  const QString s = paymentStatus.toLower();
  return s == u"paid" || s == u"partially_refunded" || s == u"refunded" || s == u"voided";
}

bool SplitOrder::isCanceled() const { return status == u"canceled" || status == u"cancelled"; }

// Looks at dead checks too, so with checks 1 and 3 the next is 4 even if 3 was voided. The first
// check is 1, and the result stays within 1 to 99.
int SplitOrder::nextCheckNo() const
{
  int top = 0;
  for (const PaidCheck& c : checks) top = std::max(top, c.checkNo);
  return std::clamp(top + 1, 1, 99);
}

// Spreads the order total over the lines in proportion to their prices, so a gap between the total
// and the sum of lines is shared out. With lines of 60 and 40 and a total of 110, picking 1 of the
// 2 units of the first gives 60 * 1 * 110 / (2 * 100) = 33.
Decimal SplitOrder::shareOf(const SplitPicks& picks, int decimals) const
{
  Decimal base;
  for (const SplitLine& l : lines) base += l.totalPrice;
  // Guards the division below, as does the skip of lines without a positive quantity.
  if (!(base > Decimal())) return Decimal();
  Decimal share;
  for (const SplitLine& l : lines) {
    if (!(l.quantity > 0)) continue;
    double picked = 0;
    // When an id is picked twice the last entry wins; picksCoverAllOpen reads picks the same way.
    for (const auto& [id, q] : picks)
      if (id == l.id) picked = q;
    if (!(picked > 0)) continue;
    const Decimal p = Decimal::fromDouble(picked).value_or(Decimal());
    const Decimal q = Decimal::fromDouble(l.quantity).value_or(Decimal(1));
    // Multiplied out before the one division, so the part is rounded once.
    share += (l.totalPrice * p * total / (q * base)).roundHalfAwayFromZero(decimals);
  }
  return share.roundHalfAwayFromZero(decimals);
}

bool SplitOrder::picksCoverAllOpen(const SplitPicks& picks) const
{
  const std::vector<SplitLine> open = openLines();
  // Nothing open is not "all covered"; otherwise checkAmount would treat any pick as the closing
  // one.
  if (open.empty()) return false;
  for (const SplitLine& l : open) {
    double picked = 0;
    for (const auto& [id, q] : picks)
      if (id == l.id) picked = q;
    if (picked < leftQty(l) - kSplitQtySlack) return false;
  }
  return true;
}

Decimal SplitOrder::checkAmount(const SplitPicks& picks, int decimals) const
{
  const bool any = std::any_of(picks.begin(), picks.end(), [](const auto& p) { return p.second > 0; });
  if (!any) return Decimal();
  const Decimal due = remainingDue(decimals);
  // The check that closes the order takes exactly what is due, so rounding leaves nothing over:
  // three equal lines on a total of 10 give 3.33 and 3.33, then 3.34 instead of a third 3.33.
  if (picksCoverAllOpen(picks) && due > Decimal()) return due;
  const Decimal share = shareOf(picks, decimals);
  // Caps an earlier check at the amount still due.
  if (due > Decimal() && due < share) return due;
  return share;
}

// Blank ids are kept, so the list matches liveChecks entry for entry.
std::vector<QString> SplitOrder::liveTenderIds() const
{
  std::vector<QString> out;
  for (const PaidCheck& c : checks)
    if (c.live()) out.push_back(c.tenderId.trimmed());
  return out;
}

// Equal payments give equal text: picks are sorted by id and those of zero dropped, so the order
// of picking does not matter. Check 2 with 1 of "a" and a half of "b" ends in "a:1.0,b:0.5".
QString splitCheckSignature(int checkNo, const QString& method, const Decimal& amount, int decimals,
                            const SplitPicks& picks)
{
  SplitPicks sorted;
  for (const auto& p : picks)
    if (p.second > 0) sorted.push_back(p);
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  QStringList parts;
  for (const auto& [id, q] : sorted) parts << id + u':' + splitQtyText(q);
  return QStringList{QString::number(checkNo), method, amount.toFixed(decimals), parts.join(u',')}.join(u'|');
}

nlohmann::ordered_json splitCheckBody(int checkNo, const QString& method, const Decimal& amount, int decimals,
                                      const SplitPicks& picks)
{
  // Created as an array so that an empty pick is sent as [] and not null.
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const auto& [id, q] : picks)
    if (q > 0) items.push_back({{"order_item_id", id.toStdString()}, {"quantity", q}});
  nlohmann::ordered_json body;
  body["method"] = method.toStdString();
  body["amount"] = amount.roundHalfAwayFromZero(decimals).toJsonReal();
  body["split_check"] = {{"check_no", checkNo}, {"items", std::move(items)}};
  return body;
}

// Repeating the same payment gets the same key, and a change in the signature gets a new one. Only
// the latest signature is remembered, so going from A to B and back to A makes a third key.
QString SplitCheckPayment::keyFor(const QString& signature)
{
  if (!key_ || signature_ != signature) {
    key_ = generateUuidV4();
    signature_ = signature;
  }
  return *key_;
}

// Forgets the key as well as the lock, so the next payment gets a fresh key even if its signature
// is the same.
void SplitCheckPayment::accepted()
{
  key_.reset();
  signature_.reset();
  locked_.reset();
}

void SplitCheckPayment::failed(const Failures& failure, Sent sent)
{
  // A rejected payment is settled and cleared like an accepted one. Any other failure keeps the
  // key and records what was sent, until read() finds its check on the order.
  if (failure.kind == FailureKind::rejected) {
    accepted();
    return;
  }
  locked_ = std::move(sent);
}

// Settles an open payment from a freshly read order: true once a live check carries the number
// that was sent. Otherwise the lock stays for the next read.
bool SplitCheckPayment::read(const SplitOrder& order)
{
  if (!locked_) return false;
  for (const PaidCheck& c : order.checks)
    if (c.live() && c.checkNo == locked_->checkNo) {
      // Empties locked_, which the loop's condition dereferences, so the return has to follow at
      // once.
      accepted();
      return true;
    }
  return false;
}

}  // namespace vel
