// The page's sound goes through Web Audio: there is no ALSA to quieten.
#include "render/QuietAlsa.h"

namespace render {

void quietAlsa() {}

}  // namespace render
