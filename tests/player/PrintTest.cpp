// File > Print..., Print Preview..., Export as PDF... and Export as SVG... of the player.
#include "qtsupport/PrintOptionsDialog.h"
#include "tests/player/PlayerHarness.h"
#include "tests/support/PdfPages.h"

#include <QFile>
#include <QRegularExpression>

namespace quadrel::testing {
namespace {

// Builds one scripted answer for the print options dialog from a PrintChoice. It is queued in
// prompts.dialogAnswers, and the queue is filled again before every action that opens the dialog.
std::function<bool(QDialog&)> Options(PrintChoice choice)
{
    return ScriptedPrompts::fill<PrintOptionsDialog>(choice);
}

class Print : public PlayerTest
{
protected:
    // Checks that the action exists and is enabled before triggering it, so that a wrong menu
    // state fails with the action's name. Without the check the click would do nothing without any
    // message. A failing ASSERT here returns only from this helper, not from the test.
    void Trigger(const char* name)
    {
        QAction* action = Child<QAction>(form.get(), QLatin1String(name));
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << name;
        action->trigger();
    }
    const std::string samurai = std::string(QUADREL_SOURCE_DIR) + "/examples/samurai.qd2";
};

TEST_F(Print, PreviewAndPrintDrawTheGameAndItsSolutionOnPagesOfTheirOwn)
{
    // Every print in this test goes to this PDF, so that the printed pages can be counted and
    // read.
    prompts.printFile = QString::fromStdString(dir + "/printed.pdf");
    EXPECT_FALSE(Child<QAction>(form.get(), QStringLiteral("PrintAction"))->isEnabled()) << "nothing open";
    Open(samurai);
    EXPECT_EQ(Child<QAction>(form.get(), QStringLiteral("PrintAction"))->shortcut(), QKeySequence::Print);

    prompts.dialogAnswers = {Options({false, true, true})};
    Trigger("PrintPreviewAction");
    EXPECT_EQ(PdfPages(prompts.printFile), 2);
    // The solution page holds every cell once the shared ones are counted once.
    QString digits = PdfText(prompts.printFile);
    // Only the digits 1 to 9 are kept. A samurai of five 9x9 boards sharing four 3x3 boxes has 5 ×
    // 81 − 4 × 9 = 369 distinct cells, so the solution page alone gives 369 digits. The givens on
    // the game page push the total above that.
    digits.remove(QRegularExpression(QStringLiteral("[^1-9]")));
    EXPECT_GT(digits.size(), 369);

    // The file left by the preview is removed, so the check after the cancelled print cannot see a
    // stale file.
    QFile::remove(prompts.printFile);
    prompts.dialogAnswers = {Options({true, false, false})};
    // The print dialog answers No, so nothing may be written.
    prompts.printAnswers = {false};
    Trigger("PrintAction");
    EXPECT_FALSE(QFile::exists(prompts.printFile)) << "the print dialog was cancelled";
    // The answer queued for the options dialog was used by the last trigger, so a new one is
    // queued.
    prompts.dialogAnswers = {Options({true, false, false})};
    prompts.printAnswers = {true};
    Trigger("PrintAction");
    EXPECT_EQ(PdfPages(prompts.printFile), 1);
    EXPECT_TRUE(prompts.warnings.isEmpty()) << prompts.warnings.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Print, ExportWritesPdfAndSvgAndRefusesASolutionThatIsNotThere)
{
    Open(samurai);
    const QString pdf = QString::fromStdString(dir + "/samurai.pdf");
    prompts.dialogAnswers = {Options({false, false, true})};
    prompts.fileNames = {pdf};
    Trigger("ExportPdfAction");
    EXPECT_EQ(PdfPages(pdf), 2);

    const QString svg = QString::fromStdString(dir + "/samurai.svg");
    // A default-constructed choice is enough for SVG; the output is checked only for its svg tag.
    prompts.dialogAnswers = {Options({})};
    prompts.fileNames = {svg};
    Trigger("ExportSvgAction");
    QFile file(svg);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().contains("<svg"));

    // An empty board has many solutions: a message, and no file.
    Open(Write(MakeLayout({{KindOriginal9x9, 0, 0, 1}}), "empty.qd2"));
    const QString none = QString::fromStdString(dir + "/none.pdf");
    prompts.dialogAnswers = {Options({false, false, true})};
    prompts.fileNames = {none};
    Trigger("ExportPdfAction");
    // The export stops at exactly one warning, and the check below shows the file was never
    // created.
    ASSERT_EQ(prompts.warnings.size(), 1);
    EXPECT_TRUE(prompts.warnings.front().contains(QStringLiteral("more than one solution")));
    EXPECT_FALSE(QFile::exists(none));
}

} // namespace
} // namespace quadrel::testing
