/*
 * Drives the splash loader's wording over time. Two one-shot timers start with the object: the
 * first sets slow_, the second runs the connectivity probe and sets offline_ if there is no
 * connection. The texts are not stored but built from these flags and the UI language at each
 * read, so changed() is all QML needs to refresh them. The animation is a constant in this file,
 * parsed only to check it and to take its length.
 */
#include "core/widgets/loader/dovik_loader_state.h"

#include <QtNetwork/QNetworkInformation>

#include "core/i18n/app_i18n.h"
#include "core/i18n/locale_rules.h"
#include "core/time/clock.h"
#include "core/observability/report_caught.h"

namespace vel {

namespace {

// The brand mark: a tap dot with an expanding halo beside a white stroke.
// 512 x 512 at 60 frames per second, 90 frames.
const char* const kDovikPulse = R"JSON({
"v":"5.12.2","fr":60,"ip":0,"op":90,"w":512,"h":512,"nm":"velmora-dovik-pulse","ddd":0,"assets":[],
"layers":[{"ddd":0,"ind":1,"ty":4,"nm":"mark","sr":1,"ao":0,"ip":0,"op":90,"st":0,"bm":0,
 "ks":{"o":{"a":0,"k":100},"r":{"a":0,"k":0},"p":{"a":0,"k":[256,256,0]},"a":{"a":0,"k":[97.934,-57.276,0]},"s":{"a":0,"k":[84.544,84.544,100]}},
 "shapes":[
  {"ty":"gr","nm":"halo","it":[
   {"ty":"sh","nm":"diamond","ks":{"a":0,"k":{"c":true,"v":[[-19.092,-19.092],[51.619,-89.803],[-19.092,-160.513],[-89.803,-89.803]],"i":[[0,0],[0,0],[0,0],[0,0]],"o":[[0,0],[0,0],[0,0],[0,0]]}}},
   {"ty":"st","nm":"halo stroke","c":{"a":0,"k":[0.976471,0.450980,0.086275,1]},"o":{"a":0,"k":100},"w":{"a":0,"k":15},"lc":2,"lj":2},
   {"ty":"fl","nm":"halo fill","c":{"a":0,"k":[0.976471,0.450980,0.086275,1]},"o":{"a":0,"k":100},"r":1},
   {"ty":"tr","p":{"a":0,"k":[-19.092,-89.803]},"a":{"a":0,"k":[-19.092,-89.803]},"r":{"a":0,"k":0},
    "s":{"a":1,"k":[
     {"t":8,"s":[100,100],"e":[230,230],"o":{"x":[0.22],"y":[1]},"i":{"x":[0.36],"y":[1]}},
     {"t":48,"s":[230,230]}]},
    "o":{"a":1,"k":[
     {"t":0,"s":[0],"e":[45],"o":{"x":[0.42],"y":[0]},"i":{"x":[0.58],"y":[1]}},
     {"t":8,"s":[45],"e":[0],"o":{"x":[0.42],"y":[0]},"i":{"x":[0.58],"y":[1]}},
     {"t":48,"s":[0]}]}}]},
  {"ty":"gr","nm":"tap-dot","it":[
   {"ty":"sh","nm":"diamond","ks":{"a":0,"k":{"c":true,"v":[[-19.092,-19.092],[51.619,-89.803],[-19.092,-160.513],[-89.803,-89.803]],"i":[[0,0],[0,0],[0,0],[0,0]],"o":[[0,0],[0,0],[0,0],[0,0]]}}},
   {"ty":"st","nm":"dot stroke","c":{"a":0,"k":[0.976471,0.450980,0.086275,1]},"o":{"a":0,"k":100},"w":{"a":0,"k":15},"lc":2,"lj":2},
   {"ty":"fl","nm":"dot fill","c":{"a":0,"k":[0.976471,0.450980,0.086275,1]},"o":{"a":0,"k":100},"r":1},
   {"ty":"tr","p":{"a":0,"k":[-19.092,-89.803]},"a":{"a":0,"k":[-19.092,-89.803]},"r":{"a":0,"k":0},"o":{"a":0,"k":100},
    "s":{"a":1,"k":[
     {"t":0,"s":[100,100],"e":[128,128],"o":{"x":[0.42],"y":[0]},"i":{"x":[0.58],"y":[1]}},
     {"t":18,"s":[128,128],"e":[100,100],"o":{"x":[0.42],"y":[0]},"i":{"x":[0.58],"y":[1]}},
     {"t":36,"s":[100,100]}]}}]},
  {"ty":"gr","nm":"stroke","it":[
   {"ty":"sh","nm":"bar","ks":{"a":0,"k":{"c":true,"v":[[0,0],[185.262,-185.262],[285.671,-144.25],[70.711,70.711]],"i":[[0,0],[0,0],[0,0],[0,0]],"o":[[0,0],[0,0],[0,0],[0,0]]}}},
   {"ty":"st","nm":"bar stroke","c":{"a":0,"k":[1,1,1,1]},"o":{"a":0,"k":100},"w":{"a":0,"k":15},"lc":2,"lj":2},
   {"ty":"fl","nm":"bar fill","c":{"a":0,"k":[1,1,1,1]},"o":{"a":0,"k":100},"r":1},
   {"ty":"tr","p":{"a":0,"k":[0,0]},"a":{"a":0,"k":[0,0]},"s":{"a":0,"k":[100,100]},"r":{"a":0,"k":0},"o":{"a":0,"k":100}}]}
 ]}]
})JSON";

