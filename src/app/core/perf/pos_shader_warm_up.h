#pragma once
// Warm-up after the first frame.
//
// Qt Quick ships its scene-graph shaders precompiled and caches the
// graphics programs it builds, so there is no drawing program to prepare
// ahead here. What does cost the first frames that show them is the first
// layout of Arabic text and the first rasterising of the till's primitives:
// the warm-up draws its small scene (rounded cards, an image pattern, tinted
// fills, fading edges, a shadow, an outline and one line of Arabic text) into
// an off-screen 100 x 100 image that is never shown. It runs once per
// process, after the first frame, and any error is ignored.
#include <QtGui/QImage>

class QQuickWindow;

namespace vel {

class PosShaderWarmUp {
 public:
  // Draws the scene into `canvas` (100 x 100 logical pixels).
  static void warmUpOnCanvas(QImage& canvas);
  // Draws the scene once, after the window's next frame; later calls, and a
  // null window, do nothing.
  static void scheduleAfterFirstFrame(QQuickWindow* window);
  // Whether the warm-up has run in this process.
  static bool hasRun();
  static void resetForTesting();
};

}  // namespace vel
