// The chain explained on one group of joined boards alone (model/PhysicalCells.h), so that
// the first step of a large layout never waits for the rest of it to be explained.
#pragma once

#include "engine/Engine.h"
#include "model/PhysicalCells.h"

#include <vector>

namespace quadrel {

// ExplainStepsUntil on the group's boards alone: the other boards are neither read nor
// explained, and the steps name cells and units as on the whole layout, whose unit table
// they index. The layout needs its unit table.
std::vector<ExplainedStep> ExplainGroupUntil(const Layout& layout, const BoardGroup& group,
                                             const StepFilter& enough,
                                             ExplainFrom from = ExplainFrom::Values);

} // namespace quadrel
