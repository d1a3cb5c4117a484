// The 9x9 board kind's "Selections" palette: nine number buttons and "Clear". Its pictures
// are drawn by Original_9x9::DrawBoard of the board renderer.
#pragma once

#include "SelectionPalette.h"

namespace quadrel {

class TQD_Board_Original_9x9 : public SelectionPalette
{
    Q_OBJECT

public:
    explicit TQD_Board_Original_9x9(QWidget* parent = nullptr) : SelectionPalette(9, parent)
    {
        setObjectName(QStringLiteral("QD_Board_Original_9x9"));
    }
};

} // namespace quadrel
