#include "RegionToolWindow.h"

#include "LayoutSurface.h"
#include "Prompts.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QStyle>
#include <QVBoxLayout>

namespace quadrel::builder {

RegionToolWindow::RegionToolWindow(LayoutSurface& surface, Prompts& prompts, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_surface(surface), m_prompts(prompts)
{
    setObjectName("Sudoku_Region_Page");
    setWindowTitle(tr("Regions"));
    resize(168, 241);

    AddButton = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), tr("&Add"), this);
    AddButton->setObjectName("BitBtn1");
    DeleteButton = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), tr("&Del"), this);
    DeleteButton->setObjectName("BitBtn2");
    DeleteButton->setEnabled(false);
    RegionList = new QListWidget(this);
    RegionList->setObjectName("ListBox1");
    RegionList->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(AddButton);
    buttons->addWidget(DeleteButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(RegionList);

    connect(AddButton, &QPushButton::clicked, this, &RegionToolWindow::AddRegionEntry);
    connect(DeleteButton, &QPushButton::clicked, this, &RegionToolWindow::DeleteRegionEntry);
    connect(RegionList, &QListWidget::itemSelectionChanged, this, &RegionToolWindow::ShowSelectedRegion);
}

int RegionToolWindow::SelectedRegion() const
{
    const auto selected = RegionList->selectedItems();
    return selected.isEmpty() ? -1 : RegionList->row(selected.constFirst());
}

void RegionToolWindow::SelectRegion(int index)
{
    const QSignalBlocker blocker(RegionList);
    RegionList->setCurrentRow(index);
}

void RegionToolWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    move(QCursor::pos());
    LayoutSurface& frame = m_surface;
    for (BoardPictures& p : frame.Pictures)
        p.RegionPicture = p.PlainPicture.copy();
    frame.ComputeBoardLinks();
    RefreshRegionList();
    if (RegionList->count() > 0)
        SelectRegion(0);
    ShowSelectedRegion();
}

void RegionToolWindow::closeEvent(QCloseEvent* event)
{
    // Only a mode change closes the window; it unpins the window first.
    if (m_pinned) {
        event->ignore();
        return;
    }
    event->accept();
    for (BoardPictures& p : m_surface.Pictures)
        p.RegionPicture = QImage();
    ShowRegionPictures(false);
}

void RegionToolWindow::RefreshRegionList()
{
    const QSignalBlocker blocker(RegionList);
    BuilderLayout& layout = m_surface.Layout;
    RegionList->clear();
    for (std::size_t n = 1; n <= layout.Regions.size(); ++n)
        RegionList->addItem(tr("Region: ") + QString::number(n));
    layout.HasCustomRegions = layout.Regions.empty() ? 0 : 1;
}

void RegionToolWindow::AddRegionEntry()
{
    BuilderLayout& layout = m_surface.Layout;
    layout.Modified = true;
    if (!AddRegion(layout))
        return;
    RefreshRegionList();
    ShowSelectedRegion();
}

void RegionToolWindow::DeleteRegionEntry()
{
    LayoutSurface& frame = m_surface;
    frame.Layout.Modified = true;
    if (!m_prompts.Confirm(this, tr(DeleteRegionQuestion)))
        return;
    if (frame.BoardCount() > 0)
        DeleteRegion(frame.Layout, SelectedRegion());
    RefreshRegionList();
    if (RegionList->count() > 0) {
        SelectRegion(0);
        ShowSelectedRegion();
    } else {
        DeleteButton->setEnabled(false);
        ShowRegionPictures(false);
    }
}

void RegionToolWindow::ShowSelectedRegion()
{
    if (SelectedRegion() < 0) {
        DeleteButton->setEnabled(false);
        return;
    }
    RedrawRegions();
    DeleteButton->setEnabled(true);
}

void RegionToolWindow::RedrawRegions()
{
    LayoutSurface& frame = m_surface;
    RedrawRegionPictures(frame.Pictures, frame.Layout, SelectedRegion(), frame.BoxLinesOn);
    ShowRegionPictures(true);
}

void RegionToolWindow::ShowRegionPictures(bool on)
{
    LayoutSurface& frame = m_surface;
    for (int i = 0; i < frame.BoardCount(); ++i) {
        const BoardPictures& p = frame.Pictures[static_cast<std::size_t>(i)];
        frame.Panel(i)->ShowPicture(on && !p.RegionPicture.isNull() ? p.RegionPicture : p.PlainPicture);
    }
}

void RegionToolWindow::RegionCellClick(int column, int row, int board)
{
    BuilderLayout& layout = m_surface.Layout;
    layout.Modified = true;
    const int region = SelectedRegion();
    if (region < 0)
        return;
    builder::RegionCellClick(layout, region, board, column - 1, row - 1);
    ShowSelectedRegion();
}

bool RegionToolWindow::CheckRegionsComplete()
{
    const int incomplete = FirstIncompleteRegion(m_surface.Layout);
    if (incomplete < 0)
        return true;
    m_prompts.Warning(parentWidget(), tr(IncompleteRegionWarning));
    emit incompleteRegionShown();
    SelectRegion(incomplete);
    ShowSelectedRegion();
    return false;
}

} // namespace quadrel::builder
