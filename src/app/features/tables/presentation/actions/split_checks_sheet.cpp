/*
 * Runs the paying of one table's bill in checks: picks on the loaded order become a tender, and
 * the order is read again after each attempt. relist turns the state into the three row lists and
 * emits changed, so a change of state has to be followed by it to be seen. The first load waits
 * until both the ports and the order id are set. The coroutines touch the model after a wait only
 * while the QPointer holds and shown_ is true. paying_ and settling_ keep a payment and a
 * settlement from overlapping.
 */
#include "features/tables/presentation/actions/split_checks_sheet.h"

#include <QCoroTask>
#include <QtCore/QLocale>

#include <algorithm>
#include <cmath>

#include "core/currency/app_currency.h"
#include "core/i18n/app_i18n.h"
#include "core/time/clock.h"
#include "core/widgets/notices/app_notice.h"
#include "features/orders/domain/order_status_labels.h"
#include "features/tables/data/split_checks_repo.h"

namespace vel {

namespace {

// Half of the third decimal, the precision splitQty keeps: two quantities closer than this count
// as the same.
constexpr double kSplitPickSlack = 0.0005;

QString splitText(const char* key, const QStringList& args = {})
{
  return translate(QString::fromLatin1(key), args);
}

QString splitMethodLabel(const QString& method)
{
  if (method == u"cash") return translate(QStringLiteral("Cash"));
  if (method == u"card") return translate(QStringLiteral("Card"));
  if (method == u"instapay") return splitText("split.instapay");
  return translateTenderMethod(method);
}

}  // namespace

QString splitQtyLabel(double quantity)
{
  if (quantity == std::floor(quantity)) return QString::number(qint64(quantity));
  // 1.25 becomes "1.250" and then "1.25". The point stops the chopping, so 10.0004 goes from
  // "10.000" to "10." and ends as "10", its own zero kept.
  QString t = QString::number(quantity, 'f', 3);
  while (t.endsWith(u'0')) t.chop(1);
  if (t.endsWith(u'.')) t.chop(1);
  return t;
}

SplitChecksSheetModel::SplitChecksSheetModel(QObject* parent)
    : QObject(parent),
      checks_([](const SplitCheckRow& r) { return QString::number(r.checkNo); },
              {{"checkNo", [](const SplitCheckRow& r) { return QVariant(r.checkNo); }},
               {"title", [](const SplitCheckRow& r) { return QVariant(r.title); }},
               {"items", [](const SplitCheckRow& r) { return QVariant(r.items); }}}),
      lines_([](const SplitLineRow& r) { return r.lineId; },
             {{"lineId", [](const SplitLineRow& r) { return QVariant(r.lineId); }},
              {"name", [](const SplitLineRow& r) { return QVariant(r.name); }},
              {"leftText", [](const SplitLineRow& r) { return QVariant(r.left); }},
              {"pick", [](const SplitLineRow& r) { return QVariant(r.pick); }},
              {"picked", [](const SplitLineRow& r) { return QVariant(r.picked); }},
              {"canLess", [](const SplitLineRow& r) { return QVariant(r.canLess); }},
              {"canMore", [](const SplitLineRow& r) { return QVariant(r.canMore); }}}),
      methods_([](const SplitMethodRow& r) { return r.method; },
               {{"method", [](const SplitMethodRow& r) { return QVariant(r.method); }},
                {"label", [](const SplitMethodRow& r) { return QVariant(r.label); }},
                {"selected", [](const SplitMethodRow& r) { return QVariant(r.selected); }}})
{
}

SplitChecksSheetModel::~SplitChecksSheetModel() = default;

void SplitChecksSheetModel::setPorts(TableActionsPorts* ports)
{
  if (ports_ == ports) return;
  ports_ = ports;
  start();
}

void SplitChecksSheetModel::setOrderId(const QString& id)
{
  if (orderId_ == id) return;
  orderId_ = id;
  start();
}

void SplitChecksSheetModel::setTableLabel(const QString& label)
{
  if (tableLabel_ == label) return;
  tableLabel_ = label;
  relist();
}

void SplitChecksSheetModel::setOnline(bool online)
{
  if (online_ == online) return;
  online_ = online;
  relist();
}

// Both setters call this, as either value may arrive first: the earlier call only relists, the
// later one loads. started_ is not reset, so a later change of ports or order id relists without
// loading and keeps the same repo_.
void SplitChecksSheetModel::start()
{
  if (started_ || !ports_ || orderId_.isEmpty()) {
    relist();
    return;
  }
  started_ = true;
  repo_ = ports_->splitChecks();
  load(true, false);
}

// Two decimals stand in until the ports are set.
int SplitChecksSheetModel::decimals() const { return ports_ ? ports_->currencyDecimals() : 2; }

bool SplitChecksSheetModel::arabic() const { return isArabicUi(); }

// 10.005 shows as 10.01 at two decimals and as 10.005 at three. Without a currency label the
// number stands alone.
QString SplitChecksSheetModel::money(const Decimal& amount) const
{
  const QString label = currencyLabel(ports_ ? ports_->currencyCode() : QString(), arabic());
  const QString value = amount.roundHalfAwayFromZero(decimals()).toFixed(decimals());
  return label.isEmpty() ? value : value + u' ' + label;
}

// The order comes first: once one was read, a reload that is running or has failed leaves it on
// view.
QString SplitChecksSheetModel::view() const
{
  if (order_) return QStringLiteral("order");
  return loading_ ? QStringLiteral("loading") : QStringLiteral("failed");
}

QString SplitChecksSheetModel::loadError() const
{
  return loadError_.value_or(splitText("split.loadFailed"));
}

QString SplitChecksSheetModel::orderLine() const
{
  if (!order_) return {};
  QString line = splitText("split.order", {order_->number});
  if (!tableLabel_.trimmed().isEmpty()) line += QStringLiteral(" · ") + splitText("split.table", {tableLabel_.trimmed()});
  return line;
}

QString SplitChecksSheetModel::totalText() const { return order_ ? money(order_->total) : QString(); }
QString SplitChecksSheetModel::paidText() const { return order_ ? money(order_->paidByChecks()) : QString(); }
QString SplitChecksSheetModel::leftText() const { return order_ ? money(order_->remainingDue(decimals())) : QString(); }

// showPayArea has to be tested first, as it is what proves order_ is set before it is
// dereferenced.
bool SplitChecksSheetModel::showPicker() const { return showPayArea() && !order_->openLines().empty(); }

QString SplitChecksSheetModel::pickTitle() const
{
  return order_ ? splitText("split.pickTitle", {QString::number(order_->nextCheckNo())}) : QString();
}

Decimal SplitChecksSheetModel::checkAmount() const
{
  return order_ ? order_->checkAmount(picks_, decimals()) : Decimal();
}

QString SplitChecksSheetModel::payLabel() const
{
  const bool any = std::any_of(picks_.begin(), picks_.end(), [](const auto& p) { return p.second > 0; });
  if (!any || !order_) return splitText("split.pickFirst");
  return splitText("split.payCheck", {QString::number(order_->nextCheckNo()), money(checkAmount())});
}

// A locked check does not block this: paying again is how its retry is sent.
bool SplitChecksSheetModel::canPay() const
{
  const bool any = std::any_of(picks_.begin(), picks_.end(), [](const auto& p) { return p.second > 0; });
  return online_ && any && !busy();
}

bool SplitChecksSheetModel::showSettle() const { return showPayArea() && !order_->liveChecks().empty(); }

bool SplitChecksSheetModel::canSettle() const
{
  // While a check is locked its outcome is unknown, so the bill can't be closed over the checks
  // listed so far.
  if (!online_ || busy() || !showSettle() || locked()) return false;
  // Half a unit or less left counts as covered.
  const Decimal half = splitUnit(decimals()) / Decimal(2);
  // Either condition is enough: no line is open, whatever amount is left, or the money is covered
  // though lines are open. At two decimals half a unit is 0.005, so 0.01 left on an open line
  // still blocks the closing.
  return order_->openLines().empty() || !(order_->remainingDue(decimals()) > half);
}

QString SplitChecksSheetModel::openLinesNote() const
{
  if (!showPayArea() || order_->liveChecks().empty()) return {};
  const std::size_t open = order_->openLines().size();
  return open ? splitText("split.notOnCheck", {QString::number(open)}) : QString();
}

QString SplitChecksSheetModel::lockedNote() const
{
  return locked() ? splitText("split.locked", {QString::number(payment_.locked()->checkNo)}) : QString();
}

double SplitChecksSheetModel::pickOf(const QString& lineId) const
{
  for (const auto& [id, q] : picks_)
    if (id == lineId) return q;
  return 0;
}

// Every change of a single pick ends here, so the busy and locked tests and the limits hold for
// less, more, all and everythingLeft alike. A quantity of zero removes the pick; a line picked
// again keeps its place in the order of picking.
void SplitChecksSheetModel::setPick(const QString& lineId, double quantity)
{
  if (!order_ || busy() || locked()) return;
  const SplitLine* line = order_->lineById(lineId);
  if (!line) return;
  const double left = order_->leftQty(*line);
  // std::clamp needs its lower bound not above the upper one, so leftQty must not be negative
  // here.
  const double q = std::clamp(quantity, 0.0, left);
  auto it = std::find_if(picks_.begin(), picks_.end(), [&](const auto& p) { return p.first == lineId; });
  if (q > 0) {
    if (it == picks_.end()) picks_.push_back({lineId, splitQty(q)});
    else it->second = splitQty(q);
  } else if (it != picks_.end()) {
    picks_.erase(it);
  }
  relist();
}

void SplitChecksSheetModel::less(const QString& lineId)
{
  if (!order_) return;
  const SplitLine* line = order_->lineById(lineId);
  if (!line) return;
  const double left = order_->leftQty(*line);
  // The step is 1 while at least 1 is left on the line, else all that is left. With 2.5 left, a
  // pick of 2.5 goes to 1.5, 0.5 and then 0, as setPick raises -0.5 to 0 and drops the pick.
  setPick(lineId, pickOf(lineId) - (left >= 1 ? 1 : left));
}

void SplitChecksSheetModel::more(const QString& lineId)
{
  if (!order_) return;
  const SplitLine* line = order_->lineById(lineId);
  if (!line) return;
  const double left = order_->leftQty(*line);
  // The same step upwards: with 2.5 left the pick goes 1, 2, 2.5, the last one cut from 3 by
  // setPick. With 0.5 left, one step takes it all.
  setPick(lineId, pickOf(lineId) + (left >= 1 ? 1 : left));
}

void SplitChecksSheetModel::all(const QString& lineId)
{
  if (!order_) return;
  if (const SplitLine* line = order_->lineById(lineId)) setPick(lineId, order_->leftQty(*line));
}

// Replaces partial picks with the whole open quantity of each line. Looping over openLines while
// picking works because setPick changes picks_ and not order_.
void SplitChecksSheetModel::everythingLeft()
{
  if (!order_ || busy() || locked()) return;
  for (const SplitLine& l : order_->openLines()) setPick(l.id, order_->leftQty(l));
}

void SplitChecksSheetModel::chooseMethod(const QString& method)
{
  // The method is part of a check's signature, so it stays fixed while one is being sent or is
  // locked.
  if (busy() || locked()) return;
  method_ = method;
  relist();
}

// Rebuilds every row from the current state. Paid checks are listed for a paid or canceled order
// too, whereas line rows appear only with the picker.
void SplitChecksSheetModel::relist()
{
  std::vector<SplitCheckRow> checks;
  std::vector<SplitLineRow> lines;
  if (order_) {
    const bool ar = arabic();
    for (const PaidCheck& c : order_->liveChecks()) {
      SplitCheckRow r;
      r.checkNo = c.checkNo;
      r.title = splitText("split.checkTitle",
                          {QString::number(c.checkNo), translateTenderMethod(c.method), money(c.amount)});
      QStringList items;
      for (const PaidCheckItem& i : c.items) {
        const SplitLine* l = order_->lineById(i.itemId);
        // An item whose line the order no longer lists still gets its row text, with a dash for
        // the name.
        items << (l ? l->name(ar) : QStringLiteral("—")) + QStringLiteral(" × ") + splitQtyLabel(i.quantity);
      }
      r.items = items.join(QStringLiteral("، "));
      checks.push_back(std::move(r));
    }
    if (showPicker()) {
      for (const SplitLine& l : order_->openLines()) {
        SplitLineRow r;
        const double left = order_->leftQty(l);
        const double pick = pickOf(l.id);
        r.lineId = l.id;
        r.name = l.name(ar);
        r.left = splitText("split.left", {splitQtyLabel(left), splitQtyLabel(l.quantity)});
        r.pick = splitQtyLabel(pick);
        r.picked = pick > 0;
        r.canLess = !busy() && !locked() && pick > 0;
        // Picks are rounded to 3 decimals, so a line with 0.3333 left is picked as 0.333. The
        // slack treats that as all of it and turns "more" off.
        r.canMore = !busy() && !locked() && pick < left - kSplitPickSlack;
        lines.push_back(std::move(r));
      }
    }
  }
  checks_.replace(std::move(checks));
  lines_.replace(std::move(lines));
  std::vector<SplitMethodRow> methods;
  QStringList offered{QStringLiteral("cash"), QStringLiteral("card")};
  if (ports_ && ports_->instapayActive()) offered << QStringLiteral("instapay");
  for (const QString& m : offered) methods.push_back({m, splitMethodLabel(m), m == method_});
  methods_.replace(std::move(methods));
  // Comes after the three lists are replaced, so a handler finds lists and properties in
  // agreement.
  emit changed();
}

// Reads the order and fits the picks to it. With keepMessages the text in error_ survives, which
// lets a failed payment or settlement reload without wiping its own message.
QCoro::Task<void> SplitChecksSheetModel::load(bool initial, bool keepMessages)
{
  const QPointer<SplitChecksSheetModel> self(this);
  if (!repo_) co_return;
  // The first load skips this: loading_ starts out true and there are no messages to clear.
  if (!initial) {
    if (!order_) loading_ = true;
    loadError_.reset();
    if (!keepMessages) error_.clear();
    relist();
  }
  // A local reference keeps the repository alive through the wait even if the model is destroyed
  // meanwhile.
  const std::shared_ptr<SplitChecksRepo> repo = repo_;
  const Result<SplitOrder> r = co_await repo->load(orderId_);
  if (!self || !self->shown_) co_return;
  self->loading_ = false;
  // A failed reading leaves order_, the picks and any locked check as they were.
  if (!r) {
    self->loadError_ = AppNotice::messageFor(r.failure());
    self->relist();
    co_return;
  }
  self->order_ = r.value();
  // A reading that lists the locked check: it went through.
  if (self->payment_.read(*self->order_)) {
    // These picks are paid for now, and the error told of an answer that has since been settled by
    // the reading.
    self->picks_.clear();
    self->error_.clear();
  }
  SplitPicks kept;
  for (const auto& [id, q] : self->picks_) {
    const SplitLine* line = self->order_->lineById(id);
    // A pick that no longer fits is dropped whole, not cut down: a pick of 2 goes when 1.5 is
    // left, but stays at 1.9997, which is within the slack.
    if (!line || self->order_->leftQty(*line) < q - kSplitPickSlack) continue;
    kept.push_back({id, q});
  }
  self->picks_ = std::move(kept);
  self->relist();
}

void SplitChecksSheetModel::pay() { payFlow(); }

QCoro::Task<void> SplitChecksSheetModel::payFlow()
{
  const QPointer<SplitChecksSheetModel> self(this);
  const bool any = std::any_of(picks_.begin(), picks_.end(), [](const auto& p) { return p.second > 0; });
  // Repeats what canPay tests, since pay can be called whatever the button shows, and adds the two
  // pointers used below.
  if (busy() || !any || !order_ || !repo_ || !online_) co_return;
  const int dec = decimals();
  // A locked check is sent again as it was; anything else as it stands.
  SplitCheckPayment::Sent sent;
  if (const auto& held = payment_.locked()) {
    // Taken over whole, without recomputing: a new amount or check number would change the
    // signature, and with it the key.
    sent = *held;
  } else {
    sent.amount = checkAmount();
    // At two decimals a check of 0.01 passes and one of 0 is refused before any key is made.
    if (sent.amount < splitUnit(dec)) {
      error_ = splitText("split.zeroCheck");
      relist();
      co_return;
    }
    sent.checkNo = order_->nextCheckNo();
    sent.method = method_;
    for (const auto& p : picks_)
      if (p.second > 0) sent.picks.push_back(p);
    // Covers everything that defines the check, so any change to it gives another signature and
    // keyFor makes a new key.
    sent.signature = splitCheckSignature(sent.checkNo, sent.method, sent.amount, dec, sent.picks);
  }
  const QString key = payment_.keyFor(sent.signature);
  // Set before the wait, so a second tap on pay stops at the busy test.
  paying_ = true;
  error_.clear();
  success_.clear();
  relist();
  const std::shared_ptr<SplitChecksRepo> repo = repo_;
  const Result<nlohmann::ordered_json> r =
      co_await repo->payCheck(sent.checkNo, key, sent.picks, sent.method, orderId_, sent.amount, dec);
  if (!self || !self->shown_) co_return;
  if (r) {
    self->payment_.accepted();
    self->picks_.clear();
    // paying_ stays true through this reload. Otherwise the next check could be started on the old
    // order, with a check number and open quantities that are already used.
    co_await self->load(false, true);
    if (!self || !self->shown_) co_return;
    self->paying_ = false;
    self->success_ = splitText("split.paid", {QString::number(sent.checkNo), self->money(sent.amount)});
    self->relist();
    // The check is printed from the order just read, which holds its items and amounts. If the
    // reload failed or does not list the check, nothing is printed here and the success text still
    // stands.
    if (self->order_)
      for (const PaidCheck& c : self->order_->liveChecks())
        if (c.checkNo == sent.checkNo) {
          self->printFlow(c);
          break;
        }
    co_return;
  }
  // Has to come before the reload: if the lost check did reach the back end, load then finds it
  // locked and listed, and clears the lock, the picks and this error.
  self->payment_.failed(r.failure(), sent);
  self->paying_ = false;
  self->error_ = AppNotice::messageFor(r.failure());
  self->relist();
  co_await self->load(false, true);
}

void SplitChecksSheetModel::settle() { settleFlow(); }

QCoro::Task<void> SplitChecksSheetModel::settleFlow()
{
  const QPointer<SplitChecksSheetModel> self(this);
  if (busy() || !order_ || !repo_) co_return;
  settling_ = true;
  error_.clear();
  success_.clear();
  relist();
  const std::vector<QString> ids = order_->liveTenderIds();
  // Each live check needs its tender id, as the bill is settled over exactly these ids. With none,
  // or a blank one, nothing is sent and the order is read again.
  if (ids.empty() || std::any_of(ids.begin(), ids.end(), [](const QString& id) { return id.isEmpty(); })) {
    settling_ = false;
    error_ = splitText("split.unconfirmed");
    relist();
    co_await load(false, true);
    co_return;
  }
  const QString key = settleKey_.keyFor(ids);
  const std::shared_ptr<SplitChecksRepo> repo = repo_;
  const Result<nlohmann::ordered_json> r = co_await repo->settle(key, orderId_, ids);
  if (!self || !self->shown_) co_return;
  self->settling_ = false;
  if (r) {
    // An answer that arrived can still carry a captured card message. It is then handled like a
    // refusal: the message is shown, the order is read again and the sheet stays open.
    const std::optional<QString> captured = SettleKey::capturedCardMessage(r.value(), self->arabic());
    if (!captured) {
      self->relist();
      // Last step on this path: a handler may close or delete the sheet, so nothing of the model
      // is used afterwards.
      emit self->finished(true);
      co_return;
    }
    self->settleKey_.afterRefusal();
    self->error_ = *captured;
  } else {
    self->settleKey_.afterFailure(r.failure());
    self->error_ = AppNotice::messageFor(r.failure());
  }
  self->relist();
  co_await self->load(false, true);
}

void SplitChecksSheetModel::print(int checkNo)
{
  if (busy() || !order_) return;
  for (const PaidCheck& c : order_->liveChecks())
    if (c.checkNo == checkNo) {
      // printFlow takes the check by value, because the vector from liveChecks is gone when this
      // returns while the printing may still be waiting.
      printFlow(c);
      return;
    }
}

// Prints one check and reports in printNote_. It does not make the sheet busy, so picking and
// paying go on meanwhile, and with two prints under way the note shows whichever wrote last.
QCoro::Task<void> SplitChecksSheetModel::printFlow(PaidCheck check)
{
  const QPointer<SplitChecksSheetModel> self(this);
  if (!ports_ || !order_) co_return;
  const QString n = QString::number(check.checkNo);
  printNote_ = splitText("split.printing", {n});
  printNoteIsError_ = false;
  relist();
  const bool ar = arabic();
  const int dec = decimals();
  std::vector<std::pair<QString, std::optional<QString>>> rows;
  rows.push_back({splitText("split.print.order"), order_->number});
  if (!tableLabel_.trimmed().isEmpty()) rows.push_back({splitText("split.print.table"), tableLabel_.trimmed()});
  rows.push_back({splitText("split.print.check"), n});
  // A heading row without a value; the items follow it.
  rows.push_back({splitText("split.print.items"), std::nullopt});
  for (const PaidCheckItem& i : check.items) {
    const SplitLine* l = order_->lineById(i.itemId);
    rows.push_back({(l ? l->name(ar) : QStringLiteral("—")) + QStringLiteral(" × ") + splitQtyLabel(i.quantity),
                    i.amount.toFixed(dec)});
  }
  rows.push_back({splitText("split.print.total"), check.amount.toFixed(dec)});
  rows.push_back({splitText("split.print.method"), translateTenderMethod(check.method)});
  rows.push_back({splitText("split.print.time"),
                  QLocale::c().toString(Clock::now().toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm"))});
  const QPointer<TableActionsPorts> ports(ports_);
  const QString title = splitText("split.print.title", QStringList{n});
  const std::optional<QString> failed = co_await ports->printCheck(ar, std::move(rows), title);
  if (!self || !self->shown_) co_return;
  // No value means printed. A value means failure, and an empty one gets the general failure text.
  if (!failed) {
    self->printNote_ = splitText("split.printed", {n});
    self->printNoteIsError_ = false;
  } else {
    self->printNote_ = failed->isEmpty() ? splitText("split.printFailed", {n}) : *failed;
    self->printNoteIsError_ = true;
  }
  self->relist();
}

void SplitChecksSheetModel::retry()
{
  // Clears the old messages along with the reload; offline it does nothing.
  if (online_) load(false, false);
}

// Nothing sets shown_ back to true, so a model serves one showing of the sheet. A request already
// sent is not called back; only its answer is ignored here.
void SplitChecksSheetModel::dismissed() { shown_ = false; }

}  // namespace vel
