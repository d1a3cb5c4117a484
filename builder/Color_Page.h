// The "Color" tool window: the layout-wide box-line and cell-colour switches, the colour
// swatch with "Quick Fill" and "Quick Border" with its four sides.
#pragma once

#include <QWidget>

#include <cstdint>

class QCheckBox;
class QPushButton;

namespace quadrel::builder {

class TForm1;

class TSudoku_Color_Page : public QWidget
{
    Q_OBJECT

public:
    explicit TSudoku_Color_Page(TForm1& form);

    QCheckBox* CheckBox7 = nullptr; // Draw Original Sudoku Grid
    QCheckBox* CheckBox2 = nullptr; // Enable Cell Colors
    QPushButton* Panel4 = nullptr;  // the swatch
    QCheckBox* CheckBox3 = nullptr; // Quick Fill
    QCheckBox* CheckBox4 = nullptr; // Quick Border
    QCheckBox* CheckBox5 = nullptr; // Top
    QCheckBox* CheckBox6 = nullptr; // Bottom
    QCheckBox* CheckBox8 = nullptr; // Left
    QCheckBox* CheckBox9 = nullptr; // Right

    // The colour "Quick Fill" applies, as stored in files.
    std::int32_t SwatchColor() const { return m_swatch; }
    void SetSwatchColor(std::int32_t color);

    // column and row are 1-based, board 0-based.
    void ColorCellClick(int column, int row, int board);
    void CheckBox7Click();
    void CheckBox2Click();
    void Panel4Click();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TForm1& m_form;
    std::int32_t m_swatch;
};

} // namespace quadrel::builder
