// The help-mode technique chain.
#include "EngineInternal.h"

namespace quadrel {

void RunTechniques(Layout&) {}
void FindSingles(Layout&, int) {}
void FindNakedSubsets(Layout&, int) {}
void ApplyNakedSubset(Layout&, int, const int*, int) {}
void FindHiddenSubsets(Layout&, int) {}
void PointingInBox(Layout&, int) {}
void ClaimingBox(Layout&, int) {}
void PointingInRegion(Layout&, int) {}
void ClaimingRegion(Layout&, int) {}
void ClearImpossibleUnits(Layout&) {}

} // namespace quadrel
