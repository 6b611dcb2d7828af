#include "features/menu/data/scratch_memory.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vel {

void releaseScratchMemory()
{
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
}

}  // namespace vel
