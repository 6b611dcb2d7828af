/*
 * Builds what the settings page shows, the group tiles and the rows of the open group or of a
 * search, and carries out what a tap, a switch or a drop-down asks. State lives in two places: the
 * page's own (group, search, open panel, width) and the till's (lock, training, zoom, theme,
 * feedback, currency, capabilities). A change in either ends in rebuild(), which makes both lists
 * anew from listedRows() and emits changed. Actions write to the till and let its signals, or an
 * explicit rebuild, bring the new value back to the rows.
 */
#include "features/settings/presentation/settings_page_model.h"

#include <QCoroTask>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>

#include <algorithm>

#include "core/currency/app_currency.h"
#include "core/currency/currency_cubit.h"
#include "core/helpers/caching_data.h"
#include "core/i18n/app_i18n.h"
#include "core/models/login_model.h"
#include "core/observability/report_caught.h"
#include "core/session/device_lock.h"
#include "core/session/store_capabilities.h"
#include "core/session/training_mode.h"
#include "core/theme/pos_theme_controller.h"
#include "core/ui/zoom/pos_zoom.h"
#include "core/widgets/keyboard/keyboard_presence.h"
#include "core/widgets/notices/app_notice.h"

namespace vel {

namespace {

// The rows' titles and search words in the interface's language.
QString settingsPageTranslate(const QString& key) { return translate(key); }

QString settingsPageText(const char* key) { return translate(QString::fromLatin1(key)); }

// These rows open a panel within the page; tapRow asks here first, and rows not named here go on
// to its list of direct actions.
bool settingsRowHasPanel(const QString& id)
{
  return id == u"language" || id == u"currency" || id == u"notifications" || id == u"sounds" || id == u"store";
}

// The signed-in user's line: the name in the UI's language (else the
// e-mail), the employee number and the store code, each when there is one.
QString settingsProfileLine(const CacheHelper& prefs, bool arabic)
{
  std::shared_ptr<const LoginModel> cached;
  try {
    // A failure to read the user is reported and leaves the pointer empty, so the row shows an
    // empty line and the rest of the page still builds.
    cached = CachingData::getCachedUserData(prefs);
  } catch (...) {
    reportCaught(u"reading the signed-in user for the settings");
  }
  if (!cached || !cached->user) return {};
  const User& user = *cached->user;
  QStringList parts;
  // The name of the other language is not tried: with a blank name in the interface's language the
  // e-mail stands in.
  QString name = (arabic ? user.nameAr : user.nameEn).value_or(QString()).trimmed();
  if (name.isEmpty()) name = user.email.value_or(QString()).trimmed();
  parts << name;
  const QString code = user.employeeCode.value_or(QString()).trimmed();
  if (!code.isEmpty()) parts << translate(QStringLiteral("settings.employeeNo"), {code});
  const QString posCode = user.store ? user.store->posCode.value_or(QString()).trimmed() : QString();
  if (!posCode.isEmpty()) parts << translate(QStringLiteral("settings.storeCodeValue"), {posCode});
  // The name may still be empty when there is no e-mail either; left in, it would make the line
  // begin with a bare separator.
  parts.removeAll(QString());
  return parts.join(QStringLiteral(" · "));
}

}  // namespace

SettingsPageModel::SettingsPageModel(QObject* parent)
    : QObject(parent),
      groups_(std::make_unique<ListModel<SettingsGroupTile>>(
          [](const SettingsGroupTile& t) { return t.name; },
          std::vector<ListModel<SettingsGroupTile>::Role>{
              {"name", [](const SettingsGroupTile& t) { return QVariant(t.name); }},
              {"title", [](const SettingsGroupTile& t) { return QVariant(t.title); }},
              {"icon", [](const SettingsGroupTile& t) { return QVariant(t.icon); }},
              {"count", [](const SettingsGroupTile& t) { return QVariant(t.count); }},
              {"selected", [](const SettingsGroupTile& t) { return QVariant(t.selected); }}})),
      rows_(std::make_unique<ListModel<SettingsRowItem>>(
          [](const SettingsRowItem& r) { return r.rowId; },
          std::vector<ListModel<SettingsRowItem>::Role>{
              {"rowId", [](const SettingsRowItem& r) { return QVariant(r.rowId); }},
              {"title", [](const SettingsRowItem& r) { return QVariant(r.title); }},
              {"icon", [](const SettingsRowItem& r) { return QVariant(r.icon); }},
              {"chefHat", [](const SettingsRowItem& r) { return QVariant(r.chefHat); }},
              {"kind", [](const SettingsRowItem& r) { return QVariant(r.kind); }},
              {"value", [](const SettingsRowItem& r) { return QVariant(r.value); }},
              {"valueLtr", [](const SettingsRowItem& r) { return QVariant(r.valueLtr); }},
              {"actionLabel", [](const SettingsRowItem& r) { return QVariant(r.actionLabel); }},
              {"checked", [](const SettingsRowItem& r) { return QVariant(r.checked); }}}))
{
  // The rows hold finished, translated texts, so a new language means building them again.
  connect(&I18n::instance(), &I18n::localeChanged, this, &SettingsPageModel::rebuild);
}

SettingsPageModel::~SettingsPageModel()
{
  // Leaving the settings pane drops every manager unlock it gave.
  if (till_) till_->relock();
}

void SettingsPageModel::setTill(SettingsPagePorts* till)
{
  if (till_ == till) return;
  // The connections are dropped one by one, so that a till the page has left can no longer trigger
  // a rebuild.
  for (const QMetaObject::Connection& c : follows_) disconnect(c);
  follows_.clear();
  till_ = till;
  if (till_) {
    // Ties one source to rebuild() and notes the connection for the next setTill. A row whose
    // value comes from a new part of the till needs its signal added below, or it shows an old
    // value until something else rebuilds.
    const auto follow = [this](auto* sender, auto signal) {
      follows_ << connect(sender, signal, this, &SettingsPageModel::rebuild);
    };
    follow(&till_->deviceLock(), &DeviceLock::idleChanged);
    follow(&till_->trainingMode(), &TrainingMode::enabledChanged);
    follow(&till_->zoom(), &PosZoom::percentChanged);
    follow(&till_->theme(), &PosThemeController::changed);
    follow(&till_->navFeedback(), &NavFeedback::enabledChanged);
    follow(&till_->navFeedback(), &NavFeedback::showCountsChanged);
    follow(&till_->currency(), &CurrencyCubit::stateChanged);
    follow(&till_->capabilities(), &StoreCapabilities::capsChanged);
    // Started and not awaited: the page shows at once, and the printers row is corrected when the
    // answer arrives.
    askPrinter();
  }
  emit tillChanged();
  rebuild();
}

QCoro::Task<void> SettingsPageModel::askPrinter()
{
  // Asked once per page.
  if (printerAsked_ || !till_) co_return;
  // Set before the wait, so a second call made while the first is still waiting does not ask
  // again.
  printerAsked_ = true;
  QPointer<SettingsPageModel> self(this);
  QPointer<SettingsPagePorts> till = till_;
  // Stays false when the question throws, so the row then reads as having no printer.
  bool ready = false;
  try {
    ready = co_await till->printerConfigured();
  } catch (...) {
    reportCaught(u"reading whether a printer is set up");
  }
  if (!self) co_return;
  printerReady_ = ready;
  rebuild();
}

void SettingsPageModel::setWide(bool wide)
{
  if (wide_ == wide) return;
  wide_ = wide;
  rebuild();
}

void SettingsPageModel::setSearch(const QString& text)
{
  if (search_ == text) return;
  search_ = text;
  // A changed search closes the open panel, as its row may not be among the results.
  openRowId_.clear();
  rebuild();
}

void SettingsPageModel::clearSearch()
{
  // The clear button keeps an open panel.
  search_.clear();
  rebuild();
}

void SettingsPageModel::openGroup(const QString& name)
{
  // An unknown name changes nothing: the group, the search and the open panel stay as they were.
  const std::optional<SettingsGroup> group = settingsGroupFromName(name);
  if (!group) return;
  group_ = *group;
  openRowId_.clear();
  search_.clear();
  groupOpened_ = true;
  rebuild();
}

void SettingsPageModel::back()
{
  // group_ is kept, so a wide page still has a selected tile after going back.
  groupOpened_ = false;
  search_.clear();
  rebuild();
}

void SettingsPageModel::closePanel()
{
  openRowId_.clear();
  rebuild();
}

bool SettingsPageModel::arabic() const { return settingsArabic(I18n::instance().locale()); }

// The tiles' counts, the open group's rows and the search results all start from this list, so a
// row left out by the store's capabilities or the user's rights is missing from all three alike.
// Empty without a till.
SettingsRows SettingsPageModel::listedRows() const
{
  if (!till_) return {};
  return settingsRows(SettingsRowConditions::of(till_->capabilities(), till_->prefs()),
                      canChangeStorePassword(till_->prefs()));
}

QString SettingsPageModel::rowsTitle() const
{
  if (searching()) {
    // Runs the same search over the same list as rebuild(), so the number in the title agrees with
    // the rows below it.
    const SettingsRows shown = searchSettings(listedRows(), search_, settingsPageTranslate);
    return translate(QStringLiteral("settings.results"), {QString::number(shown.size())});
  }
  return settingsGroupTitle(group_, arabic());
}

QString SettingsPageModel::openRowTitle() const
{
  // The lookup gives null when no known row is open, and the title is then empty.
  const SettingsRowSpec* row = settingsRowById(openRowId_);
  return row ? row->title(settingsPageTranslate, arabic()) : QString();
}

int SettingsPageModel::zoomPercent() const { return till_ ? till_->zoom().percent() : 100; }

// A negative setting reads as 0, which the page treats as off: -1 shows the "off" text, 5 shows
// five minutes.
int SettingsPageModel::autoLockMinutes() const { return till_ ? std::max(0, till_->deviceLock().idleMinutes()) : 0; }

// 0 stands for off. pickAutoLock accepts just these values, so a choice added to the drop-down
// must be added here.
QVariantList SettingsPageModel::autoLockChoices() { return {0, 1, 2, 5, 10, 15, 30}; }

QString SettingsPageModel::autoLockLabel(int minutes) const
{
  return minutes > 0 ? translate(QStringLiteral("settings.minutes"), {QString::number(minutes)})
                     : settingsPageText("settings.autoLockOff");
}

QString SettingsPageModel::appearance() const { return till_ ? till_->theme().appearance() : QStringLiteral("store"); }

// Needs a till, since several branches read from it unchecked; rebuild() calls this only when
// there is one. A row starts as an "action", and the branch for its id changes the kind, value or
// label as needed. An id with no branch keeps its title and icon, with no value and no label.
SettingsRowItem SettingsPageModel::itemFor(const SettingsRowSpec& row, bool arabicUi) const
{
  SettingsRowItem item;
  item.rowId = row.id;
  item.title = row.title(settingsPageTranslate, arabicUi);
  item.icon = row.icon;
  item.chefHat = row.chefHat;
  item.kind = QStringLiteral("action");
  const QString& id = row.id;
  const auto action = [&](const char* key) { item.actionLabel = settingsPageText(key); };
  if (id == u"profile") {
    item.value = settingsProfileLine(till_->prefs(), arabicUi);
    action("settings.open");
  } else if (id == u"changePin") {
    item.value = settingsPageText("settings.pinValue");
    action("settings.change");
  } else if (id == u"password") {
    action("settings.change");
  } else if (id == u"autoLock") {
    item.kind = QStringLiteral("autoLock");
    const int minutes = autoLockMinutes();
    item.value = minutes > 0 ? translate(QStringLiteral("settings.autoLockAfter"), {QString::number(minutes)})
                             : settingsPageText("settings.autoLockOff");
  } else if (id == u"busy") {
    item.kind = QStringLiteral("busy");
  } else if (id == u"kitchenSend") {
    // The row's own view shows the mode and the auto-print switch.
    item.kind = QStringLiteral("kitchenSend");
  } else if (id == u"lanLink") {
    item.kind = QStringLiteral("lanLink");
    item.value = settingsPageText("settings.lanLink.value");
  } else if (id == u"trainingMode") {
    item.kind = QStringLiteral("switch");
    item.value = settingsPageText("settings.trainingModeValue");
    item.checked = till_->trainingMode().isOn();
  } else if (id == u"store" || id == u"sounds" || id == u"notifications") {
    action("settings.open");
  } else if (id == u"currency") {
    const CurrencyCubit& currency = till_->currency();
    // The label in brackets is added when there is a name that differs from it: "Euro" with "EUR"
    // gives "Euro (EUR)", while an empty name or one equal to the label gives the label alone.
    const QString label = currencyLabel(currency.code(), arabicUi);
    // An Arabic screen names the currency in Arabic, as the till's own
    // currencies have it.
    const QString name = currency.nameKey().isEmpty() ? QString()
                         : arabicUi                   ? currency.state().arabicName().trimmed()
                                                      : translate(currency.nameKey()).trimmed();
    item.value = !name.isEmpty() && name != label ? name + QStringLiteral(" (") + label + QLatin1Char(')') : label;
  } else if (id == u"printers") {
    // Until askPrinter has its answer the value is unset and reads as no printer.
    item.value = settingsPageText(printerReady_.value_or(false) ? "settings.printerReady" : "settings.printerNone");
    action("settings.setup");
  } else if (id == u"language") {
    item.value = arabicUi ? QString::fromUtf16(u"العربية") : QStringLiteral("English");
    action("settings.change");
  } else if (id == u"appearance") {
    item.kind = QStringLiteral("appearance");
    // The mode's name completes the translation key: "dark" looks up "settings.appearance.dark". A
    // new mode therefore needs its own text.
    item.value = translate(QStringLiteral("settings.appearance.") + appearance());
  } else if (id == u"zoom") {
    item.kind = QStringLiteral("zoom");
    item.value = translate(QStringLiteral("settings.zoomValue"), {QString::number(zoomPercent())});
  } else if (id == u"keyFeedback") {
    item.kind = QStringLiteral("switch");
    item.value = settingsPageText("settings.keyFeedbackValue");
    item.checked = till_->keyFeedbackEnabled();
  } else if (id == u"navFeedback") {
    item.kind = QStringLiteral("switch");
    item.value = arabicUi ? QString::fromUtf16(u"تكة خفيفة واهتزاز وانت بتقلب في الحروف والتصنيفات")
                          : QStringLiteral("A soft tick and haptic while scrolling letters and categories");
    item.checked = till_->navFeedback().enabled();
  } else if (id == u"productCounts") {
    item.kind = QStringLiteral("switch");
    item.value = arabicUi ? QString::fromUtf16(u"العدد جنب كل حرف وتصنيف")
                          : QStringLiteral("The count next to each letter and category");
    item.checked = till_->navFeedback().showCounts();
  } else if (id == u"update") {
    item.kind = QStringLiteral("update");
  } else if (id == u"device") {
    action("settings.open");
  } else if (id == u"support") {
    item.value = till_->supportEmail();
    // The address is marked as left-to-right, also on an Arabic screen.
    item.valueLtr = true;
    action("settings.copy");
  } else if (id == u"website") {
    item.value = till_->website();
    item.valueLtr = true;
    action("settings.copy");
  }
  return item;
}

// Makes the tiles and the rows from one reading of the list, so the two cannot disagree, and emits
// changed last, when both are in place. It is cheap to reason about but not partial: a single
// changed switch renews both lists.
void SettingsPageModel::rebuild()
{
  const bool arabicUi = arabic();
  const SettingsRows listed = listedRows();
  std::vector<SettingsGroupTile> tiles;
  for (SettingsGroup g : kSettingsGroups) {
    // The hardware group gets no tile. Its rows, where listed, can still turn up in a search,
    // which is not limited to the groups with tiles.
    if (g == SettingsGroup::hardware) continue;
    const int count = int(std::count_if(listed.begin(), listed.end(), [g](const SettingsRowSpec* r) { return r->group == g; }));
    // A group whose rows are all left out for this store or user would open on an empty page, so
    // it is not offered.
    if (count == 0) continue;
    // A tile is marked on a wide page alone, and not during a search, whose results may come from
    // several groups.
    tiles.push_back({settingsGroupName(g), settingsGroupTitle(g, arabicUi), settingsGroupIcon(g), count,
                     wide_ && g == group_ && search_.isEmpty()});
  }
  groups_->replace(std::move(tiles));
  SettingsRows shown;
  if (searching()) {
    shown = searchSettings(listed, search_, settingsPageTranslate);
  } else {
    for (const SettingsRowSpec* r : listed)
      if (r->group == group_) shown.push_back(r);
  }
  std::vector<SettingsRowItem> items;
  // itemFor reads the till without checking it, hence the test before the loop.
  if (till_)
    for (const SettingsRowSpec* r : shown) items.push_back(itemFor(*r, arabicUi));
  rows_->replace(std::move(items));
  emit changed();
}

void SettingsPageModel::tapRow(const QString& id)
{
  if (!till_) return;
  if (settingsRowHasPanel(id)) {
    // Opening replaces whichever panel was open, as a single id is kept.
    openRowId_ = id;
    rebuild();
    return;
  }
  // The switches toggled here cause no rebuild of their own: training mode, navigation feedback
  // and the counts each have a signal that setTill connected. A tap on a row with no action listed
  // does nothing.
  if (id == u"changePin") till_->openChangePin();
  else if (id == u"password") till_->push(QStringLiteral("/change-password"));
  else if (id == u"profile") till_->push(QStringLiteral("/profileScreen"));
  else if (id == u"device") till_->push(QStringLiteral("/device-info"));
  else if (id == u"trainingMode") till_->trainingMode().set(!till_->trainingMode().isOn());
  else if (id == u"navFeedback") till_->navFeedback().setEnabled(!till_->navFeedback().enabled());
  else if (id == u"productCounts") till_->navFeedback().setShowCounts(!till_->navFeedback().showCounts());
  else if (id == u"printers") emit openDevicesPane();
  else if (id == u"support") copy(till_->supportEmail());
  else if (id == u"website") copy(till_->website());
  // The key-feedback row reacts only through its switch.
}

void SettingsPageModel::setSwitch(const QString& id, bool on)
{
  if (!till_) return;
  if (id == u"trainingMode") till_->trainingMode().set(on);
  else if (id == u"keyFeedback") till_->setKeyFeedback(on);
  else if (id == u"navFeedback") till_->navFeedback().setEnabled(on);
  else if (id == u"productCounts") till_->navFeedback().setShowCounts(on);
  // Needed above all for the key feedback, for which setTill follows no signal. It also brings a
  // switch back to the value really in force if the till did not take the new one.
  rebuild();
}

void SettingsPageModel::pickAutoLock(int minutes)
{
  // A value outside the offered ones is dropped before it can reach the device lock.
  if (!till_ || !autoLockChoices().contains(minutes)) return;
  switchAutoLock(minutes);
}

// With 15 minutes in force, choosing 5 is set at once, while choosing 0 waits for a manager's
// approval. Choosing 0 when the lock is already off asks nobody.
QCoro::Task<void> SettingsPageModel::switchAutoLock(int minutes)
{
  // Both the page and the till can go during the manager's dialog, so each is watched from before
  // the wait.
  QPointer<SettingsPageModel> self(this);
  QPointer<SettingsPagePorts> till = till_;
  // Switching the lock off asks a manager; raising, lowering or switching
  // it on does not.
  if (minutes == 0 && autoLockMinutes() > 0) {
    ManagerGateAsk ask;
    ask.titleAr = QString::fromUtf16(u"قفل القفل التلقائي للشاشة");
    ask.titleEn = QStringLiteral("Turn off auto-lock");
    // An ask that throws leaves this false and so counts as a refusal: the lock stays on.
    bool approved = false;
    try {
      approved = co_await till->requireManager(std::move(ask));
    } catch (...) {
      reportCaught(u"asking a manager to turn auto-lock off");
    }
    // If either went away during the dialog, the lock is left as it is, even when the manager
    // approved.
    if (!self || !till) co_return;
    if (!approved) {
      // The drop-down goes back to the value in force.
      rebuild();
      co_return;
    }
  }
  till->deviceLock().setIdleMinutes(minutes);
  // Rebuilds even if the lock's own signal did not fire, so the drop-down matches the value in
  // force.
  if (self) rebuild();
}

void SettingsPageModel::setAppearance(const QString& appearance)
{
  static const QStringList known = {QStringLiteral("store"), QStringLiteral("light"), QStringLiteral("dark"),
                                    QStringLiteral("black")};
  if (!till_ || !known.contains(appearance)) return;
  // No rebuild here: the theme's changed signal, followed since setTill, renews the row. Names
  // outside the known four never reach the theme.
  till_->theme().setAppearanceMode(appearance);
}

void SettingsPageModel::zoomOut()
{
  // At the lowest zoom the button does nothing. A step taken comes back through percentChanged,
  // which renews the shown percentage.
  if (till_ && zoomPercent() > PosZoom::kMin) till_->zoom().set(zoomPercent() - PosZoom::kStep);
}

void SettingsPageModel::zoomIn()
{
  if (till_ && zoomPercent() < PosZoom::kMax) till_->zoom().set(zoomPercent() + PosZoom::kStep);
}

void SettingsPageModel::zoomReset()
{
  // The comparison spares the zoom a call when it already stands at 100.
  if (till_ && zoomPercent() != 100) till_->zoom().set(100);
}

void SettingsPageModel::copy(const QString& text)
{
  // The clipboard object belongs to Qt, so it is fetched for each copy and not kept.
  if (QClipboard* clipboard = QGuiApplication::clipboard()) clipboard->setText(text);
  AppNotice::showGlobal(settingsPageText("settings.copied"), NoticeKind::success);
}

}  // namespace vel
