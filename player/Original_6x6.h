// The 6x6 board kind's "Selections" palette: six number buttons and "Clear". Its pictures
// are drawn by Original_6x6::DrawBoard of the board renderer.
#pragma once

#include "SelectionPalette.h"

namespace quadrel {

class TQD_Board_Original_6x6 : public SelectionPalette
{
    Q_OBJECT

public:
    explicit TQD_Board_Original_6x6(QWidget* parent = nullptr) : SelectionPalette(6, parent)
    {
        setObjectName(QStringLiteral("QD_Board_Original_6x6"));
    }
};

} // namespace quadrel
