/*
 * Builds the page shown while no game is open: a large title, a welcome line, New Puzzle and Open
 * buttons, and recent games and examples in two lists side by side. The buttons forward straight
 * to signals. Activating a list item emits fileChosen with the full path stored on the item, and
 * the flag is true only for the examples list. The constructor leaves both lists empty until
 * setFiles fills them.
 */
#include "player/StartScreen.h"

#include "player/StartLayouts.h"

#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace quadrel {

namespace {

// Items show a base name or a title, so the full path rides along under this role.
constexpr int PathRole = Qt::UserRole;

QListWidget* FileList(const char* name, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    // A fixed minimum width and maximum height keep both lists compact whatever they hold.
    list->setMinimumWidth(260);
    list->setMaximumHeight(240);
    return list;
}

QLabel* Heading(const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

} // namespace

StartScreen::StartScreen(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("StartScreen"));
    auto* title = new QLabel(QStringLiteral("Quadrel"), this);
    QFont big = title->font();
    big.setPointSizeF(big.pointSizeF() * 2);
    big.setBold(true);
    title->setFont(big);
    auto* welcome =
        new QLabel(QStringLiteral("Make a new puzzle, open a game, or go on with one played lately."), this);

    auto* newPuzzle = new QPushButton(QStringLiteral("&New Puzzle..."), this);
    newPuzzle->setObjectName(QStringLiteral("StartNewPuzzle"));
    newPuzzle->setToolTip(
        QStringLiteral("Choose a layout and a level; the puzzle has exactly one solution."));
    connect(newPuzzle, &QPushButton::clicked, this, &StartScreen::newPuzzleRequested);
    auto* open = new QPushButton(QStringLiteral("&Open..."), this);
    open->setObjectName(QStringLiteral("StartOpen"));
    connect(open, &QPushButton::clicked, this, &StartScreen::openRequested);

    m_recent = FileList("StartRecent", this);
    m_examples = FileList("StartExamples", this);
    connect(m_recent, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit fileChosen(item->data(PathRole).toString(), false); });
    connect(m_examples, &QListWidget::itemActivated, this,
            [this](QListWidgetItem* item) { emit fileChosen(item->data(PathRole).toString(), true); });

    auto* grid = new QGridLayout;
    grid->addWidget(Heading(QStringLiteral("Recent Games"), this), 0, 0);
    grid->addWidget(Heading(QStringLiteral("Examples"), this), 0, 1);
    grid->addWidget(m_recent, 1, 0);
    grid->addWidget(m_examples, 1, 1);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(newPuzzle);
    buttons->addWidget(open);
    buttons->addStretch();

    auto* column = new QVBoxLayout;
    column->addWidget(title);
    column->addWidget(welcome);
    column->addSpacing(12);
    column->addLayout(buttons);
    column->addSpacing(12);
    column->addLayout(grid);

    // The list stands in the middle of the window, however large it is.
    auto* outer = new QGridLayout(this);
    // The content sits in cell (1, 1). Empty rows 0 and 2 share the spare height 1:2, so a window
    // 300 pixels taller than the content puts 100 above it and 200 below. The equal side columns
    // centre it across.
    outer->addLayout(column, 1, 1);
    outer->setRowStretch(0, 1);
    outer->setRowStretch(2, 2);
    outer->setColumnStretch(0, 1);
    outer->setColumnStretch(2, 1);
}

void StartScreen::setFiles(const QStringList& recent, const QStringList& examples)
{
    // Each call rebuilds the lists from scratch, so calling it again never duplicates items.
    m_recent->clear();
    for (const QString& path : recent) {
        auto* item = new QListWidgetItem(QFileInfo(path).completeBaseName(), m_recent);
        item->setData(PathRole, path);
        item->setToolTip(QDir::toNativeSeparators(path));
    }
    if (recent.isEmpty()) {
        auto* none = new QListWidgetItem(QStringLiteral("(none yet)"), m_recent);
        // With no flags the placeholder is disabled and unselectable, and it carries no path for
        // fileChosen.
        none->setFlags(Qt::NoItemFlags);
    }
    m_examples->clear();
    QList<std::pair<QString, QString>> titled;
    for (const QString& path : examples)
        titled.append({ExampleTitle(path), path});
    // Pairs sort by title, then by path, so examples with the same title keep a fixed order.
    std::sort(titled.begin(), titled.end());
    for (const auto& [title, path] : titled) {
        auto* item = new QListWidgetItem(title, m_examples);
        item->setData(PathRole, path);
    }
}

} // namespace quadrel
