#pragma once
// A printer found on the network or nearby by device discovery: what it is
// called, how it is reached and what it says it is.
#include <QtCore/QString>

#include "features/printing/models/printer_profile.h"

namespace vel {

struct DiscoveredPrinter {
  QString displayName;
  PrinterTransport transport = PrinterTransport::network;
  QString address;
  int port = 9100;
  QString model;
  bool operator==(const DiscoveredPrinter&) const = default;
};

}  // namespace vel
