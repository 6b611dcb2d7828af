/*
 * Builds the wording of the device state screen, and of the unblock actions and QR dialog, in
 * English or Arabic. The title, body and note getters pass the current kind, kept count and UI
 * language to static functions, so no finished text is stored and a read follows the latest
 * language. The count comes from the ports through a detached coroutine that recount() starts. A
 * result is stored only while the model lives and no newer recount has begun. A new kind, a
 * different count and a language revision are announced through the one changed() signal.
 */
#include "features/auth/presentation/signin_views/device_state_model.h"

#include <QCoroTask>
#include <QtCore/QHash>
#include <QtCore/QPointer>

#include <functional>

#include "core/i18n/app_i18n.h"

namespace vel {

namespace {
bool arabicUi() { return I18n::instance().language() == QLatin1String("ar"); }

// A free coroutine, so its frame holds its own copies of the guarded pointers and the callback. It
// may resume after the model is destroyed, in which case the result is dropped.
QCoro::Task<void> countInto(QPointer<DeviceStateModel> model, QPointer<SignInPorts> ports, quint64 generation,
                            std::function<void(DeviceStateModel*, quint64, int)> take)
{
  if (!ports) co_return;
  int count = 0;
  try {
    count = co_await ports->keptOrderCount();
  } catch (...) {
    // Nothing awaits this task, so a failure ends here and the model keeps the count it had.
    co_return;
  }
  if (model) take(model.data(), generation, count);
}
}  // namespace

DeviceStateModel::DeviceStateModel(QObject* parent) : QObject(parent)
{
  // The texts are worked out on each read, so announcing a change is enough to make bindings fetch
  // them in the new language.
  connect(&I18n::instance(), &I18n::revisionChanged, this, &DeviceStateModel::changed);
  recount();
}

void DeviceStateModel::setPorts(SignInPorts* ports)
{
  if (ports == ports_) return;
  ports_ = ports;
  // This also raises the generation, so a count still on its way from the previous ports is
  // ignored when it arrives.
  recount();
}

void DeviceStateModel::setKind(const QString& v)
{
  if (v == kind_) return;
  kind_ = v;
  emit changed();
}

QString DeviceStateModel::titleFor(const QString& kind, bool arabic)
{
  if (kind == QLatin1String("revoked"))
    return arabic ? QStringLiteral("الجهاز ده اتوقف") : QStringLiteral("This device was stopped");
  if (kind == QLatin1String("session"))
    return arabic ? QStringLiteral("الجلسة اتقفلت") : QStringLiteral("Session closed");
  // Any kind other than the two above, including an empty one, gets the approval text; bodyFor()
  // falls back the same way.
  return arabic ? QStringLiteral("الجهاز مستني موافقة") : QStringLiteral("Device waiting for approval");
}

QString DeviceStateModel::bodyFor(const QString& kind, bool arabic)
{
  if (kind == QLatin1String("revoked"))
    return arabic ? QStringLiteral("صاحب المحل وقّف الجهاز ده من «الأجهزة» في لوحة المحل. يقدر يرجّعه من نفس المكان، "
                                   "وبعدها سجّل الدخول تاني.")
                  : QStringLiteral("The store owner stopped this device under Devices in the dashboard. They can "
                                   "allow it again there; then sign in again.");
  if (kind == QLatin1String("session"))
    return arabic ? QStringLiteral("بيانات الدخول اتغيّرت أو صاحب المحل قفل الجلسات المفتوحة. سجّل الدخول تاني.")
                  : QStringLiteral("Your sign-in changed or the owner closed open sessions. Please sign in again.");
  return arabic ? QStringLiteral("الجهاز ده لسه مستني موافقة صاحب المحل. يوافق عليه من «الأجهزة» في لوحة المحل، "
                                 "وبعدها سجّل الدخول تاني.")
                : QStringLiteral("This device is waiting for the store owner's approval under Devices in the "
                                 "dashboard; then sign in again.");
}

QString DeviceStateModel::keptNoteFor(int count, bool arabic)
{
  // An empty result means there is nothing to tell; announcement() relies on it to leave the note
  // and its space out.
  if (count < 1) return QString();
  const QString n = QString::number(count);
  if (arabic)
    return QStringLiteral("فيه ") + n +
           QStringLiteral(" طلب اتسجل من غير نت محفوظ على الجهاز — هيترفع أول ما تسجّل دخول على نفس المحل. متمسحش "
                          "بيانات الجهاز.");
  return n + QStringLiteral(" offline order(s) are kept on this device and upload after the next sign-in to the same "
                            "store. Do not clear the app data.");
}

QString DeviceStateModel::title() const { return titleFor(kind_, arabicUi()); }
QString DeviceStateModel::body() const { return bodyFor(kind_, arabicUi()); }
QString DeviceStateModel::keptNote() const { return keptNoteFor(kept_, arabicUi()); }
QString DeviceStateModel::signInLabel() const
{
  return arabicUi() ? QStringLiteral("تسجيل الدخول") : QStringLiteral("Sign in");
}

// Joins the parts into one text: "title. body", then a space and the note when orders are kept.
// With a count of 0 it ends after the body.
QString DeviceStateModel::announcement() const
{
  QString out = title() + QStringLiteral(". ") + body();
  const QString note = keptNote();
  if (!note.isEmpty()) out += QLatin1Char(' ') + note;
  return out;
}

QString DeviceStateModel::actionText(const QString& what)
{
  // Built once, on the first call. Each pair holds the English text first and the Arabic second; a
  // new entry must keep that order.
  static const QHash<QString, QPair<QString, QString>> texts = {
      {"pair", {"I have a code from the owner", "عندي كود من صاحب المحل"}},
      {"whatsapp", {"Send to the owner on WhatsApp", "ابعت للمالك على واتساب"}},
      {"qr", {"QR for the owner", "QR لصاحب المحل"}},
      {"qrTitle.device", {"Let the owner scan this", "خلّي صاحب المحل يصوّر الكود"}},
      {"qrMessage.device",
       {"It opens Devices in the store dashboard on his phone — he approves this tablet or gives you the pairing "
        "code.",
        "هيفتح «الأجهزة» في لوحة المحل على موبايله — يوافق على الجهاز ده أو يديك كود التوصيل."}},
      {"qrTitle.signup", {"Sign up from your phone", "افتح حسابك من موبايلك"}},
      {"qrMessage.signup",
       {"Scan with your phone camera and finish signing up, then come back and sign in with the same email and "
        "password.",
        "صوّر الكود بكاميرا الموبايل وكمّل التسجيل، وبعدها ارجع هنا وادخل بنفس الإيميل والباسورد."}},
      {"done", {"Done", "تمام"}},
  };
  const auto it = texts.constFind(what);
  // An unknown key comes back unchanged instead of as an empty text.
  if (it == texts.cend()) return what;
  return !isArabicUi() ? it->first : it->second;
}

void DeviceStateModel::recount()
{
  // Each call takes a new number. If calls 4 and 5 overlap and 4 answers last, its 4 no longer
  // matches generation_ 5 and is dropped.
  const quint64 generation = ++generation_;
  // The lambda is written inside a member function, which lets it set the private fields that the
  // free coroutine could not reach. Dropping the returned task does not cancel it: QCoro runs the
  // coroutine on to its end.
  auto task = countInto(QPointer<DeviceStateModel>(this), ports_, generation, [](DeviceStateModel* m, quint64 g, int count) {
    if (g != m->generation_ || count == m->kept_) return;
    m->kept_ = count;
    emit m->changed();
  });
  (void)task;
}

}  // namespace vel
