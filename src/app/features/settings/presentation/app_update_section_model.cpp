/*
 * Turns the update holder's state into what the settings block shows. Binding a holder subscribes
 * to its changes and starts a read of the package's version and build; each later change
 * re-announces the properties and is mapped to at most one notice, which may open the update link.
 * The patch label and busy flag are read from the holder each time, while version and build are
 * kept here once read.
 */
#include "features/settings/presentation/app_update_section_model.h"

#include <QCoroTask>

#include "core/i18n/app_i18n.h"
#include "core/observability/report_caught.h"
#include "core/widgets/notices/app_notice.h"
#include "features/settings/domain/settings_rows.h"

namespace vel {

void AppUpdateSectionModel::setCubit(AppUpdateCubit* cubit)
{
  if (cubit_ == cubit) return;
  // The old subscription goes first; otherwise states of the previous holder would still raise
  // notices here.
  disconnect(follow_);
  cubit_ = cubit;
  // Only changes after the block is shown say something.
  if (cubit_) follow_ = connect(cubit_, &AppUpdateCubit::stateChanged, this, &AppUpdateSectionModel::react);
  emit changed();
  loadPackage();
}

// Callers don't await this task, so a failed read is reported here and goes no further: info stays
// empty and the labels stay as they were. The model may be destroyed during the wait, hence the
// weak pointer checked before any member is written.
QCoro::Task<void> AppUpdateSectionModel::loadPackage()
{
  QPointer<AppUpdateSectionModel> self(this);
  QPointer<AppUpdateCubit> cubit = cubit_;
  if (!cubit) co_return;
  std::optional<PackageInfo> info;
  try {
    info = co_await cubit->packageInfo();
  } catch (...) {
    reportCaught(u"reading the app's version for the settings");
  }
  if (!self || !info) co_return;
  self->version_ = info->version;
  self->build_ = info->buildNumber;
  self->loaded_ = true;
  emit self->changed();
}

QString AppUpdateSectionModel::versionLabel() const
{
  if (!loaded_) return QString::fromUtf16(u"…");
  return translate(QStringLiteral("App version")) + QLatin1Char(' ') + version_ + QStringLiteral(" (") + build_ +
         QLatin1Char(')');
}

QString AppUpdateSectionModel::patchLabel() const
{
  const std::optional<int> patch = cubit_ ? cubit_->currentPatchNumber() : std::nullopt;
  if (!patch) return {};
  return translate(QStringLiteral("Update number")) + QLatin1Char(' ') + QString::number(*patch);
}

void AppUpdateSectionModel::check()
{
  if (!cubit_ || cubit_->busy()) return;
  cubit_->check();
}

// The two failures carry fixed texts; the other notices use the state's own message in the chosen
// language. Only the kinds that open or offer a link pass on state.link: AppUpdateForceReady gives
// forceOpen with it, AppUpdatePatchReady gives success with an empty one.
AppUpdateSectionModel::Reaction AppUpdateSectionModel::reactionTo(const AppUpdateState& state, bool arabic)
{
  using K = AppUpdateState::Kind;
  const QString message = arabic ? state.messages.ar : state.messages.en;
  switch (state.kind) {
    case K::AppUpdateCheckFailedState:
      return {Reaction::Kind::error,
              arabic ? QString::fromUtf16(u"تعذر التحقق من التحديثات، تحقق من الاتصال وحاول مجددا.")
                     : QStringLiteral("Could not check for updates, check your connection and try again."),
              {}};
    case K::AppUpdateLinkReady:
    case K::AppUpdateStoreReady: return {Reaction::Kind::linkPrompt, message, state.link};
    case K::AppUpdateForceReady: return {Reaction::Kind::forceOpen, message, state.link};
    case K::AppUpdatePatchFailed:
      return {Reaction::Kind::error,
              arabic ? QString::fromUtf16(u"تعذر تنزيل التحديث السريع الآن، حاول لاحقا.")
                     : QStringLiteral("Could not download the quick update right now, try again later."),
              {}};
    case K::AppUpdatePatchReady:
    case K::AppUpdateUpToDateState: return {Reaction::Kind::success, message, {}};
    default: return {};
  }
}

void AppUpdateSectionModel::react()
{
  // Emitted for silent states too, since busy and patchLabel change with the holder and not with
  // any field here.
  emit changed();
  if (!cubit_) return;
  const Reaction r = reactionTo(cubit_->state(), settingsArabic(I18n::instance().locale()));
  switch (r.kind) {
    case Reaction::Kind::none: return;
    case Reaction::Kind::error: AppNotice::showGlobal(r.text, NoticeKind::error); return;
    case Reaction::Kind::success: AppNotice::showGlobal(r.text, NoticeKind::success); return;
    case Reaction::Kind::forceOpen:
      AppNotice::showGlobal(r.text, NoticeKind::info);
      open(r.link);
      return;
    case Reaction::Kind::linkPrompt: {
      NoticeOptions options;
      options.kind = NoticeKind::info;
      options.sticky = true;
      options.actionLabel = translate(QStringLiteral("update_now"));
      // The sticky notice can outlive this model, so its action holds a weak pointer and its own
      // copy of the link.
      QPointer<AppUpdateSectionModel> self(this);
      const QString link = r.link;
      options.onAction = [self, link] {
        if (self) self->open(link);
      };
      AppNotice::show(nullptr, r.text, std::move(options));
      return;
    }
  }
}

void AppUpdateSectionModel::open(const QString& link)
{
  // The opener takes https links only (http for this machine); anything
  // else, a "javascript:" or "file:" link among them, is refused.
  if (!cubit_ || cubit_->openUpdateUrl(link)) return;
  AppNotice::showGlobal(translate(QStringLiteral("settings.updateLinkRefused")), NoticeKind::error);
}

}  // namespace vel
