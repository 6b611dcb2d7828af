#include "features/menu/data/scratch_memory.h"

#include <QtCore/QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vel {

void releaseScratchMemoryNow()
{
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

void releaseScratchMemory()
{
  // A moment later, from the event loop: whoever awaited the load resumes
  // first and lets go of the list it replaced, and the network replies the
  // load read are deleted on later turns of the loop.
  QTimer::singleShot(500, [] { releaseScratchMemoryNow(); });
}

}  // namespace vel
