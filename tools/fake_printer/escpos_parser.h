#pragma once
// Reads back the ESC/POS commands the till sends a thermal printer, so tests
// can check a payload by what it means: raster images (GS v 0) come back as
// images, text as text, and every other command with its argument.
#include <QByteArray>
#include <QImage>
#include <QList>

namespace vtest {

struct EscPosItem {
  enum Kind {
    init,           // ESC @
    align,          // ESC a n: value n (0x30 left, 0x31 centre, 0x32 right)
    bold,           // ESC E n: value n
    styleEnd,       // FS .
    printPosition,  // ESC $ nL nH: value nL + 256 nH
    feedLines,      // ESC d n: value n
    lineFeed,       // LF
    cut,            // GS V m: value m
    raster,         // GS v 0 m xL xH yL yH data: value m, image
    statusQuery,    // DLE EOT n: value n
    identityQuery,  // GS I n: value n
    drawerPulse,    // ESC p m t1 t2: value m
    text,           // printable bytes between commands
    unknown,        // a byte that starts nothing known: value the byte
  };
  Kind kind = unknown;
  int value = 0;
  QByteArray chars;  // of a text item
  QImage image;  // RGBA8888, black (0,0,0) where a bit is set, else white
};

struct EscPosParse {
  QList<EscPosItem> items;
  bool complete = true;  // false when the bytes end inside a command
  qsizetype consumed = 0;  // bytes up to the end of the last whole command
};

EscPosParse parseEscPos(const QByteArray& bytes);

// The raster images of a parse, in order; consecutive blocks are joined
// into one image when `joinRuns` (a tall page goes as several blocks).
QList<QImage> escPosRasters(const EscPosParse& parse, bool joinRuns = false);

}  // namespace vtest
