// The hint panel: the next step of the techniques in plain words, its cells highlighted on
// the boards, and Apply Hint to perform it as one undoable change.
#pragma once

#include "engine/Engine.h"
#include "gamerules/Hints.h"
#include "model/LayoutModel.h"

#include <QDockWidget>

#include <string>
#include <vector>

class QAction;
class QLabel;

namespace quadrel {

class ActionFactory;
class BoardSurface;

class HintPanel : public QDockWidget
{
    Q_OBJECT

public:
    HintPanel(Layout& layout, BoardSurface& surface, ActionFactory& actions, QWidget* parent = nullptr);

    QAction* hintAction() const { return m_hintAction; }
    QAction* applyAction() const { return m_applyAction; }

    // The first step the screen does not show yet; pressed again, the step after it.
    void showNextHint();
    // Performs the step shown.
    void applyHint();
    // The game, or what the screen shows of it, changed: the step shown no longer holds.
    void forget();

    QString text() const;
    // The step shown, or null.
    const ExplainedStep* current() const;

private:
    void say(const QString& text);
    QString nextStepText() const;
    void clearMarks();

    Layout& m_layout;
    BoardSurface& m_surface;
    QLabel* m_text = nullptr;
    QAction* m_hintAction = nullptr;
    QAction* m_applyAction = nullptr;
    std::vector<Hint> m_steps;
    std::string m_noHint;    // why m_steps is empty
    int m_shown = -1;        // index into m_steps
    bool m_known = false;    // m_steps belong to the game as it stands
    bool m_complete = false; // m_steps hold every step, not only the first few
};

} // namespace quadrel