struct Parsed {
  bool ok = false;
  int durationMs = 1500;
};

// The lambda runs once, at the first call, and its outcome stays for the whole process. A failed
// parse is therefore reported once, and leaves ok false and the length at 1500 ms.
const Parsed& parsed() {
  static const Parsed p = [] {
    Parsed out;
    try {
      const auto j = nlohmann::ordered_json::parse(kDovikPulse);
      const double fr = j.at("fr").get<double>();
      const double frames = j.at("op").get<double>() - j.at("ip").get<double>();
      // at() throws when a key is missing, which ends in the catch below; this test handles values
      // that are present but unusable, such as a zero frame rate that would otherwise be divided
      // by.
      if (fr > 0 && frames > 0 && j.at("layers").is_array() && !j.at("layers").empty()) {
        out.ok = true;
        // int() cuts off the fraction, so adding 0.5 rounds to the nearest millisecond: 90 frames
        // at 60 per second give 1500.5, hence 1500.
        out.durationMs = int(frames / fr * 1000.0 + 0.5);
      }
    } catch (...) {
      reportCaught(u"reading the loader animation");
    }
    return out;
  }();
  return p;
}

// Gives false only when the platform reports Disconnected, and nothing when no backend loads or
// the state is unknown. instance() is null until a backend has been loaded, so the first call
// loads one and later calls reuse it.
std::optional<bool> platformConnected() {
  // Load by feature: the default backend needs NetworkManager.
  if (!QNetworkInformation::instance() &&
      !QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
    return std::nullopt;
  auto* info = QNetworkInformation::instance();
  if (!info) return std::nullopt;
  switch (info->reachability()) {
    case QNetworkInformation::Reachability::Disconnected: return false;
    case QNetworkInformation::Reachability::Unknown: return std::nullopt;
    // Local and Site reachability land here too, so a network that does not reach the internet
    // counts as connected.
    default: return true;
  }
}

}  // namespace

DovikLoaderState::DovikLoaderState(QObject* parent) : DovikLoaderState(ConnectivityProbe(), parent) {}

