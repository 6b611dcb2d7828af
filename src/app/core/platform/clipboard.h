#pragma once
// The system clipboard, behind a port so that a part which must read it back
// (a secret taken off it again) can be tested without the platform's.
#include <QtCore/QString>

namespace vel {

class ClipboardPort {
 public:
  virtual ~ClipboardPort() = default;
  virtual QString text() = 0;
  virtual void setText(const QString& text) = 0;
};

// The platform's clipboard; nothing read or written where the platform has
// none (a till started without a display).
class SystemClipboard final : public ClipboardPort {
 public:
  QString text() override;
  void setText(const QString& text) override;
};

}  // namespace vel
