// Finished games kept in the settings: per layout and level the games finished, the best and
// average times and the hints taken, and the best time of each puzzle. A game where help
// filled cells counts as finished but sets no time.
#pragma once

#include "model/LayoutModel.h"

#include <QDialog>
#include <QString>
#include <QVector>

class QTableWidget;

namespace quadrel {

class Prompts;

struct FinishedGame
{
    QString layoutKey; // the same for every game on one layout
    QString layoutName;
    QString level;
    QString puzzleKey; // the same for every game of one puzzle
    qint64 elapsed = 0;
    int hints = 0;
    bool assisted = false;
};

// The best times before a game was added; -1 where there was none.
struct BestTimes
{
    qint64 puzzle = -1;
    qint64 layoutAndLevel = -1;
};

struct StatisticsRow
{
    QString layoutName;
    QString level;
    int finished = 0;
    int timed = 0; // finished without help
    qint64 best = -1;
    qint64 total = 0; // of the timed games
    int hints = 0;
};

// Keys from the boards' shape and regions, and from that and the givens (the locked values).
QString LayoutKey(const Layout& layout);
QString PuzzleKey(const Layout& layout);

BestTimes RecordFinishedGame(const FinishedGame& game);
QVector<StatisticsRow> StatisticsRows();
void ResetStatistics();

// Game > Statistics: the table, and Reset after a question.
class StatisticsDialog : public QDialog
{
    Q_OBJECT

public:
    StatisticsDialog(Prompts& prompts, QWidget* parent);
    void refresh();
    void reset();

private:
    Prompts& m_prompts;
    QTableWidget* m_table = nullptr;
};

} // namespace quadrel
