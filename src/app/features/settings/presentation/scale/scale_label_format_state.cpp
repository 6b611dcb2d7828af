/*
 * Loads the store's label barcode settings, shows them as chips and sends a newly chosen key back.
 * A settings document in either answer goes through apply(), so what the server returned replaces
 * what was shown. The chips are rebuilt from settings_ each time, also on a language change,
 * because their labels are finished text. loadNow() and chooseNow() each hold a copy of alive_ and
 * test it after every wait before they touch a member. Giving the state its ports starts the first
 * load.
 */
#include "features/settings/presentation/scale/scale_label_format_state.h"

#include <QtQuick/QQuickItem>

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/network/http_helper.h"
#include "core/scale/scale_label_strings.h"
#include "core/helpers/cache_helper.h"
#include "core/vertical/vertical_gate.h"
#include "core/widgets/dialogs/vo_dialog.h"
#include "core/widgets/notices/app_notice.h"
#include "features/settings/presentation/scale/scale_settings_model.h"

namespace vel {

namespace {

using LabelJson = nlohmann::ordered_json;

const QString kScaleLabelPath = QStringLiteral("/store/scale/settings");

// A string comes back bare and any other value as its JSON text, so a key sent as the number 7
// reads "7". Absent, null and "not an object" all give an empty text, which lets callers test
// isEmpty() alone.
QString scaleLabelText(const LabelJson& j, const char* key)
{
  if (!j.is_object()) return {};
  const auto it = j.find(key);
  if (it == j.end() || it->is_null()) return {};
  if (it->is_string()) return QString::fromStdString(it->get<std::string>());
  return QString::fromStdString(it->dump());
}

// The settings document of an answer, or none when the answer is not an
// object holding one.
const LabelJson* labelSettingsData(const LabelJson& body)
{
  // The pointer leads into `body` and is good only as long as that document lives.
  if (!body.is_object()) return nullptr;
  const auto it = body.find("data");
  return it != body.end() && it->is_object() ? &*it : nullptr;
}

// Just the texts QML reads through texts(); chooseNow() fetches those of its dialog and of the
// saved and failed notices by itself.
const QStringList& labelTextKeys()
{
  static const QStringList keys{
      QStringLiteral("title"),        QStringLiteral("info"),           QStringLiteral("ownerOnly"),
      QStringLiteral("loading"),      QStringLiteral("loadFailed"),     QStringLiteral("retry"),
      QStringLiteral("default"),      QStringLiteral("custom"),         QStringLiteral("notWeighedStore")};
  return keys;
}

}  // namespace

ScaleLabelPreset ScaleLabelPreset::read(const LabelJson& j)
{
  return {scaleLabelText(j, "key"), scaleLabelText(j, "label_ar"), scaleLabelText(j, "label_en"),
          scaleLabelText(j, "example")};
}

QString ScaleLabelPreset::label(bool arabic) const
{
  const QString& own = arabic ? labelAr : labelEn;
  return own.isEmpty() ? (arabic ? labelEn : labelAr) : own;
}

ScaleLabelSettings ScaleLabelSettings::read(const LabelJson& data)
{
  ScaleLabelSettings s;
  if (!data.is_object()) return s;
  // A missing list, or one that is not an array, leaves no presets. A bad entry is dropped alone
  // and the others keep their order.
  if (const auto it = data.find("label_barcode_presets"); it != data.end() && it->is_array()) {
    for (const LabelJson& p : *it) {
      if (!p.is_object()) continue;
      ScaleLabelPreset preset = ScaleLabelPreset::read(p);
      if (preset.offered()) s.presets.push_back(std::move(preset));
    }
  }
  // Only a JSON true counts: an absent key, null, the number 1 and the string "true" all compare
  // unequal and leave the flag off. value() throws on anything but an object, which the check at
  // the top rules out.
  s.sellsByWeight = data.value("sells_by_weight", LabelJson()) == true;
  s.canEdit = data.value("can_edit", LabelJson()) == true;
  // Absent or null keeps the "default" the struct starts with.
  if (const auto it = data.find("label_barcode_preset"); it != data.end() && !it->is_null())
    s.current = scaleLabelText(data, "label_barcode_preset");
  return s;
}

// The custom chip's row id starts with a control character, so it stays apart from a server layout
// whose key happens to be "custom".
ScaleLabelFormatState::ScaleLabelFormatState(QObject* parent)
    : QObject(parent),
      chips_(std::make_unique<ListModel<ScaleLabelChip>>(
          [](const ScaleLabelChip& c) { return c.custom ? QStringLiteral("\x01custom") : c.key; },
          std::vector<ListModel<ScaleLabelChip>::Role>{
              {"key", [](const ScaleLabelChip& c) { return QVariant(c.key); }},
              {"chipLabel", [](const ScaleLabelChip& c) { return QVariant(c.label); }},
              {"chipSelected", [](const ScaleLabelChip& c) { return QVariant(c.selected); }},
              {"custom", [](const ScaleLabelChip& c) { return QVariant(c.custom); }}}))
{
  connect(&I18n::instance(), &I18n::localeChanged, this, [this] {
    refreshChips();
    emit textsChanged();
  });
}

// Suspended steps own a share of the flag, so they can still read it after this object is gone.
ScaleLabelFormatState::~ScaleLabelFormatState() { *alive_ = false; }

// Setting the same ports again does not reload. Clearing them keeps the last settings but still
// signals, since shown() depends on the ports.
void ScaleLabelFormatState::setPorts(ScaleSettingsPorts* ports)
{
  if (ports == ports_) return;
  ports_ = ports;
  emit portsChanged();
  emit changed();
  if (ports_) load();
}

bool ScaleLabelFormatState::shown() const
{
  // The till's own preferences can show the card before any answer. Without them it stays hidden
  // during every load, a later reload included, until settings that say the store sells by weight
  // are in.
  const bool weighedStore = ports_ && VerticalGate::sellsByWeight(ports_->prefs());
  return weighedStore || (!loading_ && settings_.sellsByWeight);
}

// A layout keyed "default" gets no chip of its own in refreshChips(), yet its example is still
// found here.
QString ScaleLabelFormatState::example() const
{
  for (const ScaleLabelPreset& p : settings_.presets)
    if (p.key == settings_.current) return p.example;
  return {};
}

bool ScaleLabelFormatState::arabic() const { return ScaleLabelStrings::isArabic(); }

QVariantMap ScaleLabelFormatState::texts() const
{
  QVariantMap out;
  for (const QString& key : labelTextKeys()) out.insert(key, ScaleLabelStrings::t(key));
  return out;
}

QString ScaleLabelFormatState::token() const
{
  return ports_ ? ports_->prefs().getDataString(QStringLiteral("token")).value_or(QString()) : QString();
}

void ScaleLabelFormatState::apply(ScaleLabelSettings settings)
{
  settings_ = std::move(settings);
  refreshChips();
}

void ScaleLabelFormatState::refreshChips()
{
  const bool ar = arabic();
  std::vector<ScaleLabelChip> rows;
  rows.push_back({QStringLiteral("default"), ScaleLabelStrings::t(QStringLiteral("default")),
                  settings_.current == u"default", false});
  for (const ScaleLabelPreset& p : settings_.presets) {
    // "default" is the first chip's own; a layout of that key would be a
    // second chip for the same choice.
    if (p.key == u"default") continue;
    rows.push_back({p.key, p.label(ar), p.key == settings_.current, false});
  }
  // This chip exists only while "custom" is the current key. Any other current key that no chip
  // carries leaves the whole row unselected.
  if (settings_.current == u"custom")
    rows.push_back({QStringLiteral("custom"), ScaleLabelStrings::t(QStringLiteral("custom")), true, true});
  chips_->replace(std::move(rows));
  emit changed();
}

void ScaleLabelFormatState::load() { loadNow(); }
void ScaleLabelFormatState::choose(const QString& key, QQuickItem* context) { chooseNow(key, context); }

QCoro::Task<void> ScaleLabelFormatState::loadNow()
{
  const QPointer<ScaleSettingsPorts> ports = ports_;
  if (!ports) co_return;
  const std::shared_ptr<bool> alive = alive_;
  loading_ = true;
  loadFailed_ = false;
  emit changed();
  const HttpResult r = co_await ports->http().getDataWithToken(token(), kScaleLabelPath);
  if (!*alive) co_return;
  loading_ = false;
  // A failed request and a good answer without a "data" object end alike: settings_ keeps what it
  // had and loadFailed_ goes up.
  const LabelJson* data = r.ok() ? labelSettingsData(r.data()) : nullptr;
  if (data) {
    apply(ScaleLabelSettings::read(*data));
  } else {
    loadFailed_ = true;
    emit changed();
  }
}

QCoro::Task<void> ScaleLabelFormatState::chooseNow(QString key, QQuickItem* context)
{
  const QPointer<ScaleSettingsPorts> ports = ports_;
  // Picking the current key again would save nothing new, and "custom" can be shown but not
  // chosen, so neither gets as far as the dialog.
  if (!ports || saving_ || !settings_.canEdit || key == settings_.current || key == QLatin1String("custom")) co_return;
  const std::shared_ptr<bool> alive = alive_;
  // The item may be gone by the time the dialog or the request ends; the notice is then left out
  // while the choice itself still goes through.
  const QPointer<QQuickItem> at = context;
  ConfirmRequest ask;
  ask.title = ScaleLabelStrings::t(QStringLiteral("confirmTitle"));
  ask.message = ScaleLabelStrings::t(QStringLiteral("confirmMessage"));
  ask.confirmLabel = ScaleLabelStrings::t(QStringLiteral("confirm"));
  ask.cancelLabel = ScaleLabelStrings::t(QStringLiteral("cancel"));
  ask.icon = QStringLiteral("qr_code_scanner");
  ask.tone = VoTone::warning;
  ask.confirmKey = QStringLiteral("scaleLabel.confirm");
  const bool confirmed = co_await ports->confirm(std::move(ask));
  if (!confirmed || !*alive || !ports) co_return;
  // The dialog was open long enough for a second tap to be waiting too.
  if (saving_ || key == settings_.current) co_return;
  // Raised only after the user agreed, so a dismissed dialog has nothing to put back.
  saving_ = true;
  emit changed();
  LabelJson sent = LabelJson::object();
  sent["label_barcode_preset"] = key.toStdString();
  const HttpResult r = co_await ports->http().putData(std::move(sent), token(), kScaleLabelPath);
  if (!*alive) co_return;
  saving_ = false;
  if (r.ok()) {
    if (const LabelJson* data = labelSettingsData(r.data())) {
      apply(ScaleLabelSettings::read(*data));
    } else {
      // The save was accepted but no document came back: the key just sent becomes current and the
      // other settings stay as loaded.
      settings_.current = key;
      refreshChips();
    }
    if (at) AppNotice::success(at, ScaleLabelStrings::t(QStringLiteral("saved")));
    co_return;
  }
  // settings_ was not touched, so the former chip is still the selected one; this signal just ends
  // the saving state.
  emit changed();
  QString warning = QStringLiteral("saveFailed");
  if (r.error().response) {
    const LabelJson& body = r.error().body();
    // "error_code" is read first and "code" only when that is empty. An unknown code, or no
    // response at all, leaves the general "saveFailed" text.
    QString code = scaleLabelText(body, "error_code");
    if (code.isEmpty()) code = scaleLabelText(body, "code");
    if (code == QLatin1String("store_not_weighed")) warning = QStringLiteral("notWeighedStore");
    else if (code == QLatin1String("store_owner_required")) warning = QStringLiteral("ownerOnly");
  }
  if (at) AppNotice::warning(at, ScaleLabelStrings::t(warning));
}

}  // namespace vel
