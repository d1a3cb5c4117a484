// Fish patterns of one value across the rows or the columns of one board.
#include "EngineInternal.h"

namespace quadrel {

void FindXWing(Layout&, int) {}
void FindSwordfish(Layout&, int) {}
void FindJellyfish(Layout&, int) {}

} // namespace quadrel
