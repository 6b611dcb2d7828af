/*
 * Carries each Bluetooth printer call over the method channel and turns the answer into a boolean
 * or a device list. bluetoothFlag does this for the yes-or-no methods, and its `absent` argument
 * is the answer when there is no plugin: true for permission, radio and disconnect, false for the
 * connection state, connecting and writing. A till without the plugin thus passes the readiness
 * checks but never counts as connected.
 */
#include "features/printing/services/bluetooth/bluetooth_printer_plugin.h"

#include <QtCore/QVariantList>
#include <QtCore/QVariantMap>

#include <stdexcept>

#include "core/platform/method_channel.h"

namespace vel {

namespace {

// A plugin that is not there (the desktop build) answers `absent`; one that
// reports an error fails the call.
bool bluetoothFlag(const QString& method, const QVariant& arguments, bool absent) {
  const MethodResult r = MethodChannel(ChannelBluetoothPrinterPlugin::kChannel).invoke(method, arguments);
  if (r.status == MethodResult::Status::NotImplemented) return absent;
  // The callers are coroutines, so this surfaces where their task is awaited.
  if (!r.ok()) throw std::runtime_error((method + QStringLiteral(": ") + r.errorMessage).toStdString());
  return r.value.toBool();
}

}  // namespace

QCoro::Task<bool> ChannelBluetoothPrinterPlugin::permissionGranted() {
  co_return bluetoothFlag(QStringLiteral("permissionGranted"), {}, true);
}

QCoro::Task<bool> ChannelBluetoothPrinterPlugin::isEnabled() {
  co_return bluetoothFlag(QStringLiteral("isEnabled"), {}, true);
}

QCoro::Task<QList<PrinterDevice>> ChannelBluetoothPrinterPlugin::pairedDevices() {
  const MethodResult r = MethodChannel(kChannel).invoke(QStringLiteral("pairedDevices"));
  QList<PrinterDevice> out;
  if (r.status == MethodResult::Status::NotImplemented) co_return out;
  if (!r.ok()) throw std::runtime_error(("pairedDevices: " + r.errorMessage).toStdString());
  for (const QVariant& item : r.value.toList()) {
    // A map without a name or address gives an empty string for it; the entry is not dropped.
    const QVariantMap m = item.toMap();
    out.append(PrinterDevice{m.value(QStringLiteral("name")).toString(), m.value(QStringLiteral("address")).toString()});
  }
  co_return out;
}

QCoro::Task<bool> ChannelBluetoothPrinterPlugin::isConnected() {
  co_return bluetoothFlag(QStringLiteral("isConnected"), {}, false);
}

QCoro::Task<bool> ChannelBluetoothPrinterPlugin::connect(QString mac) {
  co_return bluetoothFlag(QStringLiteral("connect"), QVariantMap{{QStringLiteral("address"), mac}}, false);
}

QCoro::Task<void> ChannelBluetoothPrinterPlugin::disconnect() {
  // The answer is ignored, but an error the plugin reports still throws.
  bluetoothFlag(QStringLiteral("disconnect"), {}, true);
  co_return;
}

QCoro::Task<bool> ChannelBluetoothPrinterPlugin::write(QByteArray bytes) {
  co_return bluetoothFlag(QStringLiteral("write"), QVariant(bytes), false);
}

}  // namespace vel
