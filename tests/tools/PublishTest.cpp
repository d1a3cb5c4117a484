// render's PDF and SVG, and book, read back with the tools a publisher would use.
#include "model/LayoutStore.h"
#include "tests/support/Fixtures.h"
#include "tests/tools/RunTool.h"

#include <gtest/gtest.h>

#include <QImage>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

using namespace quadrel;
namespace fs = std::filesystem;
namespace qt = quadrel::testing;

namespace {

using qt::run;

// QUADREL_SOURCE_DIR comes from the build, so the example is read from the source tree and not
// from the build tree.
const std::string Samurai = std::string(QUADREL_SOURCE_DIR) + "/examples/samurai.qd2";

// What a shell command prints, and whether it succeeded.
std::string Capture(const std::string& command, bool* ok = nullptr)
{
    std::string text;
    // Folding stderr into stdout puts a failing tool's message into the returned text, where the
    // callers' assertions can print it.
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return text;
    char buffer[4096];
    // Reads until fread returns 0, at end of output or on an error.
    while (const std::size_t n = fread(buffer, 1, sizeof buffer, pipe))
        text.append(buffer, n);
    // pclose returns the child's wait status; only zero counts as success, so both a nonzero exit
    // and a death by signal set ok to false.
    const int status = pclose(pipe);
    if (ok)
        *ok = status == 0;
    return text;
}

int Pages(const std::string& pdf)
{
    const std::string info = Capture("pdfinfo '" + pdf + "'");
    const std::size_t at = info.find("Pages:");
    // stoi skips the spaces after "Pages:" and stops at the newline. A missing line, for example
    // when pdfinfo cannot read the file, gives -1.
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// The columns of a picture that are dark over at least a third of its height: the grid's
// vertical lines.
std::vector<int> LineColumns(const QImage& picture)
{
    const QImage gray = picture.convertToFormat(QImage::Format_Grayscale8);
    std::vector<int> columns;
    for (int x = 0; x < gray.width(); ++x) {
        int dark = 0;
        for (int y = 0; y < gray.height(); ++y)
            dark += gray.constScanLine(y)[x] < 80;
        // For example, a picture 300 pixels high needs more than 100 dark pixels in a column.
        if (dark > gray.height() / 3)
            columns.push_back(x);
    }
    return columns;
}

class Publish : public qt::InFolder
{};

} // namespace

TEST_F(Publish, SamuraiPdfIsOnePageOfSearchableGivensOnThePngsGrid)
{
    const std::string pdf = dir + "/samurai.pdf", png = dir + "/samurai.png";
    ASSERT_EQ(run({"render", Samurai, pdf}).code, 0);
    ASSERT_EQ(run({"render", Samurai, png}).code, 0);
    EXPECT_EQ(Pages(pdf), 1);

    // Every given is a digit in the PDF's text; a shared cell's two copies lie on one
    // another, and pdftotext reads them as one.
    Layout layout;
    ASSERT_TRUE(ReadLayoutFile(Samurai, layout).ok());
    std::map<std::pair<int, int>, char> cells;
    for (std::size_t i = 0; i < layout.Boards.size(); ++i) {
        const Board& b = layout.Boards[i];
        for (int x = 0; x < b.CellsX; ++x)
            for (int y = 0; y < b.CellsY; ++y)
                if (b.Values[x][y] != 0)
                    cells[{layout.BoardPositions[i].PosX / 20 + x, layout.BoardPositions[i].PosY / 20 + y}] =
                        static_cast<char>('0' + b.Values[x][y]);
    }
    std::multiset<char> givens;
    for (const auto& [at, digit] : cells)
        givens.insert(digit);
    const std::string text = Capture("pdftotext '" + pdf + "' -");
    std::multiset<char> digits;
    for (char c : text)
        if (c >= '1' && c <= '9')
            digits.insert(c);
    // Multisets compare how many times each digit occurs, not where it stands.
    EXPECT_EQ(digits, givens);

    bool ok = false;
    // -singlefile writes raster.png with no page suffix; the size check below shows whether 96 dpi
    // matches the PNG render.
    Capture("pdftoppm -r 96 -png -singlefile '" + pdf + "' '" + dir + "/raster'", &ok);
    ASSERT_TRUE(ok);
    const QImage raster(QString::fromStdString(dir + "/raster.png"));
    const QImage picture(QString::fromStdString(png));
    ASSERT_EQ(raster.size(), picture.size());
    const std::vector<int> want = LineColumns(picture), got = LineColumns(raster);
    ASSERT_FALSE(want.empty());
    for (int x : want)
        EXPECT_TRUE(std::any_of(got.begin(), got.end(), [x](int g) { return std::abs(g - x) <= 1; }))
            << "no line near column " << x;
}

TEST_F(Publish, SvgIsWellFormedAndSolutionFillsEveryCell)
{
    const std::string svg = dir + "/samurai.svg", solved = dir + "/solved.pdf";
    ASSERT_EQ(run({"render", Samurai, svg, "--cell-size", "40", "--dpi", "150"}).code, 0);
    bool ok = false;
    const std::string lint = Capture("xmllint --noout '" + svg + "'", &ok);
    EXPECT_TRUE(ok) << lint;

    ASSERT_EQ(run({"render", Samurai, solved, "--solution"}).code, 0);
    std::string text = Capture("pdftotext '" + solved + "' -");
    // Only the digits 1-9 are kept, so spaces, newlines and any other text cannot affect the
    // count.
    std::erase_if(text, [](char c) { return c < '1' || c > '9'; });
    // Five boards of 81 cells, four boxes shared.
    EXPECT_EQ(text.size(), 5u * 81u - 4u * 9u);
}

TEST_F(Publish, BookOfTenFourAPageHasThreePuzzlePagesThenSolutionsAllNumbered)
{
    const std::string layout = dir + "/classic.qd2", book = dir + "/book.pdf";
    // A single 9x9 board with no givens: book has to generate every puzzle from it.
    ASSERT_TRUE(
        WriteFileAtomically(layout, EncodeLayoutFile(qt::MakeLayout({{KindOriginal9x9, 0, 0, 1}}))).ok);
    const qt::Outcome made =
        run({"book", book, "--layout", layout, "--count", "10", "--difficulty", "easy", "--seed", "5"});
    ASSERT_EQ(made.code, 0) << made.err;
    ASSERT_EQ(Pages(book), 4); // 4 + 4 + 2 puzzles, then twelve solutions a page
    for (int page = 1; page <= 4; ++page) {
        const std::string text = Capture("pdftotext -f " + std::to_string(page) + " -l " +
                                         std::to_string(page) + " -layout '" + book + "' -");
        // With -layout the page number appears as a space, the number and a line end.
        EXPECT_NE(text.find(" " + std::to_string(page) + "\n"), std::string::npos) << "page number " << page;
        // At four puzzles a page, page 3 holds only puzzles 9 and 10, and no 11th.
        if (page == 3) {
            EXPECT_NE(text.find("9. classic"), std::string::npos) << text;
            EXPECT_NE(text.find("(score "), std::string::npos) << text;
            EXPECT_NE(text.find("10. classic"), std::string::npos);
            EXPECT_EQ(text.find("11."), std::string::npos);
        }
        if (page == 4) {
            EXPECT_NE(text.find("Solutions"), std::string::npos);
        }
    }

    // A title page comes first; a Samurai, larger than the rest, gets a page of its own.
    ASSERT_EQ(run({"book", book, "--from", Samurai, layout, "--title", "Twins", "--per-page", "2"}).code, 2)
        << "the empty layout has many solutions";
    // One title page, one page for each large Samurai, then two pages of solutions, as the count
    // below expects.
    ASSERT_EQ(run({"book", book, "--from", Samurai, Samurai, "--title", "Twins", "--large-print"}).code, 0);
    EXPECT_EQ(Pages(book), 1 + 2 + 2);
    EXPECT_NE(Capture("pdftotext -f 1 -l 1 '" + book + "' -").find("Twins"), std::string::npos);
    // No title and no solutions leave only the puzzle page.
    ASSERT_EQ(run({"book", book, "--from", Samurai, "--no-solutions"}).code, 0);
    EXPECT_EQ(Pages(book), 1);
}

TEST_F(Publish, FailuresExitWithAMessageAndLeaveNoFileBehind)
{
    const std::string empty = dir + "/empty.qd2";
    ASSERT_TRUE(
        WriteFileAtomically(empty, EncodeLayoutFile(qt::MakeLayout({{KindOriginal9x9, 0, 0, 1}}))).ok);
    // The expected exit code, plus a part of stderr that must appear.
    struct Case
    {
        std::vector<std::string> args;
        int code;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {{"render", empty, dir + "/out.pdf", "--solution"},             2, "more than one solution"},
        {{"render", Samurai, dir + "/out.jpg"},                         1, ".png, .pdf or .svg"},
        {{"render", Samurai, dir + "/out.pdf", "--cell-size", "2"},     1, "--cell-size needs"},
        {{"render", Samurai, dir + "/out.svg", "--dpi", "many"},        1, "--dpi needs"},
        {{"book", dir + "/out.pdf", "--from", Samurai, "--per-page", "3"}, 1, "--per-page takes"},
        {{"book", dir + "/out.pdf", "--from", Samurai, "--page", "a5"},    1, "--page takes"},
        {{"book", dir + "/out.pdf", "--layout", empty},                   1, "--count"},
        {{"book", dir + "/out.pdf", "--from", empty},                     2, "more than one solution"},
        {{"book", dir + "/out.pdf", "--from", dir + "/missing.qd2"},      2, "missing.qd2"},
    };
    // clang-format on
    for (const Case& c : cases) {
        const qt::Outcome o = run(c.args);
        // The command and its second argument identify which case failed.
        EXPECT_EQ(o.code, c.code) << c.args[0] << " " << c.args[2];
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
    // rfind with position 0 is a prefix test; any entry starting with "out" means a failed command
    // left a file behind.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().rfind("out", 0), std::string::npos) << entry.path();
}
