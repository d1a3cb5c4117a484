// The layout manager's main window: tool bar, the three editing modes, the status bar,
// the unsaved-changes guard, and saving and loading.
#pragma once

#include <QMainWindow>

class QLabel;
class QToolButton;

namespace quadrel::builder {

class Prompts;
class TAboutBox;
class TMainFrame_Board_Layout_Page;
class TSudoku_Color_Page;
class TSudoku_Region_Page;

inline constexpr const char* ModifiedQuestion =
    "Current Sudoku Layout have been Modified.\rAre you sure you want to Continue?";

class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(Prompts& prompts, QWidget* parent = nullptr);
    ~TForm1() override;

    Prompts& prompts() { return m_prompts; }
    TMainFrame_Board_Layout_Page* frame() const { return Frame_Board_Layout_Page; }
    TSudoku_Color_Page* colorPage() const { return m_colorPage; }
    TSudoku_Region_Page* regionPage() const { return m_regionPage; }
    TAboutBox* aboutBox() const { return m_aboutBox; }

    bool IsMoveMode() const;
    bool IsColorsMode() const;
    bool IsRegionsMode() const;
    bool Modified() const;

    // Status bar panels 1 and 2; board is 0-based, -1 for none.
    void ShowBoardCount(int count);
    void ShowHotBoard(int board);

    void ToolButton1Click();  // Add Board
    void ToolButton2Click();  // Save
    void ToolButton3Click();  // Load
    void ToolButton4Click();  // Clear All
    void ToolButton6Click();  // Move
    void ToolButton7Click();  // Colors
    void ToolButton8Click();  // Regions
    void ToolButton10Click(); // Help

    void SaveLayout();
    void LoadLayout();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    enum class Mode
    {
        Move,
        Colors,
        Regions
    };
    void FormCreate();
    void CreateToolBar();
    void CreateStatusBar();
    void SwitchMode(Mode mode);
    // True when nothing is modified or the user agrees to lose the changes.
    bool ConfirmDiscard();

    Prompts& m_prompts;
    TMainFrame_Board_Layout_Page* Frame_Board_Layout_Page = nullptr;
    TSudoku_Color_Page* m_colorPage = nullptr;
    TSudoku_Region_Page* m_regionPage = nullptr;
    TAboutBox* m_aboutBox = nullptr;
    QToolButton* ToolButton1 = nullptr;
    QToolButton* ToolButton2 = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* ToolButton4 = nullptr;
    QToolButton* ToolButton6 = nullptr;
    QToolButton* ToolButton7 = nullptr;
    QToolButton* ToolButton8 = nullptr;
    QToolButton* ToolButton10 = nullptr;
    QLabel* m_statusBoards = nullptr;
    QLabel* m_statusHotBoard = nullptr;
};

} // namespace quadrel::builder
