// Puzzle books as PDF: a title page, the puzzles several to a page with their number, layout
// name and level, page numbers, and the solutions at the end, smaller and numbered to match.
// The header holds no Qt, so command-line code without the drawing libraries can fill in a book.
#pragma once

#include "model/BookPuzzle.h"

#include <atomic>
#include <string>
#include <vector>

namespace quadrel {

enum class BookPaper
{
    A4,
    Letter,
    SixByNine,  // 6 x 9 inches, a trade paperback
    Letter8x11, // 8.5 x 11 inches
};

struct BookOptions
{
    BookPaper paper = BookPaper::A4;
    int perPage = 4;         // 1, 2, 4 or 6
    double marginsMm = 15;   // on every side
    double gutterMm = 0;     // added to the inner margin, which alternates for binding
    double bleedMm = 0;      // the page grows by this on every side
    bool largePrint = false; // digits of at least 16 pt, thicker lines
    std::string title;       // a title page when not empty
    bool blackAndWhite = true;
    bool solutions = true; // the solutions section at the end
};

// Writes the book atomically; false with a message when it cannot (the file there stays).
// Once cancel is set it stops between pages and writes nothing, with an empty message.
bool WritePuzzleBook(const std::vector<BookPuzzle>& puzzles, const BookOptions& options,
                     const std::string& path, std::string& message,
                     const std::atomic<bool>* cancel = nullptr);

} // namespace quadrel
