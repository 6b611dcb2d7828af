/*
 * Finds out which protocol and speed a scale uses by connecting with a temporary driver and
 * listening to it. run() lets one diagnosis through at a time and hands over to probe(), which
 * makes one attempt for a network scale and up to one per speed for a serial one. Each attempt
 * feeds a fresh ProbeScaleParser and keeps the driver's statistics; verdict() turns the attempts
 * into a finding. The tables hold the English and Arabic texts for the findings and for the
 * detection screen.
 */
#include "core/scale/scale_diagnosis.h"

#include <QCoroTask>
#include <QtCore/QPointer>

#include <algorithm>
#include <array>
#include <string_view>

#include "core/async/async.h"
#include "core/i18n/app_i18n.h"
#include "core/i18n/text_tables.h"
#include "core/scale/scale_driver.h"
#include "core/scale/scale_label_strings.h"
#include "core/scale/scale_parsers.h"
#include "core/scale/scale_service.h"
#include "core/time/clock.h"

namespace {

// Tried in this order once the configured speed has had its turn; see speedsFor().
constexpr std::array kScaleProbeSpeeds{9600, 4800, 2400, 19200, 1200, 38400};

// Clears the in-progress mark on every way out of a run.
struct ScaleRunMark {
  // Refers to the flag of the running ScaleDiagnosis, so that object must outlive the run.
  bool& running;
  ~ScaleRunMark() { running = false; }
};

// True says that the connect call has ended, not that it succeeded, so that attempt() can tell it
// from a timeout. Success is asked of isConnected() afterwards.
QCoro::Task<bool> scaleConnectEnded(QPointer<vel::ScaleDriver> driver)
{
  if (driver) co_await driver->connect();
  co_return true;
}

// One text in both languages. Names in braces are filled in by ScaleProbeStrings::f(), so both
// versions of a text need the same ones.
struct ScaleProbeText {
  const char* key;
  const char* english;
  const char* arabic;
};

constexpr ScaleProbeText kScaleProbeTexts[] = {
    {"title", "Scale", "الميزان"},
    {"sub", "Plug the scale in by USB, switch it on and tap «Detect the scale» — we find its type and speed ourselves.",
     "وصّل الميزان بالـ USB وشغّله، ودوس «اكتشف الميزان» — هنعرف نوعه وسرعته لوحدنا."},
    {"probe", "Detect the scale", "اكتشف الميزان"},
    {"probing", "Looking for the scale on {port}…", "بندوّر على الميزان في {port}…"},
    {"probingBaud", "Looking for the scale on {port} · speed {baud}…", "بندوّر على الميزان في {port} · سرعة {baud}…"},
    {"noPorts",
     "No scale is plugged in by USB. Plug the scale cable into this device, switch it on, allow access if asked, then "
     "try again.",
     "مفيش ميزان متوصل بالـ USB. وصّل كابل الميزان في الجهاز وشغّله، ووافق على الإذن لو ظهر، وبعدين جرّب تاني."},
    {"saved", "Recognised and saved: {protocol} · speed {baud}", "اتعرف واتحفظ: {protocol} · سرعة {baud}"},
    {"savedTcp", "Recognised and saved: {protocol}", "اتعرف واتحفظ: {protocol}"},
    {"weight", "Weight now {kg} kg", "الوزن دلوقتي {kg} كجم"},
    {"retry", "Try again", "جرّب تاني"},
    {"settings", "Set up the scale manually", "ظبط الميزان بإيدك"},
    {"read", "Read the weight", "اقرا الوزن"},
};

// The scale's translation keys: the presets, the protocols, the diagnosis
// and its findings.
constexpr vel::TextEntry kScaleSmartEnglish[] = {
    {"scaleSmart.preset.label", "Scale model"},
    {"scaleSmart.preset.toledo8217", "Toledo 8217"},
    {"scaleSmart.preset.cas_er_type3", "CAS ER (Type 3)"},
    {"scaleSmart.preset.cas_pd2_usb", "CAS PD-II (USB)"},
    {"scaleSmart.protocol.generic", "Generic (ST/US)"},
    {"scaleSmart.protocol.cas", "CAS"},
    {"scaleSmart.protocol.toledo8217", "Mettler Toledo"},
    {"scaleSmart.protocol.sics", "MT-SICS"},
    {"scaleSmart.protocol.reversedEquals", "Chinese indicator (=)"},
    {"scaleSmart.protocol.loose", "Any scale (numbers)"},
    {"scaleSmart.action", "Velmora smart diagnosis"},
    {"scaleSmart.finding.ok", "Scale works"},
    {"scaleSmart.fix.ok", "Stable weight is coming in. Tap «Apply» if the type or speed changed."},
    {"scaleSmart.finding.okEmptyPan", "Scale connected"},
    {"scaleSmart.fix.okEmptyPan", "Connected and reading zero. Put something on the scale and try again."},
    {"scaleSmart.finding.neverStable", "Weight never settles"},
    {"scaleSmart.fix.neverStable",
     "Place the scale on a steady surface away from fans/AC and wait a second after placing the item."},
    {"scaleSmart.finding.notConfigured", "Setup incomplete"},
    {"scaleSmart.fix.notConfigured", "Pick the scale port (or type the IP and port), then try again."},
    {"scaleSmart.finding.noConnection", "Cannot reach the scale"},
    {"scaleSmart.fix.noConnection",
     "Check the cable and that the scale is on. USB: unplug, plug back and allow the permission. Network: check the IP "
     "and port."},
    {"scaleSmart.finding.noData", "The scale sends nothing"},
    {"scaleSmart.fix.noData",
     "Connected but silent. Turn on continuous output in the scale settings, or check the RS-232 cable is not crossed "
     "(TX/RX)."},
    {"scaleSmart.finding.garbled", "Wrong serial speed"},
    {"scaleSmart.fix.garbled", "Data arrives unreadable at every speed. Set the scale to 8 data bits, no parity, 1 stop bit."},
    {"scaleSmart.finding.unknownFormat", "Unknown scale format"},
    {"scaleSmart.fix.unknownFormat",
     "The scale sends an unusual format. Send the last line to support, or switch the scale output to continuous."},
    {"scaleSmart.finding.unsupported", "Bluetooth scales not supported yet"},
    {"scaleSmart.fix.unsupported", "Use a USB or network cable for now."},
};

// Holds the same keys as the English table, and a new key belongs in both. The last part of a key
// equals a preset id, a protocol name or a finding name, such as "cas_er_type3" or "okEmptyPan",
// so a rename has to be made in all these places.
constexpr vel::TextEntry kScaleSmartArabic[] = {
    {"scaleSmart.preset.label", "موديل الميزان"},
    {"scaleSmart.preset.toledo8217", "توليدو 8217"},
    {"scaleSmart.preset.cas_er_type3", "كاس ER (النوع 3)"},
    {"scaleSmart.preset.cas_pd2_usb", "كاس PD-II (USB)"},
    {"scaleSmart.protocol.generic", "عام (ST/US)"},
    {"scaleSmart.protocol.cas", "كاس"},
    {"scaleSmart.protocol.toledo8217", "ميتلر توليدو"},
    {"scaleSmart.protocol.sics", "MT-SICS"},
    {"scaleSmart.protocol.reversedEquals", "مؤشر صيني (=)"},
    {"scaleSmart.protocol.loose", "أي ميزان (أرقام)"},
    {"scaleSmart.action", "تشخيص Velmora الذكي"},
    {"scaleSmart.finding.ok", "الميزان شغّال"},
    {"scaleSmart.fix.ok", "الوزن الثابت واصل. دوس «تطبيق» لو النوع أو السرعة اتغيّروا."},
    {"scaleSmart.finding.okEmptyPan", "الميزان متوصل"},
    {"scaleSmart.fix.okEmptyPan", "متوصل وبيقرا صفر. حط حاجة على الميزان وجرّب تاني."},
    {"scaleSmart.finding.neverStable", "الوزن مش بيثبت"},
    {"scaleSmart.fix.neverStable", "حط الميزان على سطح ثابت بعيد عن المراوح والتكييف، واستنى ثانية بعد ما تحط الصنف."},
    {"scaleSmart.finding.notConfigured", "الإعداد ناقص"},
    {"scaleSmart.fix.notConfigured", "اختار منفذ الميزان (أو اكتب الـ IP والمنفذ)، وبعدين جرّب تاني."},
    {"scaleSmart.finding.noConnection", "مش قادرين نوصل للميزان"},
    {"scaleSmart.fix.noConnection",
     "اتأكد من الكابل وإن الميزان شغّال. USB: شيله ورجّعه ووافق على الإذن. الشبكة: راجع الـ IP والمنفذ."},
    {"scaleSmart.finding.noData", "الميزان مش باعت حاجة"},
    {"scaleSmart.fix.noData",
     "متوصل بس ساكت. شغّل الإرسال المستمر من إعدادات الميزان، أو اتأكد إن كابل RS-232 مش معكوس (TX/RX)."},
    {"scaleSmart.finding.garbled", "سرعة المنفذ غلط"},
    {"scaleSmart.fix.garbled", "البيانات واصلة مش مقروءة في كل السرعات. ظبط الميزان على 8 بت بيانات، من غير parity، و1 stop bit."},
    {"scaleSmart.finding.unknownFormat", "صيغة ميزان مش معروفة"},
    {"scaleSmart.fix.unknownFormat", "الميزان باعت صيغة غريبة. ابعت آخر سطر للدعم، أو خلّي الميزان يبعت بشكل مستمر."},
    {"scaleSmart.finding.unsupported", "موازين البلوتوث لسه مش مدعومة"},
    {"scaleSmart.fix.unsupported", "استخدم كابل USB أو شبكة دلوقتي."},
};

// Built during program start. The tables they take are constexpr and so exist before any such
// object is constructed.
const vel::TextTableRegistrar kScaleSmartEnglishTexts("en", kScaleSmartEnglish);
const vel::TextTableRegistrar kScaleSmartArabicTexts("ar", kScaleSmartArabic);

}  // namespace

