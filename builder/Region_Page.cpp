#include "Region_Page.h"

#include "Board_Layout.h"
#include "Color_Page.h"
#include "Prompts.h"
#include "Unit1.h"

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

TSudoku_Region_Page::TSudoku_Region_Page(TForm1& form)
    : QWidget(&form, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_form(form)
{
    setObjectName("Sudoku_Region_Page");
    setWindowTitle(tr("Regions"));
    resize(168, 241);

    BitBtn1 = new QPushButton(style()->standardIcon(QStyle::SP_FileDialogNewFolder), tr("&Add"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton(style()->standardIcon(QStyle::SP_TrashIcon), tr("&Del"), this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setEnabled(false);
    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName("ListBox1");
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(ListBox1);

    connect(BitBtn1, &QPushButton::clicked, this, &TSudoku_Region_Page::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TSudoku_Region_Page::BitBtn2Click);
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TSudoku_Region_Page::ListBox1Click);
}

int TSudoku_Region_Page::SelectedRegion() const
{
    const auto selected = ListBox1->selectedItems();
    return selected.isEmpty() ? -1 : ListBox1->row(selected.constFirst());
}

void TSudoku_Region_Page::SelectRegion(int index)
{
    const QSignalBlocker blocker(ListBox1);
    ListBox1->setCurrentRow(index);
}

void TSudoku_Region_Page::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return;
    move(QCursor::pos());
    TMainFrame_Board_Layout_Page& frame = *m_form.frame();
    for (BoardPictures& p : frame.Pictures)
        p.RegionPicture = p.PlainPicture.copy();
    frame.ComputeBoardLinks();
    RefreshRegionList();
    if (ListBox1->count() > 0)
        SelectRegion(0);
    ListBox1Click();
}

void TSudoku_Region_Page::closeEvent(QCloseEvent* event)
{
    // Only a mode change closes the window; it releases the "Regions" button first.
    if (m_form.IsRegionsMode()) {
        event->ignore();
        return;
    }
    event->accept();
    for (BoardPictures& p : m_form.frame()->Pictures)
        p.RegionPicture = QImage();
    ShowRegionPictures(false);
}

void TSudoku_Region_Page::RefreshRegionList()
{
    const QSignalBlocker blocker(ListBox1);
    BuilderLayout& layout = m_form.frame()->Layout;
    ListBox1->clear();
    for (std::size_t n = 1; n <= layout.Regions.size(); ++n)
        ListBox1->addItem(tr("Region: ") + QString::number(n));
    layout.HasCustomRegions = layout.Regions.empty() ? 0 : 1;
}

void TSudoku_Region_Page::BitBtn1Click()
{
    BuilderLayout& layout = m_form.frame()->Layout;
    layout.Modified = true;
    if (!AddRegion(layout))
        return;
    RefreshRegionList();
    ListBox1Click();
}

void TSudoku_Region_Page::BitBtn2Click()
{
    TMainFrame_Board_Layout_Page& frame = *m_form.frame();
    frame.Layout.Modified = true;
    if (!m_form.prompts().Confirm(this, tr(DeleteRegionQuestion)))
        return;
    if (frame.BoardCount() > 0)
        DeleteRegion(frame.Layout, SelectedRegion());
    RefreshRegionList();
    if (ListBox1->count() > 0) {
        SelectRegion(0);
        ListBox1Click();
    } else {
        BitBtn2->setEnabled(false);
        ShowRegionPictures(false);
    }
}

void TSudoku_Region_Page::ListBox1Click()
{
    if (SelectedRegion() < 0) {
        BitBtn2->setEnabled(false);
        return;
    }
    RedrawRegions();
    BitBtn2->setEnabled(true);
}

void TSudoku_Region_Page::RedrawRegions()
{
    TMainFrame_Board_Layout_Page& frame = *m_form.frame();
    RedrawRegionPictures(frame.Pictures, frame.Layout, SelectedRegion(),
                         m_form.colorPage()->CheckBox7->isChecked());
    ShowRegionPictures(true);
}

void TSudoku_Region_Page::ShowRegionPictures(bool on)
{
    TMainFrame_Board_Layout_Page& frame = *m_form.frame();
    for (int i = 0; i < frame.BoardCount(); ++i) {
        const BoardPictures& p = frame.Pictures[static_cast<std::size_t>(i)];
        frame.Panel(i)->ShowPicture(on && !p.RegionPicture.isNull() ? p.RegionPicture : p.PlainPicture);
    }
}

void TSudoku_Region_Page::RegionCellClick(int column, int row, int board)
{
    BuilderLayout& layout = m_form.frame()->Layout;
    layout.Modified = true;
    const int region = SelectedRegion();
    if (region < 0)
        return;
    builder::RegionCellClick(layout, region, board, column - 1, row - 1);
    ListBox1Click();
}

bool TSudoku_Region_Page::CheckRegionsComplete()
{
    const int incomplete = FirstIncompleteRegion(m_form.frame()->Layout);
    if (incomplete < 0)
        return true;
    m_form.prompts().Warning(&m_form, tr(IncompleteRegionWarning));
    if (!isVisible())
        m_form.ToolButton8Click();
    SelectRegion(incomplete);
    ListBox1Click();
    return false;
}

} // namespace quadrel::builder
