// Every command of the layout manager's menus and tool bar: one row each, made into
// QActions by the window's ActionFactory.
#pragma once

#include "qtsupport/ActionFactory.h"

#include <vector>

namespace quadrel::builder {

std::vector<ActionRow> LayoutManagerActionTable();

} // namespace quadrel::builder
