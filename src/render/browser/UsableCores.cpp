// The page runs on one thread: the drawing has that one core, whatever the machine holds.
#include "render/UsableCores.h"

namespace render {

unsigned usableCores() { return 1; }

}  // namespace render