namespace vel {

QString scaleFindingName(ScaleFinding finding)
{
  switch (finding) {
    case ScaleFinding::ok: return QStringLiteral("ok");
    case ScaleFinding::okEmptyPan: return QStringLiteral("okEmptyPan");
    case ScaleFinding::neverStable: return QStringLiteral("neverStable");
    case ScaleFinding::notConfigured: return QStringLiteral("notConfigured");
    case ScaleFinding::noConnection: return QStringLiteral("noConnection");
    case ScaleFinding::noData: return QStringLiteral("noData");
    case ScaleFinding::garbled: return QStringLiteral("garbled");
    case ScaleFinding::unknownFormat: return QStringLiteral("unknownFormat");
    case ScaleFinding::unsupported: return QStringLiteral("unsupported");
  }
  // Reached only by a value outside the enum.
  return QStringLiteral("noData");
}

bool ScaleDiagnosisResult::differsFrom(const ScaleConfig& config) const
{
  // Without a recognised protocol there is nothing to apply, so the answer is false. A result
  // without a speed, as from a network scale, is compared by protocol alone. With generic at 9600
  // stored, a result of cas at 9600 differs, and so does generic at 4800.
  if (!protocol) return false;
  return *protocol != config.protocol || (baud && *baud != config.baudRate);
}

QList<int> ScaleDiagnosis::speedsFor(int configured)
{
  // The configured speed comes first and is not repeated: 4800 gives 4800, 9600, 2400, 19200,
  // 1200, 38400, while 57600 is followed by all six.
  QList<int> speeds{configured};
  for (const int s : kScaleProbeSpeeds)
    if (!speeds.contains(s)) speeds.append(s);
  return speeds;
}

QCoro::Task<ScaleDiagnosisResult> ScaleDiagnosis::run(ScaleConfig config,
                                                      std::function<void(std::optional<int>)> onProgress)
{
  // A second call during a run does not wait; it gets a default result at once. There is no
  // co_await between the test and the set, so another call on the same loop cannot slip in
  // between.
  if (running_) co_return ScaleDiagnosisResult{};
  running_ = true;
  // Created before the first co_await, so the flag is cleared when the coroutine ends, by an
  // exception too.
  ScaleRunMark mark{running_};
  co_return co_await probe(std::move(config), std::move(onProgress));
}

// Bluetooth and the simulator are answered without connecting. A network scale needs both host and
// port and a serial one needs a port name; if one is missing, the switch is left by break and the
// result is notConfigured.
QCoro::Task<ScaleDiagnosisResult> ScaleDiagnosis::probe(ScaleConfig config,
                                                        std::function<void(std::optional<int>)> onProgress)
{
  // The callback may be empty. It gets the speed about to be tried, or none for a network scale,
  // which has no speed.
  const auto progress = [&onProgress](std::optional<int> baud) {
    if (onProgress) onProgress(baud);
  };
  ScaleDiagnosisResult plain;
  switch (config.connectionType) {
    case ScaleConnectionType::bluetooth: plain.finding = ScaleFinding::unsupported; co_return plain;
    case ScaleConnectionType::simulator: plain.finding = ScaleFinding::ok; co_return plain;
    case ScaleConnectionType::tcp:
      if (config.tcpHost && !config.tcpHost->isEmpty() && config.tcpPort) {
        co_await service_.releaseForProbe();
        progress(std::nullopt);
        std::vector<Attempt> attempts;
        attempts.push_back(co_await attempt(config, std::nullopt));
        co_return verdict(attempts, std::nullopt);
      }
      break;
    case ScaleConnectionType::serial:
      if (config.serialPortName && !config.serialPortName->isEmpty()) {
        // Awaited once before the first attempt, so the service has finished letting go before a
        // probe driver is built for the same port.
        co_await service_.releaseForProbe();
        std::vector<Attempt> attempts;
        for (const int speed : speedsFor(config.baudRate)) {
          progress(speed);
          attempts.push_back(co_await attempt(config, speed));
          // Refers into the vector, so it is valid only until the next push_back.
          const Attempt& last = attempts.back();
          // The first speed at which a format is recognised ends the search, and the verdict rests
          // on that attempt alone.
          if (last.probe->best()) {
            const std::vector<Attempt> alone{last};
            co_return verdict(alone, speed);
          }
          // If the port cannot be connected at this speed, the remaining ones are not tried.
          // Earlier attempts that did connect stay in the list and still count in the verdict.
          if (!last.connected) break;
        }
        co_return verdict(attempts, std::nullopt);
      }
      break;
  }
  plain.finding = ScaleFinding::notConfigured;
  co_return plain;
}

// Makes one connection, listens for a limited time and cleans up after itself. The config is a
// copy, so the trial speed does not reach the caller's settings.
QCoro::Task<ScaleDiagnosis::Attempt> ScaleDiagnosis::attempt(ScaleConfig config, std::optional<int> baud)
{
  Attempt a;
  a.probe = std::make_shared<ProbeScaleParser>();
  a.baud = baud;
  if (baud) config.baudRate = *baud;
  std::unique_ptr<ScaleDriver> built = service_.buildDriver(config, a.probe);
  // Without a driver the attempt counts as not connected and carries no statistics.
  if (!built) co_return a;
  // Held by the coroutine; a driver is dropped on the loop after its dispose.
  QPointer<ScaleDriver> driver(built.release());
  const auto connected = co_await withTimeout(scaleConnectEnded(driver), kConnectTimeoutMs);
  if (driver && connected && driver->isConnected()) {
    a.connected = true;
    // The time is checked between sleeps, so listening may run past kListenMs by about one
    // kCheckMs.
    const qint64 until = Clock::nowMs() + kListenMs;
    while (driver && Clock::nowMs() < until) {
      co_await Clock::sleep(kCheckMs);
      if (!driver) break;
      if (driver->isConnected()) a.connected = true;
      const auto stats = driver->stats();
      // Enough has been heard after at least 6 parsed lines with at least 1 stable one. A scale
      // that sends 50 parsed lines and no stable one is heard until the time is up, which is what
      // neverStable rests on.
      if (stats && stats->parsedLines > 5 && stats->stableLines >= 1) break;
    }
  }
  if (driver) {
    // Taken before the disconnect, because the driver may be gone once that wait is over.
    a.stats = driver->stats();
    co_await driver->disconnect();
  }
  if (driver) {
    driver->dispose();
    // Deleted by the event loop and not on the spot, so calls still on the stack can finish with
    // the driver first.
    driver->deleteLater();
  }
  co_return a;
}

// The tests go from the best outcome to the worst and the first match decides: a recognised
// format, no connection, no bytes, readable text in an unknown format, unreadable data. The order
// matters, since each test relies on the ones before it having failed.
ScaleDiagnosisResult ScaleDiagnosis::verdict(const std::vector<Attempt>& attempts, std::optional<int> speed)
{
  ScaleDiagnosisResult r;
  for (const Attempt& a : attempts) {
    const auto best = a.probe ? a.probe->best() : std::nullopt;
    if (!best) continue;
    const ScaleFrameStats stats = a.stats.value_or(ScaleFrameStats{});
    // Stability is judged before weight. No stable line gives neverStable whatever the weight;
    // with stable lines, a maximum of 1.25 kg gives ok and a maximum of 0 gives okEmptyPan.
    r.finding = stats.stableLines == 0 ? ScaleFinding::neverStable
                : stats.maxWeightKg > 0 ? ScaleFinding::ok
                                        : ScaleFinding::okEmptyPan;
    r.protocol = best;
    // Both are empty for a network scale, so its result carries no speed.
    r.baud = speed ? speed : a.baud;
    r.weightKg = stats.maxWeightKg;
    r.samples = stats.lastLines;
    return r;
  }
  // Also true for an empty list, which therefore ends as noConnection.
  if (std::none_of(attempts.begin(), attempts.end(), [](const Attempt& a) { return a.connected; })) {
    r.finding = ScaleFinding::noConnection;
    return r;
  }
  // Points into the caller's vector, which does not change during this call.
  std::vector<const Attempt*> heard;
  for (const Attempt& a : attempts)
    if (a.stats && a.stats->bytes > 0) heard.push_back(&a);
  if (heard.empty()) {
    r.finding = ScaleFinding::noData;
    return r;
  }
  for (const Attempt* a : heard) {
    // Text counts as readable when at least 85 percent of the bytes are printable and at least one
    // line was complete. Of 200 bytes, 180 printable ones pass and 120 do not. The first attempt
    // that passes gives its speed and last lines; the protocol stays empty, so differsFrom()
    // answers false for this result.
    if (a->stats->printableBytes >= 0.85 * a->stats->bytes && a->stats->lines > 0) {
      r.finding = ScaleFinding::unknownFormat;
      r.baud = a->baud;
      r.samples = a->stats->lastLines;
      return r;
    }
  }
  r.finding = ScaleFinding::garbled;
  // The list cannot be empty here, as that case has returned noData above. No speed is reported,
  // because none gave readable text.
  r.samples = heard.front()->stats->lastLines;
  return r;
}

// The language is asked for on each call, so a switch takes effect with the next text. An unknown
// key gives a null string.
QString ScaleProbeStrings::t(const QString& key)
{
  const bool arabic = ScaleLabelStrings::isArabic();
  const std::string k = key.toStdString();
  for (const ScaleProbeText& e : kScaleProbeTexts)
    if (std::string_view(e.key) == k) return QString::fromUtf8(arabic ? e.arabic : e.english);
  return QString();
}

QString ScaleProbeStrings::f(const QString& key, const QList<std::pair<QString, QString>>& values)
{
  QString text = t(key);
  // Each pair replaces every occurrence of its name. "saved" with protocol CAS and baud 9600 gives
  // "Recognised and saved: CAS · speed 9600" in English. A name without a value stays in its
  // braces, and since the pairs are applied one after another, a value that itself contains a
  // later name in braces is filled in too.
  for (const auto& [name, value] : values) text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
  return text;
}

}  // namespace vel
