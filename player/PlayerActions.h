// Every command of the player's menus, tool bar and hint panel: one row each, made into
// QActions by the window's ActionFactory.
#pragma once

#include "qtsupport/ActionFactory.h"

#include <vector>

namespace quadrel {

std::vector<ActionRow> PlayerActionTable();

} // namespace quadrel
