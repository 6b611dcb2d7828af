// A scanned text is whatever a scanner, a camera or a person typed: its
// parse never throws, never reads past the text, and keeps its promises.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include <QtCore/QString>

#include "core/scanner/scan_payload.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 8192) return 0;
  const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
  const vel::ScanPayload p = vel::ScanPayload::parse(text);
  // No duplicates, no empty or untrimmed entries.
  for (qsizetype i = 0; i < p.candidates.size(); ++i) {
    const QString& c = p.candidates[i];
    if (c.isEmpty() || c != c.trimmed() || p.candidates.indexOf(c) != i) std::abort();
  }
  if (p.text.size() > 28 && p.display().size() != 26) std::abort();
  if (p.expiry && !p.expiry->isValid()) std::abort();
  if (p.gtin && !p.candidates.contains(p.gtin->trimmed()) && !p.gtin->trimmed().isEmpty()) std::abort();
  return 0;
}
