// File > Print..., Print Preview..., Export as PDF... and Export as SVG... of the layout manager.
#include "qtsupport/PrintOptionsDialog.h"
#include "tests/builder/BuilderTestHelpers.h"
#include "tests/support/Fixtures.h"
#include "tests/support/PdfPages.h"

#include <QFile>

namespace quadrel::builder::testing {
namespace {

using quadrel::testing::PdfPages;

class PrintTest : public BuilderWindowTest
{
protected:
    const QString dir = QString::fromStdString(quadrel::testing::MakeTempDir("builder-print"));
};

TEST_F(PrintTest, EveryWayToPaperDrawsTheLayoutInBlackAndWhiteWithoutLabels)
{
    auto* print = form->findChild<QAction*>(QStringLiteral("PrintAction"));
    ASSERT_NE(print, nullptr);
    EXPECT_EQ(print->shortcut(), QKeySequence(QKeySequence::Print));
    EXPECT_FALSE(print->isEnabled()) << "no boards yet";
    ASSERT_TRUE(form->openFile(QStringLiteral(QUADREL_SOURCE_DIR "/examples/samurai.qd2")));
    EXPECT_TRUE(print->isEnabled());

    prompts.printFile = dir + QStringLiteral("/printed.pdf");
    struct Case
    {
        const char* action;
        QString out;
    };
    const Case cases[] = {{"PrintAction", prompts.printFile},
                          {"PrintPreviewAction", prompts.printFile},
                          {"ExportPdfAction", dir + QStringLiteral("/samurai.pdf")},
                          {"ExportSvgAction", dir + QStringLiteral("/samurai.svg")}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        QFile::remove(c.out);
        PrintChoice offered;
        bool labelsOffered = true;
        bool solutionOffered = true;
        prompts.dialogAnswers = {[&](QDialog& dialog) {
            auto* options = qobject_cast<PrintOptionsDialog*>(&dialog);
            if (options == nullptr)
                return false;
            offered = options->choice();
            labelsOffered = dialog.findChild<QWidget*>(QStringLiteral("ShowLabelsBox"))->isVisibleTo(&dialog);
            solutionOffered = dialog.findChild<QWidget*>(QStringLiteral("SolutionBox"))->isVisibleTo(&dialog);
            return true;
        }};
        prompts.fileNames = {c.out};
        prompts.printAnswers = {true};
        trigger(c.action);
        EXPECT_TRUE(offered.blackAndWhite);
        EXPECT_FALSE(labelsOffered) << "a layout without values has nothing to label";
        EXPECT_FALSE(solutionOffered);
        if (c.out.endsWith(QLatin1String(".svg"))) {
            QFile svg(c.out);
            ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
            EXPECT_TRUE(svg.readAll().contains("<svg"));
        } else {
            EXPECT_EQ(PdfPages(c.out), 1);
        }
    }
    EXPECT_TRUE(prompts.warnings.isEmpty()) << prompts.warnings.join(QLatin1Char('\n')).toStdString();
}

} // namespace
} // namespace quadrel::builder::testing
