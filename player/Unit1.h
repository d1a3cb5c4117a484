// The player's main window: tool bar (Save, Open, Restart with the Game menu, About), the
// board surface and the status bar. It owns the game model for the whole run.
#pragma once

#include "LayoutModel.h"

#include <QMainWindow>

class QLabel;
class QMenu;
class QToolButton;

namespace quadrel {

class Prompts;
class TAboutBox;
class TMainFrame_Boards_Layout_Page;
class TQD_Board_Original_6x6;
class TQD_Board_Original_9x9;

// The window title, set in the constructor.
inline constexpr const char* ProgramCaption = "Quadrel (V2.2)";
// The question ConfirmDiscard asks before a modified game is dropped.
inline constexpr const char* DiscardQuestion =
    "Current Sudoku Game have been Modified.\nAre you sure you want to Continue?";

class TForm1 : public QMainWindow
{
    Q_OBJECT

public:
    explicit TForm1(Prompts& prompts, QWidget* parent = nullptr);
    ~TForm1() override;

    // A mutable reference to the model the frame draws; changes show once the frame redraws.
    Layout& Model() { return m_layout; }
    TMainFrame_Boards_Layout_Page* Frame() const { return m_frame; }
    // The palettes, the about box and the menu are made once in the constructor as children of the
    // window, and they live as long as it does.
    TQD_Board_Original_9x9* Palette9x9() const { return m_palette9x9; }
    TQD_Board_Original_6x6* Palette6x6() const { return m_palette6x6; }
    TAboutBox* AboutBox() const { return m_about; }
    QMenu* GameMenu() const { return m_popupMenu; }

    void SaveGame();
    void LoadGame();
    void RestartGame();
    void ShowTotalBoards();
    // True when nothing is modified or the player confirms; false means the game must be left as
    // it is.
    bool ConfirmDiscard();

    // The Game menu.
    void PopupMenu1Popup();
    void LockNumbers1Click();
    void UnlockNumbers1Click();
    void SetNumbers1Click();
    void ShowLabels1Click();
    void HelpmeSolveit1Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void CreateToolBar();
    void CreateGameMenu();
    void CreateStatusBar();
    QToolButton* AddToolButton(const QString& name, const QIcon& icon, const QString& tip);

    // A reference, so the Prompts object must outlive the window.
    Prompts& m_prompts;
    Layout m_layout;
    TMainFrame_Boards_Layout_Page* m_frame = nullptr;
    TQD_Board_Original_9x9* m_palette9x9 = nullptr;
    TQD_Board_Original_6x6* m_palette6x6 = nullptr;
    TAboutBox* m_about = nullptr;
    // The Restart button, which carries the Game menu.
    QToolButton* m_restart = nullptr;
    QMenu* m_popupMenu = nullptr;
    QLabel* m_totalBoards = nullptr;
};

} // namespace quadrel