// An empty probe is replaced by platformConnected. Left empty, the call in checkConnectivity would
// throw, be taken as "cannot tell", and the offline message would never appear.
DovikLoaderState::DovikLoaderState(ConnectivityProbe probe, QObject* parent)
    : QObject(parent),
      probe_(probe ? std::move(probe) : ConnectivityProbe(&platformConnected)),
      slowTimer_(std::make_unique<ClockTimer>()),
      offlineTimer_(std::make_unique<ClockTimer>()) {
  slowTimer_->setSingleShot(true);
  offlineTimer_->setSingleShot(true);
  connect(slowTimer_.get(), &ClockTimer::timeout, this, [this] {
    // Nothing clears slow_ again; after retry() hides the offline message, message() falls back to
    // the slow one.
    slow_ = true;
    emit changed();
  });
  connect(offlineTimer_.get(), &ClockTimer::timeout, this, &DovikLoaderState::checkConnectivity);
  // The flags stay as they are, but the texts and the arabic property depend on the language, so
  // QML has to read them again.
  connect(&I18n::instance(), &I18n::localeChanged, this, &DovikLoaderState::changed);
  slowTimer_->start(kSlowAfterMs);
  offlineTimer_->start(kOfflineCheckAfterMs);
}

// Defined here because the header only declares ClockTimer, and unique_ptr needs the full type to
// delete it.
DovikLoaderState::~DovikLoaderState() = default;

bool DovikLoaderState::isArabicLanguage(const QString& language) {
  static const QStringList latin = {QStringLiteral("en"), QStringLiteral("de"), QStringLiteral("es"),
                                    QStringLiteral("fr"), QStringLiteral("zh")};
  // Every code outside the list counts as Arabic, so a new UI language that is not Arabic has to
  // be added here. The listed languages all get the English texts of this class.
  return !latin.contains(mapLegacyLanguageCode(language));
}

bool DovikLoaderState::isArabic() {
  try {
    return isArabicLanguage(currentUiLanguage());
  } catch (...) {
    // An unreadable language must not keep the loader from showing a text, so it takes the same
    // side as an unknown code.
    return true;
  }
}

const QString& DovikLoaderState::animationJson() {
  static const QString text = QString::fromUtf8(kDovikPulse);
  return text;
}

bool DovikLoaderState::animationAvailable() { return parsed().ok; }

QString DovikLoaderState::animationSource() {
  // Base64 spares the JSON's quotes, braces and line breaks from URL escaping. The address is
  // built even when the JSON did not parse; animationAvailable() is what tells.
  static const QString source =
      QStringLiteral("data:application/json;base64,") + QString::fromLatin1(QByteArray(kDovikPulse).toBase64());
  return source;
}

int DovikLoaderState::durationMs() { return parsed().durationMs; }

QString DovikLoaderState::message() const {
  const bool ar = isArabic();
  // Offline is tested first because slow_ is normally set as well by the time the connection is
  // checked.
  if (offline_)
    return ar ? QStringLiteral("مفيش إنترنت — هنكمّل بآخر بيانات محفوظة")
              : QStringLiteral("No internet — continuing with the last saved data");
  if (slow_) return ar ? QStringLiteral("بنجهّز البيانات…") : QStringLiteral("Getting things ready…");
  return {};
}

QString DovikLoaderState::accessibleLabel() const {
  const QString m = message();
  // Before the first timer fires message() is empty, so a screen reader gets the plain loading
  // text instead of silence.
  if (!m.isEmpty()) return m;
  return isArabic() ? QStringLiteral("جاري التحميل") : QStringLiteral("Loading");
}

QString DovikLoaderState::retryLabel() const { return isArabic() ? QStringLiteral("جرّب تاني") : QStringLiteral("Try again"); }

void DovikLoaderState::checkConnectivity() {
  std::optional<bool> connected;
  try {
    connected = probe_();
  } catch (...) {
    // A probe that throws is treated like one that cannot tell.
    connected.reset();
  }
  // Anything but a clear "no connection" counts as connected.
  if (connected.has_value() && !*connected) {
    offline_ = true;
    emit changed();
  }
}

void DovikLoaderState::retry() {
  offline_ = false;
  emit changed();
  // Drops a check that is still pending, so the next one comes a full 8 s after the last press:
  // pressed at 10 s, it runs at 18 s.
  offlineTimer_->stop();
  offlineTimer_->start(kOfflineCheckAfterMs);
  // Sent last, so the owner's handler finds the message hidden and the next check already
  // scheduled.
  emit retryRequested();
}

}  // namespace vel
