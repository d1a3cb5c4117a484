#include "player/HintPanel.h"

#include "gamerules/Hints.h"
#include "player/BoardSurface.h"
#include "player/GameSession.h"
#include "qtsupport/ActionFactory.h"
#include "qtsupport/WaitCursor.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>

#include <algorithm>

namespace quadrel {

namespace {

QToolButton* ButtonFor(QAction* action, const char* name, QWidget* parent)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setDefaultAction(action);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

HintPanel::HintPanel(Layout& layout, BoardSurface& surface, ActionFactory& actions, QWidget* parent)
    : QDockWidget(QStringLiteral("Hint"), parent), m_layout(layout), m_surface(surface)
{
    setObjectName(QStringLiteral("HintPanel"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable);
    setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);

    m_hintAction = actions.action("HintAction", this);
    connect(m_hintAction, &QAction::triggered, this, &HintPanel::showNextHint);
    m_applyAction = actions.action("ApplyHintAction", this);
    m_applyAction->setEnabled(false);
    connect(m_applyAction, &QAction::triggered, this, &HintPanel::applyHint);

    auto* body = new QWidget(this);
    m_text = new QLabel(body);
    m_text->setObjectName(QStringLiteral("HintText"));
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* row = new QHBoxLayout(body);
    row->addWidget(m_text, 1);
    row->addWidget(ButtonFor(m_hintAction, "NextHintButton", body));
    row->addWidget(ButtonFor(m_applyAction, "ApplyHintButton", body));
    setWidget(body);

    // The highlights belong to the text: closing the panel takes both away.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (!visible && !isVisible())
            clearMarks();
    });
}

QString HintPanel::text() const
{
    return m_text->text();
}

const ExplainedStep* HintPanel::current() const
{
    if (!m_known || m_shown < 0 || m_shown >= static_cast<int>(m_steps.size()))
        return nullptr;
    return &m_steps[static_cast<std::size_t>(m_shown)].step;
}

void HintPanel::showNextHint()
{
    if (m_layout.Boards.empty())
        return;
    if (!m_known) {
        m_steps.clear();
        m_complete = false;
        m_shown = -1;
        m_known = true;
    }
    // The chain is explained only as far as the next hint needs; a step count that doubles
    // keeps a long walk through the hints from explaining the start again and again.
    if (!m_complete && m_shown + 1 >= static_cast<int>(m_steps.size())) {
        WaitCursor wait;
        const std::size_t wanted = std::max<std::size_t>(1, m_steps.size() * 2);
        HintSearch found = SearchHints(m_layout, wanted);
        m_steps = std::move(found.hints);
        m_noHint = std::move(found.noHint);
        m_complete = m_steps.size() < wanted;
    }
    show();
    if (m_steps.empty()) {
        clearMarks();
        say(QString::fromStdString(m_noHint));
        return;
    }
    if (m_shown + 1 >= static_cast<int>(m_steps.size())) {
        clearMarks();
        say(QStringLiteral("That was the last step the techniques find from here; press Hint "
                           "again to start over."));
        m_shown = -1;
        return;
    }
    const Hint& hint = m_steps[static_cast<std::size_t>(++m_shown)];
    const ExplainedStep& step = hint.step;
    m_surface.setCellMarks(CellMark::HintProof, ReasonCells(m_layout, step));
    m_surface.setCellMarks(CellMark::HintChange, ChangedCells(step));
    m_surface.setHintLinks(hint.links);
    say(QString::fromStdString(step.Text));
    m_applyAction->setEnabled(!step.Placed.empty() || !step.Removed.empty());
}

void HintPanel::applyHint()
{
    const ExplainedStep* step = current();
    if (!step)
        return;
    const ExplainedStep applied = *step;
    WaitCursor wait;
    m_surface.session().applyStep(applied); // the session reports the change, so forget runs
    forget();
    say(QStringLiteral("Done: %1 %2").arg(QString::fromStdString(applied.Text), nextStepText()));
}

void HintPanel::forget()
{
    m_known = false;
    m_steps.clear();
    m_shown = -1;
    clearMarks();
    if (isVisible())
        say(nextStepText());
}

// A finished game has no next step to ask for.
QString HintPanel::nextStepText() const
{
    return CheckUnits(m_layout) == CheckOutcome::Complete
               ? QStringLiteral("The game is complete.")
               : QStringLiteral("Press Hint (Ctrl+H) for the next step.");
}

void HintPanel::say(const QString& text)
{
    m_text->setText(text);
    m_applyAction->setEnabled(false);
}

void HintPanel::clearMarks()
{
    m_surface.setCellMarks(CellMark::HintProof, {});
    m_surface.setCellMarks(CellMark::HintChange, {});
    m_surface.setHintLinks({});
}

} // namespace quadrel
