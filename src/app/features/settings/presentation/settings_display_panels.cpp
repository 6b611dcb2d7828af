/*
 * Backs three small panels of the settings page, each of which reads from the till it is handed
 * and emits changed when its values may have moved. The currency panel keeps no copy and computes
 * its texts on each read. The language panel rebuilds its rows whenever the till or the
 * interface's language changes. The notifications panel keeps a copy of the switch, which moves
 * when the settings holder announces a new value and not at the tap.
 */
#include "features/settings/presentation/settings_display_panels.h"

#include <QCoroTask>
#include <QtCore/QFile>

#include "core/currency/currency_cubit.h"
#include "core/helpers/cache_helper.h"
#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/utils/assets_manager.h"
#include "features/settings/presentation/setting_cubit.h"

namespace vel {

CurrencyPanel::CurrencyPanel(QObject* parent) : QObject(parent)
{
  // line() translates the currency's name at the moment it is read, so a new language has to make
  // the view read it again.
  connect(&I18n::instance(), &I18n::localeChanged, this, &CurrencyPanel::changed);
}

void CurrencyPanel::setTill(SettingsPagePorts* till)
{
  if (till_ == till) return;
  // Without this, the former till's currency would go on emitting changed here.
  disconnect(follows_);
  till_ = till;
  if (till_) follows_ = connect(&till_->currency(), &CubitBase::stateChanged, this, &CurrencyPanel::changed);
  emit changed();
}

QString CurrencyPanel::symbol() const { return till_ ? till_->currency().symbol() : QString(); }

QString CurrencyPanel::line() const
{
  if (!till_) return {};
  const CurrencyCubit& c = till_->currency();
  return c.code() + QString::fromUtf16(u" \u2014 ") + translate(c.nameKey());
}

const std::vector<std::pair<QString, QString>>& panelLanguages()
{
  static const std::vector<std::pair<QString, QString>> list = {
      {QStringLiteral("ar"), QString::fromUtf16(u"العربية")},  {QStringLiteral("en"), QStringLiteral("English (UK)")},
      {QStringLiteral("fr"), QString::fromUtf16(u"Français")}, {QStringLiteral("es"), QString::fromUtf16(u"Español")},
      {QStringLiteral("zh"), QString::fromUtf16(u"中文")},     {QStringLiteral("de"), QStringLiteral("Deutsch")}};
  return list;
}

// "ar_EG" and "ar-EG" are both cut to "ar" and give 0. For "pt", which is not listed, a stored
// "fr" gives 2, and a stored "it" gives -1, which the max turns into 0.
int languagePanelIndex(const std::optional<QString>& storedLang, const QString& uiLanguage)
{
  const auto& list = panelLanguages();
  const auto indexOf = [&list](const QString& code) {
    for (int i = 0; i < int(list.size()); ++i)
      if (list[size_t(i)].first == code) return i;
    return -1;
  };
  // The deprecated codes Qt still answers for some locales.
  QString ui = uiLanguage.section(u'_', 0, 0).section(u'-', 0, 0).toLower();
  if (ui == u"iw") ui = QStringLiteral("he");
  if (const int i = indexOf(ui); i >= 0) return i;
  return std::max(0, indexOf(storedLang.value_or(QStringLiteral("en"))));
}

LanguagePanel::LanguagePanel(QObject* parent)
    : QObject(parent),
      languages_(std::make_unique<ListModel<LanguagePanelRow>>(
          [](const LanguagePanelRow& l) { return l.code; },
          std::vector<ListModel<LanguagePanelRow>::Role>{
              {"code", [](const LanguagePanelRow& l) { return QVariant(l.code); }},
              {"name", [](const LanguagePanelRow& l) { return QVariant(l.name); }},
              {"flag", [](const LanguagePanelRow& l) { return QVariant(l.flag); }},
              {"selected", [](const LanguagePanelRow& l) { return QVariant(l.selected); }}}))
{
  connect(&I18n::instance(), &I18n::localeChanged, this, &LanguagePanel::rebuild);
}

LanguagePanel::~LanguagePanel() = default;

void LanguagePanel::setTill(SettingsPagePorts* till)
{
  if (till_ == till) return;
  till_ = till;
  rebuild();
}

// The two prefixes name the same resource: QFile looks it up under ":/", while the view needs the
// "qrc:/" address. An empty answer means no till or no such picture.
QString LanguagePanel::flagOf(const QString& code) const
{
  if (!till_) return {};
  const QString path = AssetsManager::flagForCountry(flagIsoForLanguage(&till_->prefs(), code));
  // A country the till has no flag of shows an empty frame.
  return QFile::exists(QStringLiteral(":/Velmora/") + path) ? QStringLiteral("qrc:/Velmora/") + path : QString();
}

QString LanguagePanel::flag() const { return flagOf(I18n::instance().locale()); }

void LanguagePanel::rebuild()
{
  // Without a till the former index stays, and the rows are still listed, with empty flags.
  if (till_)
    selected_ = languagePanelIndex(till_->prefs().getDataString(QStringLiteral("lang")), I18n::instance().locale());
  std::vector<LanguagePanelRow> rows;
  const auto& list = panelLanguages();
  for (int i = 0; i < int(list.size()); ++i)
    rows.push_back({list[size_t(i)].first, list[size_t(i)].second, flagOf(list[size_t(i)].first), i == selected_});
  languages_->replace(std::move(rows));
  emit changed();
}

void LanguagePanel::choose(int index)
{
  const auto& list = panelLanguages();
  if (!till_ || index < 0 || index >= int(list.size())) return;
  const QString code = list[size_t(index)].first;
  selected_ = index;
  // Stored before the switch. The rebuild at the end then takes the selection from the interface's
  // language again, so the marked row shows what is in force, and it does not rely on
  // localeChanged having fired.
  till_->prefs().putString(QStringLiteral("lang"), code);
  switchAppLocale(till_->prefs(), code);
  rebuild();
}

void NotificationsPanel::setTill(SettingsPagePorts* till)
{
  if (till_ == till) return;
  disconnect(follows_);
  till_ = till;
  if (till_) follows_ = connect(&till_->settings(), &CubitBase::stateChanged, this, &NotificationsPanel::follow);
  // Read at once, because stateChanged reports later changes and not the value already held.
  if (till_) enabled_ = till_->settings().notificationsEnabled();
  emit changed();
}

void NotificationsPanel::follow()
{
  // The store profile's states leave the switch alone.
  if (!till_) return;
  const SettingState::Kind kind = till_->settings().state().kind;
  if (kind != SettingState::Kind::notificationsChanged && kind != SettingState::Kind::initial) return;
  enabled_ = till_->settings().notificationsEnabled();
  emit changed();
}

void NotificationsPanel::setOn(bool on)
{
  // While a switch is under way a further one is ignored, so two runs of toggle cannot overlap.
  if (!till_ || busy_) return;
  toggle(on);
}

// Changes busy_ and leaves enabled_ to follow(), which runs when the holder announces the value.
// The holder announces it even when the push work fails, so the error needs no more than a report
// here. Needs a till, which setOn has checked.
QCoro::Task<void> NotificationsPanel::toggle(bool on)
{
  const QPointer<NotificationsPanel> self(this);
  const QPointer<SettingCubit> settings(&till_->settings());
  busy_ = true;
  emit changed();
  try {
    co_await settings->toggleNotifications(on);
  } catch (...) {
    reportCaught(u"switching notifications");
  }
  // The panel may have been destroyed during the wait, and its members must not be touched then.
  if (!self) co_return;
  busy_ = false;
  emit changed();
}

}  // namespace vel
