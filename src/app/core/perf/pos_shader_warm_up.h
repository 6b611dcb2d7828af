#pragma once
// Warm-up after the first frame.
//
// Qt Quick ships its scene-graph shaders precompiled and caches the
// graphics programs it builds, so there is no drawing program to prepare
// ahead here. What does cost the first frames that show them is the first
// layout of Arabic text and the first rasterising of the till's primitives:
// the warm-up draws its small scene (rounded cards, an image pattern, tinted
// fills, fading edges, a shadow, an outline and one line of Arabic text) into
// an off-screen 100 x 100 image that is never shown. The composition root
// makes the till's one, which the start-up schedules; it runs once, after
// the first frame, and any error is ignored.
#include <QtCore/QPointer>
#include <QtGui/QImage>

class QQuickWindow;

namespace vel {

class PosShaderWarmUp {
 public:
  PosShaderWarmUp() = default;
  // A warm-up that goes before its frame draws nothing.
  ~PosShaderWarmUp();
  PosShaderWarmUp(const PosShaderWarmUp&) = delete;
  PosShaderWarmUp& operator=(const PosShaderWarmUp&) = delete;

  // Draws the scene into `canvas` (100 x 100 logical pixels).
  static void warmUpOnCanvas(QImage& canvas);
  // Draws the scene once, after the window's next frame; later calls, and a
  // null window, do nothing.
  void scheduleAfterFirstFrame(QQuickWindow* window);
  // Whether this warm-up has run.
  bool hasRun() const { return ran_; }

 private:
  void runOnce();

  bool scheduled_ = false;
  bool ran_ = false;
  // Waits on the window for its frame; the window's child, so it goes with
  // the window too.
  QPointer<QObject> waiting_;
};

}  // namespace vel
