#include "builder/RegionToolWindow.h"

#include "builder/LayoutSurface.h"
#include "builder/ToolWindowPlacement.h"
#include "qtsupport/Prompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>

namespace quadrel::builder {

RegionToolWindow::RegionToolWindow(LayoutSurface& surface, Prompts& prompts, QWidget* parent)
    // A tool window of the main window: above it, not above other programs.
    : QWidget(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_surface(surface),
      m_prompts(prompts)
{
    setObjectName("Sudoku_Region_Page");
    setWindowTitle(tr("Regions"));
    resize(168, 241);

    addButton = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), tr("&Add"), this);
    addButton->setObjectName("BitBtn1");
    deleteButton = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), tr("&Del"), this);
    deleteButton->setObjectName("BitBtn2");
    deleteButton->setEnabled(false);
    regionList = new QListWidget(this);
    regionList->setObjectName("ListBox1");
    regionList->setSelectionMode(QAbstractItemView::SingleSelection);

    addButton->setToolTip(tr("Start a new region; then click the cells that belong to it."));
    deleteButton->setToolTip(tr("Remove the selected region."));
    regionList->setToolTip(tr("The regions, with the cells each has of the cells it needs. Select one to add "
                              "or remove its cells by clicking them."));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(deleteButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(regionList);

    connect(addButton, &QPushButton::clicked, this, &RegionToolWindow::addRegionEntry);
    connect(deleteButton, &QPushButton::clicked, this, &RegionToolWindow::deleteRegionEntry);
    connect(regionList, &QListWidget::itemSelectionChanged, this, &RegionToolWindow::showSelectedRegion);
}

int RegionToolWindow::selectedRegion() const
{
    const auto selected = regionList->selectedItems();
    return selected.isEmpty() ? -1 : regionList->row(selected.constFirst());
}

void RegionToolWindow::selectRegion(int index)
{
    const QSignalBlocker blocker(regionList);
    regionList->setCurrentRow(index);
}

void RegionToolWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    if (parentWidget() != nullptr)
        PlaceToolWindow(*this, *parentWidget(), objectName());
    m_surface.computeBoardLinks();
    refreshRegionList();
    if (regionList->count() > 0)
        selectRegion(0);
    showSelectedRegion();
}

void RegionToolWindow::closeEvent(QCloseEvent* event)
{
    // Only a mode change closes the window; it unpins the window first.
    if (m_pinned) {
        event->ignore();
        return;
    }
    event->accept();
    RememberToolWindow(*this, objectName());
    showRegionPictures(false);
}

void RegionToolWindow::refreshRegionList()
{
    const QSignalBlocker blocker(regionList);
    BuilderLayout& layout = m_surface.Layout;
    regionList->clear();
    for (int r = 0; r < static_cast<int>(layout.Regions.size()); ++r)
        regionList->addItem(itemText(r));
    layout.HasCustomRegions = layout.Regions.empty() ? 0 : 1;
}

QString RegionToolWindow::itemText(int region) const
{
    const Region& cells = m_surface.Layout.Regions[static_cast<std::size_t>(region)];
    return tr("Region %1 (%2/%3)")
        .arg(region + 1)
        .arg(FilledSlots(cells))
        .arg(static_cast<int>(cells.size()));
}

void RegionToolWindow::updateFillCounts()
{
    for (int r = 0; r < regionList->count() && r < static_cast<int>(m_surface.Layout.Regions.size()); ++r)
        regionList->item(r)->setText(itemText(r));
}

void RegionToolWindow::showRestoredRegions()
{
    const int selected = selectedRegion();
    refreshRegionList();
    if (regionList->count() > 0)
        selectRegion(std::clamp(selected, 0, regionList->count() - 1));
    showSelectedRegion();
}

void RegionToolWindow::addRegionEntry()
{
    LayoutSurface& frame = m_surface;
    frame.change(tr("Add Region"), [&] {
        frame.Layout.Modified = true;
        if (!AddRegion(frame.Layout))
            return;
        refreshRegionList();
        // The new region is the one the user fills next.
        selectRegion(regionList->count() - 1);
        showSelectedRegion();
    });
}

void RegionToolWindow::deleteRegionEntry()
{
    LayoutSurface& frame = m_surface;
    frame.change(tr("Delete Region"), [&] {
        frame.Layout.Modified = true;
        if (!m_prompts.confirm(this, tr(DeleteRegionQuestion)))
            return;
        if (frame.boardCount() > 0)
            DeleteRegion(frame.Layout, selectedRegion());
        refreshRegionList();
        if (regionList->count() > 0)
            selectRegion(0);
        showSelectedRegion();
    });
}

void RegionToolWindow::showSelectedRegion()
{
    deleteButton->setEnabled(selectedRegion() >= 0);
    if (m_surface.Layout.Regions.empty()) {
        showRegionPictures(false);
        return;
    }
    redrawRegions();
}

void RegionToolWindow::redrawRegions()
{
    showRegionPictures(true);
}

void RegionToolWindow::showRegionPictures(bool on)
{
    m_surface.showRegionPictures(on, selectedRegion());
}

void RegionToolWindow::regionCellClick(int column, int row, int board)
{
    BuilderLayout& layout = m_surface.Layout;
    layout.Modified = true;
    const int region = selectedRegion();
    if (region < 0) {
        if (!layout.Regions.empty())
            emit statusMessage(tr("Select a region in the list first."));
        return;
    }
    const RegionClick result = builder::RegionCellClick(layout, region, board, column - 1, row - 1);
    const Region& cells = layout.Regions[static_cast<std::size_t>(region)];
    if (result == RegionClick::Full)
        emit statusMessage(tr("Region %1 is full (%2/%2): click one of its cells to take it out first.")
                               .arg(region + 1)
                               .arg(static_cast<int>(cells.size())));
    else if (result == RegionClick::DoesNotFit) {
        const PlacedBoard& b = layout.Boards[static_cast<std::size_t>(board)];
        emit statusMessage(tr("Region %1 holds %2 cells: cells of a %3x%4 board cannot join it.")
                               .arg(region + 1)
                               .arg(static_cast<int>(cells.size()))
                               .arg(b.CellsX)
                               .arg(b.CellsY));
    }
    updateFillCounts();
    showSelectedRegion();
}

bool RegionToolWindow::checkRegionsComplete()
{
    const int incomplete = FirstIncompleteRegion(m_surface.Layout);
    if (incomplete < 0)
        return true;
    m_prompts.warning(parentWidget(), tr(IncompleteRegionWarning));
    emit incompleteRegionShown();
    selectRegion(incomplete);
    showSelectedRegion();
    return false;
}

} // namespace quadrel::builder
