/*
 * Stands between the input fields of two QML forgot-PIN dialogs and the sheet objects that carry
 * out their requests. start() dismisses an earlier sheet and builds a new one from the helpers
 * held at that moment; the setters then write typed text straight into the sheet's fields, and the
 * actions forward to it. A sheet's changed signal is passed on so that the view reads its
 * properties again, and its finished signal comes out as succeeded. Until the first start() there
 * is no sheet: setters and actions do nothing, and the field getters give empty strings.
 */
#include "features/auth/presentation/pin_views/reset_dialog_models.h"

#include <QCoroTask>
#include <QtCore/QRegularExpression>

#include <nlohmann/json.hpp>

#include "core/i18n/app_i18n.h"
#include "features/auth/presentation/login_cubit.h"

namespace vel {

// ---- PIN reset by code or by a manager ------------------------------------------

PinResetDialogModel::PinResetDialogModel(QObject* parent)
    : QObject(parent),
      approvers_([](const PinApproverRow& r) { return r.id; },
                 {{"approverId", [](const PinApproverRow& r) { return QVariant(r.id); }},
                  {"label", [](const PinApproverRow& r) { return QVariant(r.label); }},
                  {"selected", [](const PinApproverRow& r) { return QVariant(r.selected); }}},
                 this)
{
  // Whatever changes the dialog's state changes the chips with it.
  connect(this, &PinResetDialogModel::changed, this, &PinResetDialogModel::showApprovers);
  // The translated lines are looked up when they are read, so a language switch only has to make
  // the view read them again.
  connect(&I18n::instance(), &I18n::localeChanged, this, &PinResetDialogModel::changed);
}

PinResetDialogModel::~PinResetDialogModel()
{
  if (sheet_) sheet_->dismiss();
}

void PinResetDialogModel::setHttp(HttpHelper* http)
{
  if (http_ == http) return;
  http_ = http;
  emit httpChanged();
}

void PinResetDialogModel::setPrefs(CacheHelper* prefs)
{
  if (prefs_ == prefs) return;
  prefs_ = prefs;
  emit prefsChanged();
}

void PinResetDialogModel::start()
{
  if (sheet_) sheet_->dismiss();
  // Assigning the new sheet destroys the old one and its connections with it, so nothing the old
  // sheet was still doing can report to this model.
  sheet_ = std::make_unique<PinResetSheet>(http_.data(), prefs_.data());
  connect(sheet_.get(), &PinResetSheet::changed, this, &PinResetDialogModel::changed);
  connect(sheet_.get(), &PinResetSheet::finished, this, &PinResetDialogModel::succeeded);
  emit changed();
  // Called last, so the connections are in place for whatever the request reports and the view has
  // already read the new sheet's fields.
  sheet_->request();
}

void PinResetDialogModel::save()
{
  if (sheet_) sheet_->save();
}

void PinResetDialogModel::openManager()
{
  if (sheet_ && !sheet_->busy()) sheet_->openManager();
}

void PinResetDialogModel::saveByManager()
{
  if (sheet_ && canSaveByManager()) sheet_->saveByManager();
}

void PinResetDialogModel::chooseApprover(const QString& id)
{
  if (sheet_ && !sheet_->busy()) sheet_->chooseApprover(id);
}

void PinResetDialogModel::resend()
{
  if (sheet_ && !sheet_->busy()) sheet_->request();
}

void PinResetDialogModel::dismiss()
{
  if (sheet_) sheet_->dismiss();
}

void PinResetDialogModel::setCode(const QString& v)
{
  // The equality test also ends the round trip of a two-way binding: changed makes the field read
  // the code, and writing the same text back stops here.
  if (!sheet_ || sheet_->code == v) return;
  sheet_->code = v;
  emit changed();
}

void PinResetDialogModel::setNewPin(const QString& v)
{
  if (!sheet_ || sheet_->newPin == v) return;
  sheet_->newPin = v;
  emit changed();
}

void PinResetDialogModel::setConfirmation(const QString& v)
{
  if (!sheet_ || sheet_->confirmation == v) return;
  sheet_->confirmation = v;
  emit changed();
}

void PinResetDialogModel::setManagerPin(const QString& v)
{
  if (!sheet_ || sheet_->managerPin == v) return;
  sheet_->managerPin = v;
  emit changed();
}

QString PinResetDialogModel::sentLine() const
{
  // Manager mode blanks the line even when a code was sent before switching to it.
  if (!sheet_ || !sheet_->codeSent() || sheet_->managerMode()) return {};
  return I18n::instance().t(QStringLiteral("auth.pinResetSub"), QVariantList{sheet_->destinationHint()});
}

void PinResetDialogModel::showApprovers()
{
  // The rows are rebuilt in full on each change. With approvers 4 and 7 and 7 chosen, the selected
  // flags are false and true; without a sheet the empty list clears the chips.
  std::vector<PinApproverRow> rows;
  if (sheet_)
    for (const Approver& a : sheet_->approvers()) rows.push_back({a.id, a.label(), sheet_->chosenApprover() == a.id});
  approvers_.replace(std::move(rows));
}

// ---- the employee's forgotten PIN -------------------------------------------------

namespace {

// The pointer is taken by value so that the coroutine holds its own copy, independent of the model
// that passed it. A store that is absent or already gone gives an empty object.
QCoro::Task<nlohmann::ordered_json> defaultDeviceBody(QPointer<CacheHelper> prefs)
{
  if (!prefs) co_return nlohmann::ordered_json::object();
  co_return co_await LoginCubit::phoneLoginDeviceBody(*prefs, AppInfo{});
}

// Two Unicode digit ranges count: U+0665 and U+06F5, both a five, pass alike. This is only a test;
// the filters keep such digits as typed and do not convert them.
bool isArabicIndic(QChar c) { return (c >= QChar(0x0660) && c <= QChar(0x0669)) || (c >= QChar(0x06F0) && c <= QChar(0x06F9)); }

}  // namespace

EmployeeForgotPinModel::EmployeeForgotPinModel(QObject* parent) : QObject(parent)
{
  connect(&I18n::instance(), &I18n::localeChanged, this, &EmployeeForgotPinModel::changed);
}

EmployeeForgotPinModel::~EmployeeForgotPinModel()
{
  if (sheet_) sheet_->dismiss();
}

void EmployeeForgotPinModel::setHttp(HttpHelper* http)
{
  if (http_ == http) return;
  http_ = http;
  emit httpChanged();
}

void EmployeeForgotPinModel::setPrefs(CacheHelper* prefs)
{
  if (prefs_ == prefs) return;
  prefs_ = prefs;
  emit prefsChanged();
}

void EmployeeForgotPinModel::start()
{
  if (sheet_) sheet_->dismiss();
  // Cleared so that an opener reading result() after a dismissed second attempt does not get the
  // session of the first.
  result_.reset();
  // A copy, because the move into the sheet below empties it; deviceBody_ itself stays set for
  // later starts.
  EmployeeForgotPinSheet::DeviceBodySource deviceBody = deviceBody_;
  if (!deviceBody) deviceBody = [prefs = prefs_] { return defaultDeviceBody(prefs); };
  sheet_ = std::make_unique<EmployeeForgotPinSheet>(http_.data(), std::move(deviceBody));
  connect(sheet_.get(), &EmployeeForgotPinSheet::changed, this, [this] {
    errorHidden_ = false;
    emit changed();
  });
  connect(sheet_.get(), &EmployeeForgotPinSheet::finished, this, [this] {
    // Stored before succeeded goes out, since listeners to that signal may read result() at once.
    result_ = sheet_->result();
    emit succeeded();
  });
  // No request is made here, unlike in the PIN reset dialog: the phone has to be typed first, and
  // send() starts the exchange.
  emit changed();
}

void EmployeeForgotPinModel::send()
{
  if (sheet_) sheet_->send();
}

void EmployeeForgotPinModel::verify()
{
  if (sheet_) sheet_->verify();
}

void EmployeeForgotPinModel::dismiss()
{
  if (sheet_ && !sheet_->busy()) sheet_->dismiss();
}

QString EmployeeForgotPinModel::filterPhone(const QString& text)
{
  // "+20 10-ab5" becomes "+20 105". A plus sign is kept at any position, not only in front.
  QString out;
  for (QChar c : text)
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('+') || c == QLatin1Char(' ') ||
        isArabicIndic(c))
      out.append(c);
  return out;
}

QString EmployeeForgotPinModel::filterCode(const QString& text)
{
  // Stricter than the phone filter, as spaces and plus signs go too: "12 34" becomes "1234".
  QString out;
  for (QChar c : text)
    if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || isArabicIndic(c)) out.append(c);
  return out;
}

void EmployeeForgotPinModel::setPhone(const QString& v)
{
  if (!sheet_) return;
  // Filtered before the comparison, so a rejected character changes nothing: "010x" over a stored
  // "010" returns early, and a shown error stays visible.
  const QString f = filterPhone(v);
  if (sheet_->phone == f) return;
  sheet_->phone = f;
  errorHidden_ = true;
  emit changed();
}

void EmployeeForgotPinModel::setCode(const QString& v)
{
  if (!sheet_) return;
  const QString f = filterCode(v);
  if (sheet_->code == f) return;
  sheet_->code = f;
  errorHidden_ = true;
  emit changed();
}

QString EmployeeForgotPinModel::subtitle() const
{
  if (sheet_ && sheet_->codeSent())
    return I18n::instance().t(QStringLiteral("auth.empForgotSent"), QVariantList{sheet_->destinationHint()});
  return I18n::instance().text(QStringLiteral("auth.empForgotSub"));
}

}  // namespace vel
