// The "Color" tool window: the layout-wide box-line and cell-colour switches, the colour
// swatch with "Quick Fill" and "Quick Border" with its four sides.
#pragma once

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QPushButton;

namespace quadrel {
class Prompts;
}

namespace quadrel::builder {

class LayoutSurface;

class ColorToolWindow : public QWidget
{
    Q_OBJECT

public:
    ColorToolWindow(LayoutSurface& surface, Prompts& prompts, QWidget* parent);

    QCheckBox* BoxLinesSwitch = nullptr;   // Draw Original Sudoku Grid
    QCheckBox* CellColorsSwitch = nullptr; // Enable Cell Colors
    QPushButton* SwatchButton = nullptr;   // the swatch
    QCheckBox* QuickFill = nullptr;        // Quick Fill
    QCheckBox* QuickBorder = nullptr;      // Quick Border
    QCheckBox* BorderTop = nullptr;        // Top
    QCheckBox* BorderBottom = nullptr;     // Bottom
    QCheckBox* BorderLeft = nullptr;       // Left
    QCheckBox* BorderRight = nullptr;      // Right

    // The colour "Quick Fill" applies, as stored in files.
    std::int32_t SwatchColor() const { return m_swatch; }
    void SetSwatchColor(std::int32_t color);

    // column and row are 1-based, board 0-based.
    void ColorCellClick(int column, int row, int board);
    void ApplyBoxLinesSwitch();
    void ApplyCellColorsSwitch();
    void ChooseSwatchColor();
    // While pinned, only the window's owner can close it (its mode is on).
    void SetPinned(bool pinned) { m_pinned = pinned; }

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    LayoutSurface& m_surface;
    Prompts& m_prompts;
    bool m_pinned = false;
    std::int32_t m_swatch;
};

} // namespace quadrel::builder
