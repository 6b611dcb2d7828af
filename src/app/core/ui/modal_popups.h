#pragma once
// Whether a modal pop-up (a sheet, a dialog, a popover that blocks what is
// beneath it) is open in a window: the keys of a view beneath it are then
// not that view's. Tool tips and notices, which block nothing, do not count.
class QQuickWindow;

namespace vel {

bool modalPopupOpen(const QQuickWindow* window);

}  // namespace vel
