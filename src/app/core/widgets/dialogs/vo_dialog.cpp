#include "core/widgets/dialogs/vo_dialog.h"

#include <QCoroSignal>
#include <QCoroTask>
#include <QtQml/QJSValue>
#include <QtQml/QQmlComponent>
#include <QtQml/QQmlContext>
#include <QtQml/QQmlEngine>
#include <QtQuick/QQuickItem>
#include <QtQuick/QQuickView>
#include <QtQuick/QQuickWindow>

#include <algorithm>

#include "core/async/async_notifier.h"
#include "core/i18n/app_i18n.h"
#include "core/ui/app_window.h"

namespace vel {

VoDialogColors VoDialogColors::of(const PosThemeData& t) {
  if (t.isBlack())
    return {true, 0xFF161616, 0xFFF5F5F5, 0xFFB8B8B8, 0xFF333333, 0xFF0B0B0B, t.darkButton(), t.darkOnButton()};
  if (t.isDark())
    return {true, 0xFF13224A, 0xFFF1F5F9, 0xFFB6C2D9, 0xFF2B3D6B, 0xFF0E1A3D, t.darkButton(), t.darkOnButton()};
  return {false, 0xFFFFFFFF, 0xFF0F172A, 0xFF475569, 0xFFDDE3EC, 0xFFF6F8FB, t.buttonPrimary, t.buttonOnPrimary};
}

QRgb VoDialogColors::tone(VoTone tone, const PosThemeData& t) {
  const bool dark = t.isDark();
  switch (tone) {
    case VoTone::neutral: return dark ? 0xFFFFFFFF : t.primary;
    case VoTone::danger: return dark ? 0xFFFCA5A5 : 0xFFB91C1C;
    case VoTone::warning: return dark ? 0xFFFCD34D : 0xFFB45309;
    case VoTone::success: return dark ? 0xFF6EE7B7 : 0xFF047857;
  }
  return t.primary;
}

double VoSheetWidth::maxWidth(double windowWidth, bool wide) {
  if (wide) return std::min(windowWidth * 0.9, 1100.0);
  return std::min(windowWidth, 840.0);
}

const QList<VoReason>& defaultVoReasons() {
  static const QList<VoReason> reasons = {
      {QStringLiteral("customer_cancelled"), QStringLiteral("voDialog.reason.customerCancelled"),
       QStringLiteral("person_off"), false},
      {QStringLiteral("out_of_stock"), QStringLiteral("voDialog.reason.outOfStock"),
       QStringLiteral("remove_shopping_cart"), false},
      {QStringLiteral("wrong_order"), QStringLiteral("voDialog.reason.wrongOrder"), QStringLiteral("error"), false},
      {QStringLiteral("delay"), QStringLiteral("voDialog.reason.delay"), QStringLiteral("schedule"), false},
      {QStringLiteral("other"), QStringLiteral("voDialog.reason.other"), QStringLiteral("edit_note"), true},
  };
  return reasons;
}

namespace {
QString joined(const QString& a, const QString& b) {
  if (!a.isEmpty() && !b.isEmpty()) return a + QStringLiteral(" — ") + b;
  return b.isEmpty() ? a : b;
}
}  // namespace

QString VoReasonResult::auditText() const { return joined(reasonCode, note); }
QString VoReasonResult::displayText() const { return joined(reason, note); }

// ---- reason dialog ---------------------------------------------------------

VoReasonDialogModel::VoReasonDialogModel(QObject* parent)
    : QObject(parent),
      reasons_(defaultVoReasons()),
      rows_([](const VoReasonRow& r) { return r.code; },
            {{"code", [](const VoReasonRow& r) { return QVariant(r.code); }},
             {"labelKey", [](const VoReasonRow& r) { return QVariant(r.labelKey); }},
             {"icon", [](const VoReasonRow& r) { return QVariant(r.icon); }},
             {"noteRequired", [](const VoReasonRow& r) { return QVariant(r.noteRequired); }},
             {"selected", [](const VoReasonRow& r) { return QVariant(r.selected); }}},
            this) {
  showRows();
}

void VoReasonDialogModel::showRows() {
  std::vector<VoReasonRow> rows;
  rows.reserve(std::size_t(reasons_.size()));
  for (const VoReason& r : reasons_) rows.push_back({r.code, r.labelKey, r.icon, r.noteRequired, r.code == selected_});
  rows_.replace(std::move(rows));
}

void VoReasonDialogModel::setReasonList(QList<VoReason> reasons) {
  reasons_ = std::move(reasons);
  if (!selectedReason()) selected_.clear();
  showRows();
  emit changed();
}

void VoReasonDialogModel::setNoteRequired(bool v) {
  if (noteRequired_ == v) return;
  noteRequired_ = v;
  emit changed();
}

QVariantList VoReasonDialogModel::reasonsForView() const {
  QVariantList out;
  for (const VoReason& r : reasons_)
    out.append(QVariantMap{{QStringLiteral("code"), r.code},
                           {QStringLiteral("label"), translate(r.labelKey)},
                           {QStringLiteral("labelKey"), r.labelKey},
                           {QStringLiteral("icon"), r.icon},
                           {QStringLiteral("noteRequired"), r.noteRequired}});
  return out;
}

void VoReasonDialogModel::setReasons(const QVariantList& reasons) {
  QList<VoReason> list;
  for (const QVariant& v : reasons) {
    const QVariantMap m = v.toMap();
    list.append({m.value(QStringLiteral("code")).toString(), m.value(QStringLiteral("labelKey")).toString(),
                 m.value(QStringLiteral("icon")).toString(), m.value(QStringLiteral("noteRequired")).toBool()});
  }
  setReasonList(std::move(list));
}

void VoReasonDialogModel::setNote(const QString& note) {
  if (note_ == note) return;
  note_ = note.left(kMaxNote);
  emit changed();
}

const VoReason* VoReasonDialogModel::selectedReason() const {
  for (const VoReason& r : reasons_)
    if (r.code == selected_) return &r;
  return nullptr;
}

bool VoReasonDialogModel::noteNeeded() const {
  if (noteRequired_ || reasons_.isEmpty()) return true;
  const VoReason* r = selectedReason();
  return r && r->noteRequired;
}

bool VoReasonDialogModel::valid() const {
  const bool reasonOk = reasons_.isEmpty() || selectedReason();
  return reasonOk && (!noteNeeded() || !note_.trimmed().isEmpty());
}

void VoReasonDialogModel::select(const QString& code) {
  if (code == selected_) return;
  for (const VoReason& r : reasons_) {
    if (r.code != code) continue;
    selected_ = code;
    showRows();
    emit changed();
    return;
  }
}

std::optional<VoReasonResult> VoReasonDialogModel::submit() {
  if (!valid()) {
    if (!submitted_) {
      submitted_ = true;
      emit changed();
    }
    return std::nullopt;
  }
  const VoReason* r = selectedReason();
  return VoReasonResult{r ? translate(r->labelKey) : QString(), note_.trimmed(), r ? r->code : QString()};
}

QVariantMap VoReasonDialogModel::submitForView() {
  const auto res = submit();
  if (!res) return {};
  return {{QStringLiteral("reason"), res->reason},
          {QStringLiteral("note"), res->note},
          {QStringLiteral("reasonCode"), res->reasonCode},
          {QStringLiteral("auditText"), res->auditText()}};
}

// ---- presenter -------------------------------------------------------------

namespace {

QString toneName(VoTone t) {
  switch (t) {
    case VoTone::neutral: return QStringLiteral("neutral");
    case VoTone::danger: return QStringLiteral("danger");
    case VoTone::warning: return QStringLiteral("warning");
    case VoTone::success: return QStringLiteral("success");
  }
  return QStringLiteral("neutral");
}

// Opens `type` over the app window with the question's texts (and `extra`)
// set, waits for its `answered` or its end, and gives the popup's `result`;
// none when there is no window to ask in.
QCoro::Task<std::optional<QVariant>> answerInWindow(const char* type, const char* answered,
                                                    ConfirmRequest request, QVariantMap extra) {
  QQuickWindow* window = appWindow();
  QQmlEngine* engine = appWindowEngine();
  if (!engine || !window) co_return std::nullopt;
  QQmlComponent component(engine);
  component.setData(QByteArray("import Velmora\n") + type + " {}", QUrl());
  QObject* obj = component.beginCreate(engine->rootContext());
  if (!obj) co_return std::nullopt;
  obj->setParent(window->contentItem());
  obj->setProperty("parent", QVariant::fromValue(window->contentItem()));
  obj->setProperty("title", request.title);
  obj->setProperty("message", request.message);
  obj->setProperty("confirmLabel", request.confirmLabel);
  if (!request.cancelLabel.isEmpty()) obj->setProperty("cancelLabel", request.cancelLabel);
  if (!request.confirmKey.isEmpty()) obj->setProperty("confirmKey", request.confirmKey);
  obj->setProperty("icon", request.icon);
  obj->setProperty("tone", toneName(request.tone));
  for (auto it = extra.cbegin(); it != extra.cend(); ++it) obj->setProperty(it.key().toUtf8().constData(), it.value());
  component.completeCreate();
  obj->setProperty("parent", QVariant::fromValue(window->contentItem()));
  QPointer<QObject> guard(obj);
  AsyncNotifier done;
  QObject::connect(obj, answered, &done, SIGNAL(fired()));
  QObject::connect(obj, &QObject::destroyed, &done, &AsyncNotifier::fired);
  QMetaObject::invokeMethod(obj, "open");
  co_await qCoro(&done, &AsyncNotifier::fired);
  if (!guard) co_return QVariant();
  QVariant result = guard->property("result");
  if (result.canConvert<QJSValue>()) result = result.value<QJSValue>().toVariant();
  guard->deleteLater();
  co_return result;
}

QCoro::Task<bool> confirmInWindow(ConfirmRequest request) {
  // Named first: literals inside an awaited call trip the compiler's coroutines.
  const char* type = "VoConfirmDialog";
  const char* answered = SIGNAL(answered(bool));
  const std::optional<QVariant> answer = co_await answerInWindow(type, answered, request, QVariantMap());
  co_return answer && answer->toBool();
}

QCoro::Task<std::optional<VoReasonResult>> reasonInWindow(ReasonRequest request) {
  const char* type = "VoReasonDialog";
  const char* answered = SIGNAL(answered(QVariant));
  QVariantMap extra{{QStringLiteral("noteRequired"), request.noteRequired}};
  if (!request.presetReasons) extra.insert(QStringLiteral("reasons"), QVariantList());
  const std::optional<QVariant> answer = co_await answerInWindow(type, answered, request, std::move(extra));
  const QVariantMap given = answer ? answer->toMap() : QVariantMap();
  if (given.isEmpty()) co_return std::nullopt;
  co_return VoReasonResult{given.value(QStringLiteral("reason")).toString(), given.value(QStringLiteral("note")).toString(),
                           given.value(QStringLiteral("reasonCode")).toString()};
}

}  // namespace

QCoro::Task<std::optional<VoReasonResult>> WindowDialogPresenter::askReason(ReasonRequest request) {
  return reasonInWindow(std::move(request));
}

QCoro::Task<bool> WindowDialogPresenter::confirm(ConfirmRequest request) {
  // The dialog belongs to the window, not to this presenter: nothing here is
  // read once the question is open.
  return confirmInWindow(std::move(request));
}

// ---- QML -------------------------------------------------------------------

QmlVoDialogKit* QmlVoDialogKit::create(QQmlEngine* engine, QJSEngine*) {
  return new QmlVoDialogKit(ServedTheme(engine));
}

QmlVoDialogKit::QmlVoDialogKit(ServedTheme served) : served_(std::move(served)) {
  if (served_.theme()) connect(served_.theme(), &PosThemeController::changed, this, &QmlVoDialogKit::changed);
}

QVariantMap QmlVoDialogKit::colors() const {
  const PosThemeData& theme = served_.current();
  const VoDialogColors c = VoDialogColors::of(theme);
  auto col = [](QRgb v) { return QVariant::fromValue(QColor::fromRgba(v)); };
  return {{QStringLiteral("dark"), c.dark},          {QStringLiteral("surface"), col(c.surface)},
          {QStringLiteral("title"), col(c.title)},   {QStringLiteral("body"), col(c.body)},
          {QStringLiteral("border"), col(c.border)}, {QStringLiteral("field"), col(c.field)},
          {QStringLiteral("button"), col(c.button)}, {QStringLiteral("onButton"), col(c.onButton)},
          {QStringLiteral("neutral"), col(VoDialogColors::tone(VoTone::neutral, theme))},
          {QStringLiteral("danger"), col(VoDialogColors::tone(VoTone::danger, theme))},
          {QStringLiteral("warning"), col(VoDialogColors::tone(VoTone::warning, theme))},
          {QStringLiteral("success"), col(VoDialogColors::tone(VoTone::success, theme))}};
}

QColor QmlVoDialogKit::tone(const QString& t) const {
  VoTone v = VoTone::neutral;
  if (t == QLatin1String("danger")) v = VoTone::danger;
  else if (t == QLatin1String("warning")) v = VoTone::warning;
  else if (t == QLatin1String("success")) v = VoTone::success;
  return QColor::fromRgba(VoDialogColors::tone(v, served_.current()));
}

}  // namespace vel
