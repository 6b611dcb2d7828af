/*
 * Keeps a working copy of a placed order's lines, lets the cashier change it, and sends only the
 * differences as one item update. Each edit method changes the line vectors or the removal list
 * and then calls refill(), which rebuilds the rows the view reads. saveEdits() either finishes the
 * sheet, hands over to approveVoid() for a manager's approval, or goes through
 * reloadAfterConflict(), which lays the edits over a fresh copy. The host's show() waits for the
 * finished signal and returns the result. Code after a co_await must first check that the sheet
 * still exists and is not done, because either can change while it is suspended.
 */
#include "features/orders/presentation/edit/edit_items_sheet.h"

#include <QCoroSignal>

#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/utils/uuid_v4.h"
#include "features/orders/presentation/approval/manager_approval.h"
#include "features/orders/presentation/order_action_cubit.h"
#include "features/orders/presentation/order_details_entry.h"
#include "features/orders/presentation/orders_list_cubit.h"

namespace vel {
namespace {

// Picks the wording when called, so text already stored in a row or the banner keeps its language
// until it is built again.
QString editWords(const char* arabic, const char* english) {
  return I18n::instance().isArabic() ? QString::fromUtf8(arabic) : QString::fromUtf8(english);
}

constexpr int kEditNoteLimit = 500;

}  // namespace

// Any status outside these four, such as "pending" or "new", leaves the line open to edits.
bool EditLine::locked() const {
  return status == u"preparing" || status == u"ready" || status == u"served" || status == u"canceled";
}

std::vector<EditLine> editLinesOf(const Orders& order, bool arabic) {
  std::vector<EditLine> out;
  if (!order.items) return out;
  for (const auto& item : *order.items) {
    EditLine l;
    l.id = item.id.value_or(QString());
    // The item's own product id wins, then the id of the nested product, and the id stays empty
    // when neither is there.
    l.productId = item.productId.value_or(item.product && item.product->id ? *item.product->id : QString());
    l.name = item.product ? pickLocalizedName(LocalizedNames{item.product->nameAr, item.product->name, item.product->nameEn}, arabic)
                          : QString();
    // Both quantities start equal, and the two notes below do too, so a freshly loaded line counts
    // as unchanged. A missing quantity reads as 1.
    l.quantity = l.loadedQuantity = item.quantity.value_or(1);
    l.status = item.itemStatus.value_or(QStringLiteral("pending"));
    l.weight = item.weight;
    l.sellUnitId = item.sellUnitId;
    l.note = l.loadedNote = item.note.value_or(QString());
    out.push_back(std::move(l));
  }
  return out;
}

EditItemsSheet::EditItemsSheet(EditItemsSheetParts parts, Orders order, QObject* parent)
    : QObject(parent),
      parts_(parts),
      base_(std::move(order)),
      key_(generateUuidV4()),
      rows_([](const EditItemRow& r) { return r.key; },
            {{"key", [](const EditItemRow& r) { return QVariant(r.key); }},
             {"name", [](const EditItemRow& r) { return QVariant(r.name); }},
             {"subtitle", [](const EditItemRow& r) { return QVariant(r.subtitle); }},
             {"quantity", [](const EditItemRow& r) { return QVariant(r.quantity); }},
             {"locked", [](const EditItemRow& r) { return QVariant(r.locked); }},
             {"rejected", [](const EditItemRow& r) { return QVariant(r.rejected); }},
             {"removed", [](const EditItemRow& r) { return QVariant(r.removed); }},
             {"noteChanged", [](const EditItemRow& r) { return QVariant(r.noteChanged); }},
             {"lockOnly", [](const EditItemRow& r) { return QVariant(r.lockOnly); }},
             {"note", [](const EditItemRow& r) { return QVariant(r.note); }}}) {
  lines_ = editLinesOf(base_, I18n::instance().isArabic());
  refill();
}

// Looks among the order's lines by id first, then among added products by their sheet key. The
// pointer leads into a vector, so it must not be used after lines_ or added_ gains, loses or
// replaces elements.
EditLine* EditItemsSheet::line(const QString& key) {
  for (EditLine& l : lines_)
    if (!l.id.isEmpty() && l.id == key) return &l;
  for (EditLine& l : added_)
    if (l.key == key) return &l;
  return nullptr;
}

// Builds every row anew from lines_, removed_ and added_, order lines first and added products
// after them. It also emits changed, so a caller that has set the banner or the flags beforehand
// needs no signal of its own.
void EditItemsSheet::refill() {
  std::vector<EditItemRow> rows;
  for (const EditLine& l : lines_) {
    if (l.id.isEmpty()) continue;  // a line the back end gave no id cannot be changed
    EditItemRow r;
    r.key = l.id;
    r.name = l.name;
    r.quantity = l.quantity;
    r.locked = l.locked();
    r.rejected = l.rejected();
    r.removed = removed_.contains(l.id);
    r.noteChanged = l.noteChanged();
    // Locked lines that are not cancelled can still be marked for a void; a cancelled one offers
    // nothing.
    r.lockOnly = r.locked && l.status == u"canceled";
    r.note = l.note;
    const QString note = l.note.trimmed();
    // The first match wins, so the order matters: a line in "preparing" that is marked for removal
    // shows the void text, not the plain locked one. The trimmed note shows only when no state has
    // more to say.
    if (r.locked && r.removed) r.subtitle = editWords("هيتلغي بإذن المدير", "Void — needs a manager PIN");
    else if (r.locked) r.subtitle = translate(QStringLiteral("In kitchen — locked"));
    else if (r.rejected) r.subtitle = QStringLiteral("⚠ ") + translate(QStringLiteral("Kitchen cannot make this line"));
    else if (r.noteChanged && !note.isEmpty()) r.subtitle = editWords("ملاحظة اتغيرت", "Note changed") + QStringLiteral(": ") + note;
    else if (r.noteChanged) r.subtitle = editWords("ملاحظة اتغيرت: اتشالت", "Note changed: removed");
    else r.subtitle = note;
    rows.push_back(std::move(r));
  }
  for (const EditLine& l : added_) {
    EditItemRow r;
    r.key = l.key;
    r.name = l.name;
    r.quantity = l.quantity;
    r.note = l.note;
    const QString note = l.note.trimmed();
    r.subtitle = translate(QStringLiteral("New line"));
    if (!note.isEmpty()) r.subtitle += QStringLiteral(" · ") + note;
    rows.push_back(std::move(r));
  }
  rows_.replace(std::move(rows));
  emit changed();
}

void EditItemsSheet::increase(const QString& key) {
  EditLine* l = line(key);
  // Lines that are locked, rejected or marked for removal keep their quantity; a removed line must
  // be brought back before it can change.
  if (!l || l->locked() || l->rejected() || removed_.contains(key)) return;
  ++l->quantity;
  refill();
}

void EditItemsSheet::decrease(const QString& key) {
  EditLine* l = line(key);
  // The quantity stops at 1: a line at 2 goes down to 1, and another tap does nothing. Taking the
  // line away altogether is toggleRemove's work.
  if (!l || l->locked() || l->rejected() || removed_.contains(key) || l->quantity < 2) return;
  --l->quantity;
  refill();
}

// Locked lines other than cancelled ones are let through here, unlike in the other edit methods,
// because marking one is how a void is asked for.
void EditItemsSheet::toggleRemove(const QString& key) {
  EditLine* l = line(key);
  if (!l || l->status == u"canceled") return;
  if (l->added()) {
    // An added product leaves the sheet: it was never on the order.
    const auto at = std::find_if(added_.begin(), added_.end(), [&](const EditLine& a) { return a.key == key; });
    // The place is stored before the erase so that Undo can put the product back there. The erase
    // leaves l dangling, so this branch returns without using it again.
    removedAdded_.emplace_back(int(at - added_.begin()), *at);
    added_.erase(at);
    emit removalNoticed(translate(QStringLiteral("Line removed")), translate(QStringLiteral("edit.undo")), key);
    refill();
    return;
  }
  if (removed_.contains(key)) {
    // A second call on a marked order line takes the mark off, without a notice.
    removed_.removeAll(key);
  } else {
    removed_ << key;
    // A rejected line is marked without the notice; calling toggleRemove again still brings it
    // back.
    if (!l->rejected())
      emit removalNoticed(translate(QStringLiteral("Line removed")), translate(QStringLiteral("edit.undo")), key);
  }
  refill();
}

// Serves both kinds of removal: an added product is put back into added_, while an order line
// merely loses its mark. A key that matches neither changes nothing.
void EditItemsSheet::undoRemove(const QString& key) {
  if (done_) return;
  const auto gone = std::find_if(removedAdded_.begin(), removedAdded_.end(),
                                 [&](const std::pair<int, EditLine>& r) { return r.second.key == key; });
  if (gone != removedAdded_.end()) {
    // The place is clamped because the list may have shrunk since. With A, B, C added, removing C
    // stores place 2; if A and B then go too, undoing C inserts at min(2, 0) = 0.
    added_.insert(added_.begin() + std::min<std::ptrdiff_t>(gone->first, std::ssize(added_)), gone->second);
    removedAdded_.erase(gone);
    refill();
    return;
  }
  if (removed_.removeAll(key) > 0) refill();
}

void EditItemsSheet::setNote(const QString& key, const QString& note) {
  EditLine* l = line(key);
  if (!l || l->locked() || l->rejected() || removed_.contains(key)) return;
  // The cut counts UTF-16 units and comes before any trimming, so leading spaces use up part of
  // the limit.
  l->note = note.left(kEditNoteLimit);
  refill();
}

void EditItemsSheet::addProduct() {
  // One picker at a time: a second call while one is open is ignored.
  if (done_ || picker_) return;
  picker_ = new EditProductPicker(parts_.catalog.addableProducts(), I18n::instance().isArabic(), this);
  emit changed();
}

void EditItemsSheet::closePicker() {
  if (!picker_) return;
  picker_->deleteLater();
  // Deletion waits for the event loop, so the pointer is cleared at once; otherwise listeners to
  // changed would still see the closing picker.
  picker_ = nullptr;
  emit changed();
}

// The arguments are taken by value because the coroutine may outlive the call that started it, for
// as long as the weight is being asked.
QCoro::Task<void> EditItemsSheet::chooseProduct(QString key, QPointer<QQuickItem> context) {
  if (!picker_ || done_) co_return;
  // The product is looked up before closePicker() clears picker_, and the shared pointer keeps it
  // alive afterwards.
  const std::shared_ptr<Products> product = picker_->productOf(key);
  closePicker();
  if (!product || !product->id || product->id->isEmpty()) co_return;
  const QString name = pickLocalizedName(LocalizedNames{product->nameAr, product->name, product->nameEn},
                                         I18n::instance().isArabic());
  if (!product->sellsByWeight()) {
    // A product not sold by weight is added straight away, without suspending.
    addLine(*product, name, std::nullopt);
    co_return;
  }
  // The sheet can be destroyed while the weight is asked, so self is tested before any member is
  // read again.
  QPointer<EditItemsSheet> self(this);
  EditItemsCatalog& catalog = parts_.catalog;
  std::optional<Decimal> weight;
  try {
    weight = co_await catalog.askWeight(context, product, name);
  } catch (...) {
    reportCaught(u"the weight of a product added to a placed order");
    // A failure to get the weight is reported and then treated like a dismissal: nothing is added.
    weight.reset();
  }
  if (!self || done_ || !weight || *weight <= Decimal()) co_return;
  addLine(*product, name, weight);
}

void EditItemsSheet::addLine(const Products& product, const QString& name, std::optional<Decimal> weight) {
  EditLine l;
  // The counter only goes up, so keys are not reused: add "new-1", remove it, add another and that
  // one is "new-2". Undoing the first removal then cannot clash.
  l.key = QStringLiteral("new-") + QString::number(++addedCount_);
  l.productId = product.id.value_or(QString());
  l.name = name;
  // This status is what added() tests, and it also keeps the line neither locked nor rejected. The
  // id stays empty, since the line is not on the order yet.
  l.status = QStringLiteral("new");
  l.weight = weight;
  added_.push_back(std::move(l));
  refill();
}

void EditItemsSheet::cancel() { finish(std::nullopt); }

// Ends the sheet once; later calls are ignored. The result is stored before the signal, because
// show() reads it after finished has fired.
void EditItemsSheet::finish(std::optional<Orders> order) {
  if (done_) return;
  done_ = true;
  result_ = std::move(order);
  emit finished();
}

// Without a stamp book the order's own updatedAt is used, and an empty string when there is no
// stamp at all.
QString EditItemsSheet::expectedStamp() const {
  const QString id = base_.id.value_or(QString());
  const std::optional<QString> stamp = parts_.stamps ? parts_.stamps->freshest(id, base_.updatedAt) : base_.updatedAt;
  return stamp.value_or(QString());
}

// Sends the edit and sorts the answer into four outcomes: taken, conflict, void approval needed,
// or another refusal. The last leaves the sheet open with the edits intact.
QCoro::Task<void> EditItemsSheet::saveEdits() {
  // A second tap during a save does nothing, nor does one after a reload found the order no longer
  // editable.
  if (saving_ || blocked_ || done_) co_return;
  QPointer<EditItemsSheet> self(this);
  saving_ = true;
  emit changed();
  // After a failed reload this save only loads the order. The cashier sees the fresh lines first
  // and must save again to send anything.
  if (reloadPending_) {
    co_await reloadAfterConflict();
    co_return;
  }
  nlohmann::ordered_json items = nlohmann::ordered_json::array();
  for (const EditLine& l : lines_) {
    // Lines marked for removal travel in the id list instead, and locked or rejected ones cannot
    // be changed by an item entry.
    if (l.id.isEmpty() || removed_.contains(l.id) || l.locked() || l.rejected()) continue;
    // Only differences are sent: a line loaded at 2, raised to 3 and lowered to 2 again is left
    // out if its note is the same too.
    if (l.quantity == l.loadedQuantity && !l.noteChanged()) continue;
    nlohmann::ordered_json entry = {{"id", l.id.toStdString()}, {"quantity", l.quantity}};
    // A note the cashier cleared goes out as an empty string, while an untouched note is not sent
    // at all.
    if (l.noteChanged()) entry["note"] = l.note.trimmed().toStdString();
    if (l.weight) entry["weight"] = l.weight->toJson();
    if (l.sellUnitId) entry["sell_unit_id"] = l.sellUnitId->toStdString();
    items.push_back(std::move(entry));
  }
  for (const EditLine& l : added_) {
    // An added product is named by product_id and carries no id, which sets it apart from a change
    // to an existing line.
    nlohmann::ordered_json entry = {{"product_id", l.productId.toStdString()}, {"quantity", l.quantity}};
    if (l.weight) entry["weight"] = l.weight->toJson();
    if (const QString note = l.note.trimmed(); !note.isEmpty()) entry["note"] = note.toStdString();
    items.push_back(std::move(entry));
  }
  const QStringList removeIds = removed_;
  // With nothing to send the sheet closes without a request and without an updated order, as if
  // cancelled.
  if (items.empty() && removeIds.isEmpty()) {
    saving_ = false;
    finish(std::nullopt);
    co_return;
  }
  // The ordered JSON type keeps insertion order, so the same edit dumps to the same text and can
  // be compared as a string.
  nlohmann::ordered_json signature = {{"items", items}, {"remove_item_ids", nlohmann::ordered_json::array()}};
  for (const QString& id : removeIds) signature["remove_item_ids"].push_back(id.toStdString());
  const QString text = QString::fromStdString(signature.dump());
  // The same edit sent again (after a lost answer) keeps its key; a changed
  // edit may not ride on a key the back end took with another body.
  if (lastSignature_ && *lastSignature_ != text) key_ = generateUuidV4();
  lastSignature_ = text;

  UpdateOrderItemsParams params;
  params.orderId = base_.id.value_or(QString());
  params.items = items;
  params.removeItemIds = removeIds;
  params.expectedUpdatedAt = expectedStamp();
  // The guarded pointer tells after the wait whether the cubit still exists; its state is read
  // only then.
  QPointer<OrderActionCubit> actions(&parts_.actions);
  const QString key = key_;
  const bool ok = co_await actions->updateItems(params, key);
  if (!self || done_ || !actions) co_return;
  const OrderActionState st = actions->state();
  // A conflict is handled before the approval check and the plain error, since the edit has to be
  // laid over a fresh copy before it can be sent again.
  if (!ok && st.conflict) {
    co_await reloadAfterConflict();
    co_return;
  }
  if (ok) {
    saving_ = false;
    // An accepted edit whose answer holds no order object still closes the sheet, only without an
    // updated order.
    finish(st.updatedOrder.is_object() ? std::optional<Orders>(Orders::fromJson(st.updatedOrder)) : std::nullopt);
    co_return;
  }
  if (!actions->voidApprovalRequired()) {
    // The signature and key stay as they are, so saving the same edit again repeats the same key.
    lastError_ = st.message;
    saving_ = false;
    emit changed();
    emit noticeAsked(st.message, true);
    co_return;
  }
  // The same items and removals go into the approved request, so the approval covers the edit as
  // it was when saved.
  const bool approved = co_await approveVoid(items, removeIds);
  if (!self || done_) co_return;
  saving_ = false;
  if (approved && actions) {
    const nlohmann::ordered_json updated = actions->state().updatedOrder;
    finish(updated.is_object() ? std::optional<Orders>(Orders::fromJson(updated)) : std::nullopt);
    co_return;
  }
  // Without approval the sheet stays open with the removal marks kept, and the signal shows that
  // saving has ended.
  emit changed();
}

// Returns whether a manager approved and the update went through. The caller must have checked
// that voidApprovalRequired() holds a value, as it is dereferenced at once.
QCoro::Task<bool> EditItemsSheet::approveVoid(nlohmann::ordered_json items, QStringList removeIds) {
  const VoidApprovalRequired refusal = *parts_.actions.voidApprovalRequired();
  // The refusal may name just the lines that need approval; when it names none, all marked
  // removals are taken.
  const QStringList asked = refusal.voidItemIds.isEmpty() ? removeIds : refusal.voidItemIds;
  QStringList names;
  for (const EditLine& l : lines_)
    if (!l.id.isEmpty() && asked.contains(l.id)) names << l.name;
  const bool arabic = I18n::instance().isArabic();
  // English falls back to the Arabic message, but Arabic does not fall back to English; an empty
  // outcome gets the built-in text.
  QString message = arabic ? refusal.messageAr.value_or(QString()) : refusal.messageEn.value_or(refusal.messageAr.value_or(QString()));
  if (message.isEmpty())
    message = editWords("الصنف ده اتبعت للمطبخ: حذفه محتاج رقم سري المدير وسبب الإلغاء.",
                        "This line was sent to the kitchen: removing it needs a manager PIN and a reason.");
  if (!names.isEmpty()) message += QLatin1Char('\n') + names.join(QStringLiteral("، "));
  ManagerApprovalRequest request;
  request.title = editWords("إلغاء صنف اتبعت للمطبخ", "Void a line sent to the kitchen");
  request.message = message;
  request.permission = refusal.requiredPermission;
  request.requireReason = true;
  QPointer<OrderActionCubit> actions(&parts_.actions);
  const QString orderId = base_.id.value_or(QString());
  const QString stamp = expectedStamp();
  // Runs once per approval given, returning nothing on success or the text to show on failure. It
  // captures copies and a guarded pointer rather than the sheet, so it touches no sheet member
  // after the sheet is gone.
  const auto verify = [actions, orderId, items, removeIds, stamp](ManagerApprovalResult approval)
      -> QCoro::Task<std::optional<QString>> {
    if (!actions) co_return translate(QStringLiteral("Something went wrong"));
    UpdateOrderItemsParams params;
    params.orderId = orderId;
    params.items = items;
    params.removeItemIds = removeIds;
    params.approverId = approval.approverId;
    params.supervisorPin = approval.pin;
    params.voidReason = approval.auditReason();
    params.expectedUpdatedAt = stamp;
    // A fresh key for every attempt: each carries another PIN.
    const QString key = generateUuidV4();
    const bool ok = co_await actions->updateItems(params, key);
    if (ok) co_return std::nullopt;
    if (!actions) co_return translate(QStringLiteral("Something went wrong"));
    const QString text = actions->state().message;
    co_return text.isEmpty() ? translate(QStringLiteral("Something went wrong")) : text;
  };
  ManagerApprovalPrompt& approvals = parts_.approvals;
  co_return co_await approvals.ask(std::move(request), verify);
}

// Replaces the base order and its lines with a fresh copy while keeping the cashier's edits.
// Products in added_ are not touched, so they survive the reload.
QCoro::Task<void> EditItemsSheet::reloadAfterConflict() {
  QPointer<EditItemsSheet> self(this);
  const QString id = base_.id.value_or(QString());
  std::optional<Orders> fresh;
  // An order without an id cannot be fetched and takes the same path as a failed load.
  if (!id.isEmpty()) {
    OrderDetailsPorts& entry = parts_.entry;
    try {
      fresh = co_await entry.fetchOrder(id);
    } catch (...) {
      reportCaught(u"reloading an order whose edit met a newer copy");
      fresh.reset();
    }
  }
  if (!self || done_) co_return;
  if (!fresh || !fresh->id) {
    // The old lines and edits stay in place, and this flag makes the next save try the load again.
    reloadPending_ = true;
    saving_ = false;
    banner_ = editWords("الأوردر اتعدّل من جهاز تاني ومقدرناش نحمّله دلوقتي — تعديلك محفوظ هنا، دوس «حفظ» تاني عشان نحمّله وتراجعه.",
                        "This order was changed on another device and could not be loaded right now — your edit is kept "
                        "here; tap Save again to reload and review it.");
    refill();
    co_return;
  }
  // The cashier's edits, by line, put back on the lines that may still change.
  std::map<QString, qint64> quantities;
  std::map<QString, QString> notes;
  for (const EditLine& l : lines_) {
    if (l.id.isEmpty()) continue;
    // Only real edits are collected, so untouched lines take whatever the fresh copy holds.
    if (l.quantity != l.loadedQuantity) quantities[l.id] = l.quantity;
    if (l.noteChanged()) notes[l.id] = l.note;
  }
  std::vector<EditLine> lines = editLinesOf(*fresh, I18n::instance().isArabic());
  QStringList stillThere;
  for (EditLine& l : lines) {
    if (l.id.isEmpty()) continue;
    // Recorded before the locked check, so a removal mark outlives the line's move to the kitchen
    // and becomes a void on the next save.
    if (removed_.contains(l.id)) stillThere << l.id;
    if (l.locked() || l.rejected()) continue;
    // Only the quantity is overwritten, not the loaded one. A line loaded at 2 and edited to 5,
    // now 3 on the fresh copy, shows 5 against a loaded 3 and is sent; if the fresh copy already
    // has 5, nothing is sent for it.
    if (const auto q = quantities.find(l.id); q != quantities.end()) l.quantity = q->second;
    if (const auto n = notes.find(l.id); n != notes.end()) l.note = n->second;
  }
  // Marks on lines the fresh order no longer has are dropped, and the rest keep the order in which
  // they were made.
  QStringList removed;
  for (const QString& id : removed_)
    if (stillThere.contains(id)) removed << id;
  const QString status = fresh->status.value_or(QString());
  const bool editable = status == u"cart" || status == u"pos_review" || status == u"placed" || status == u"preparing";
  base_ = *fresh;
  lines_ = std::move(lines);
  removed_ = removed;
  reloadPending_ = false;
  // In any other status the sheet stays open to show the banner, but saveEdits() refuses to send.
  blocked_ = !editable;
  saving_ = false;
  // The edit now rests on another copy, so it starts with a new key and no remembered signature.
  key_ = generateUuidV4();
  lastSignature_.reset();
  banner_ = editable ? editWords("الأوردر اتعدّل من جهاز تاني — راجع التعديل وابعته تاني",
                                 "This order was changed on another device — review your edit and send it again")
                     : editWords("الأوردر اتعدّل من جهاز تاني وبقى في مرحلة مينفعش تعدّل فيها دلوقتي.",
                                 "This order was changed on another device and can no longer be edited.");
  refill();
}

// ---- The product picker ----

EditProductPicker::EditProductPicker(EditProductList offered, bool arabic, QObject* parent)
    : QObject(parent),
      offered_(std::move(offered)),
      arabic_(arabic),
      rows_([](const EditPickerRow& r) { return r.key; },
            {{"key", [](const EditPickerRow& r) { return QVariant(r.key); }},
             {"name", [](const EditPickerRow& r) { return QVariant(r.name); }},
             {"subtitle", [](const EditPickerRow& r) { return QVariant(r.subtitle); }},
             {"enabled", [](const EditPickerRow& r) { return QVariant(r.enabled); }}}) {
  refill();
}

void EditProductPicker::setSearch(const QString& text) {
  // Setting the same text again neither rebuilds the rows nor emits a signal.
  if (text == search_) return;
  search_ = text;
  refill();
  emit searchChanged();
}

// Rebuilds the rows and the key-to-place map together, so productOf() finds only products listed
// for the current search.
void EditProductPicker::refill() {
  const QString wanted = search_.toLower();
  std::vector<EditPickerRow> rows;
  shown_.clear();
  // The limit counts matches, not products read: if the 200th match sits at place 5000, reading
  // stops there. An empty search lists the first 200 products.
  for (int i = 0; i < offered_.size && offered_.at && int(rows.size()) < kShownLimit; ++i) {
    const std::shared_ptr<Products> p = offered_.at(i);
    if (!p) continue;
    const QString name = pickLocalizedName(LocalizedNames{p->nameAr, p->name, p->nameEn}, arabic_);
    if (!wanted.isEmpty() && !name.toLower().contains(wanted)) continue;
    EditPickerRow r;
    const bool hasId = p->id && !p->id->isEmpty();
    // By id, as the cashier's product is named; a row without one by place.
    r.key = hasId ? *p->id : QStringLiteral("at-") + QString::number(i);
    shown_.insert(r.key, i);
    r.name = name;
    if (p->stock.get().availabilityStatus.value_or(QString()) == QLatin1String("out_of_stock")) r.subtitle = translate(QStringLiteral("Out of stock"));
    r.enabled = p->isAvailable != false && p->id && !p->id->isEmpty();
    rows.push_back(std::move(r));
  }
  rows_.replace(std::move(rows));
}

// Reads the product again and repeats the checks, so a row that is disabled, or whose product has
// become unavailable since it was listed, yields none.
std::shared_ptr<Products> EditProductPicker::productOf(const QString& key) const {
  const auto found = shown_.constFind(key);
  if (found == shown_.cend() || !offered_.at) return nullptr;
  std::shared_ptr<Products> p = offered_.at(found.value());
  if (!p || p->isAvailable == false || !p->id || p->id->isEmpty()) return nullptr;
  return p;
}

// ---- The host ----

QCoro::Task<std::optional<Orders>> EditItemsSheets::show(EditItemsSheetParts parts, Orders order) {
  // Only one sheet can be open; a second call returns at once with no order and leaves the first
  // alone.
  if (current_) co_return std::nullopt;
  QPointer<EditItemsSheets> self(this);
  auto* sheet = new EditItemsSheet(parts, std::move(order), this);
  const auto ended = notifierForEndOf(sheet, &EditItemsSheet::finished);
  current_ = sheet;
  emit changed();
  co_await qCoro(ended.get(), &AsyncNotifier::fired);
  // The host may be destroyed during the wait, and the sheet is its child, so neither may be
  // touched then.
  if (!self) co_return std::nullopt;
  // The result is copied out before current_ is cleared and the sheet is scheduled for deletion.
  std::optional<Orders> updated = current_ ? current_->result() : std::nullopt;
  current_ = nullptr;
  emit changed();
  sheet->deleteLater();
  co_return updated;
}

void EditItemsSheets::dismissAll() {
  // Cancelling emits finished, which lets the waiting show() clear current_ and delete the sheet;
  // that work is not repeated here.
  if (current_) current_->cancel();
}

}  // namespace vel
