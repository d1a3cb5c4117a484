// The "Regions" tool window: the list of custom regions with "&Add" and "&Del"; while it is
// open the boards show the regions, the selected one marked with white dots.
#pragma once

#include <QWidget>

class QListWidget;
class QPushButton;

namespace quadrel::builder {

class TForm1;

inline constexpr const char* IncompleteRegionWarning = "An Incomplete Region have been Found...";
inline constexpr const char* DeleteRegionQuestion = "Sure You want to Delete this Region Entry?";

class TSudoku_Region_Page : public QWidget
{
    Q_OBJECT

public:
    explicit TSudoku_Region_Page(TForm1& form);

    QPushButton* BitBtn1 = nullptr; // &Add
    QPushButton* BitBtn2 = nullptr; // &Del
    QListWidget* ListBox1 = nullptr;

    // The selected region's index, or -1.
    int SelectedRegion() const;
    // Selects region index as code does: without the click handler.
    void SelectRegion(int index);

    void BitBtn1Click();
    void BitBtn2Click();
    void ListBox1Click();
    void RefreshRegionList();
    void RedrawRegions();
    void ShowRegionPictures(bool on);
    // column and row are 1-based, board 0-based.
    void RegionCellClick(int column, int row, int board);
    // True when every region is complete; otherwise shows the first incomplete one.
    bool CheckRegionsComplete();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    TForm1& m_form;
};

} // namespace quadrel::builder
