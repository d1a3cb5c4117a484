#include "player/GameStatistics.h"

#include "gamerules/GameClock.h"
#include "qtsupport/Prompts.h"

#include <QCryptographicHash>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QPushButton>
#include <QSettings>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <tuple>

namespace quadrel {

namespace {

const QString CategoriesGroup = QStringLiteral("statistics/categories");
const QString PuzzlesGroup = QStringLiteral("statistics/puzzles");

void AddNumber(QCryptographicHash& hash, std::int64_t v)
{
    hash.addData(QByteArrayView(reinterpret_cast<const char*>(&v), sizeof v));
}

void AddShape(QCryptographicHash& hash, const Layout& layout)
{
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        const Board& b = layout.Boards[i];
        AddNumber(hash, b.Kind);
        AddNumber(hash, b.SymbolCount);
        AddNumber(hash, b.Orientation);
        if (i < layout.BoardPositions.size()) {
            AddNumber(hash, layout.BoardPositions[i].PosX);
            AddNumber(hash, layout.BoardPositions[i].PosY);
        }
    }
    AddNumber(hash, layout.NoStandardBoxes);
    for (const Region& region : layout.Regions) {
        AddNumber(hash, static_cast<std::int64_t>(region.size()));
        for (const RegionCell& c : region) {
            AddNumber(hash, c.Board);
            AddNumber(hash, c.X);
            AddNumber(hash, c.Y);
        }
    }
}

QString Hex(const QCryptographicHash& hash)
{
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString CategoryKey(const QString& layoutKey, const QString& level)
{
    return layoutKey + QLatin1Char('-') + (level.isEmpty() ? QStringLiteral("none") : level);
}

QString Time(qint64 ms)
{
    return ms < 0 ? QStringLiteral("-") : QString::fromStdString(FormatDuration(ms));
}

} // namespace

QString LayoutKey(const Layout& layout)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    AddShape(hash, layout);
    return Hex(hash);
}

QString PuzzleKey(const Layout& layout)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    AddShape(hash, layout);
    for (const Board& b : layout.Boards)
        for (std::size_t x = 0; x < b.Values.size() && x < b.Locked.size(); ++x)
            for (std::size_t y = 0; y < b.Values[x].size() && y < b.Locked[x].size(); ++y)
                AddNumber(hash, b.Locked[x][y] ? b.Values[x][y] : 0);
    return Hex(hash);
}

BestTimes RecordFinishedGame(const FinishedGame& game)
{
    QSettings settings;
    BestTimes before;
    const QString puzzle = PuzzlesGroup + QLatin1Char('/') + game.puzzleKey;
    before.puzzle = settings.value(puzzle, -1).toLongLong();
    settings.beginGroup(CategoriesGroup + QLatin1Char('/') + CategoryKey(game.layoutKey, game.level));
    before.layoutAndLevel = settings.value(QStringLiteral("best"), -1).toLongLong();
    settings.setValue(QStringLiteral("name"), game.layoutName);
    settings.setValue(QStringLiteral("level"), game.level);
    settings.setValue(QStringLiteral("finished"), settings.value(QStringLiteral("finished"), 0).toInt() + 1);
    settings.setValue(QStringLiteral("hints"),
                      settings.value(QStringLiteral("hints"), 0).toInt() + game.hints);
    if (!game.assisted) {
        settings.setValue(QStringLiteral("timed"), settings.value(QStringLiteral("timed"), 0).toInt() + 1);
        settings.setValue(QStringLiteral("total"),
                          settings.value(QStringLiteral("total"), 0).toLongLong() + game.elapsed);
        if (before.layoutAndLevel < 0 || game.elapsed < before.layoutAndLevel)
            settings.setValue(QStringLiteral("best"), game.elapsed);
    }
    settings.endGroup();
    if (!game.assisted && (before.puzzle < 0 || game.elapsed < before.puzzle))
        settings.setValue(puzzle, game.elapsed);
    return before;
}

QVector<StatisticsRow> StatisticsRows()
{
    QSettings settings;
    settings.beginGroup(CategoriesGroup);
    QVector<StatisticsRow> rows;
    for (const QString& key : settings.childGroups()) {
        settings.beginGroup(key);
        StatisticsRow row;
        row.layoutName = settings.value(QStringLiteral("name")).toString();
        row.level = settings.value(QStringLiteral("level")).toString();
        row.finished = settings.value(QStringLiteral("finished"), 0).toInt();
        row.timed = settings.value(QStringLiteral("timed"), 0).toInt();
        row.best = settings.value(QStringLiteral("best"), -1).toLongLong();
        row.total = settings.value(QStringLiteral("total"), 0).toLongLong();
        row.hints = settings.value(QStringLiteral("hints"), 0).toInt();
        rows.push_back(row);
        settings.endGroup();
    }
    std::sort(rows.begin(), rows.end(), [](const StatisticsRow& a, const StatisticsRow& b) {
        return std::tie(a.layoutName, a.level) < std::tie(b.layoutName, b.level);
    });
    return rows;
}

void ResetStatistics()
{
    QSettings().remove(QStringLiteral("statistics"));
}

StatisticsDialog::StatisticsDialog(Prompts& prompts, QWidget* parent) : QDialog(parent), m_prompts(prompts)
{
    setObjectName(QStringLiteral("StatisticsDialog"));
    setWindowTitle(QStringLiteral("Statistics"));
    auto* layout = new QVBoxLayout(this);
    m_table = new QTableWidget(0, 6, this);
    m_table->setObjectName(QStringLiteral("StatisticsTable"));
    m_table->setHorizontalHeaderLabels({QStringLiteral("Layout"), QStringLiteral("Level"),
                                        QStringLiteral("Finished"), QStringLiteral("Best"),
                                        QStringLiteral("Average"), QStringLiteral("Hints")});
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    layout->addWidget(m_table);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton* reset = buttons->addButton(QStringLiteral("&Reset"), QDialogButtonBox::ResetRole);
    reset->setObjectName(QStringLiteral("ResetStatisticsButton"));
    connect(reset, &QPushButton::clicked, this, &StatisticsDialog::reset);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    resize(560, 300);
}

void StatisticsDialog::refresh()
{
    const QVector<StatisticsRow> rows = StatisticsRows();
    m_table->setRowCount(static_cast<int>(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        const StatisticsRow& row = rows[r];
        const QStringList cells{row.layoutName,
                                row.level,
                                QString::number(row.finished),
                                Time(row.best),
                                Time(row.timed > 0 ? row.total / row.timed : -1),
                                QString::number(row.hints)};
        for (int c = 0; c < cells.size(); ++c)
            m_table->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
}

void StatisticsDialog::reset()
{
    if (!m_prompts.confirm(this, QStringLiteral("Forget every finished game and best time?")))
        return;
    ResetStatistics();
    refresh();
}

} // namespace quadrel
