// What the GUI tests read back from a PDF they made: poppler's page count and text.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace quadrel::testing {

// pdfinfo's page count; -1 when it cannot read the file.
inline int PdfPages(const QString& pdf)
{
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    info.waitForFinished();
    const QString out = QString::fromUtf8(info.readAllStandardOutput());
    const qsizetype at = out.indexOf(QStringLiteral("Pages:"));
    return at < 0 ? -1 : out.mid(at + 6).trimmed().section(QLatin1Char('\n'), 0, 0).toInt();
}

// pdftotext's text of the whole file, or of one page from 1.
inline QString PdfText(const QString& pdf, int page = 0)
{
    QStringList args;
    if (page > 0)
        args << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l")
             << QString::number(page);
    args << pdf << QStringLiteral("-");
    QProcess text;
    text.start(QStringLiteral("pdftotext"), args);
    text.waitForFinished();
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace quadrel::testing
