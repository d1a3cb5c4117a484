// The prompt layer for tests: records every prompt and answers from queues, so no test
// ever waits in a dialog. Modal windows are shown without a nested event loop.
#pragma once

#include "Prompts.h"

#include <QDialog>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <vector>

namespace quadrel::testing {

struct Shown
{
    QString kind; // "confirm", "warning", "information", "plain", "open", "save", "modal"
    QString text;
};

class ScriptedPrompts : public Prompts
{
public:
    std::vector<Shown> shown;
    std::deque<bool> confirmAnswers; // an unscripted confirmation answers No
    std::deque<QString> fileNames;   // an unscripted file dialog is cancelled
    std::vector<QUrl> opened;

    bool Confirm(QWidget*, const QString& text) override
    {
        shown.push_back({QStringLiteral("confirm"), text});
        if (confirmAnswers.empty())
            return false;
        const bool answer = confirmAnswers.front();
        confirmAnswers.pop_front();
        return answer;
    }
    void Warning(QWidget*, const QString& text) override
    {
        shown.push_back({QStringLiteral("warning"), text});
    }
    void Information(QWidget*, const QString& text) override
    {
        shown.push_back({QStringLiteral("information"), text});
    }
    void Plain(QWidget*, const QString& text) override { shown.push_back({QStringLiteral("plain"), text}); }
    QString OpenFileName(QWidget*, const FileDialogSettings& settings) override
    {
        return NextFile("open", settings);
    }
    QString SaveFileName(QWidget*, const FileDialogSettings& settings) override
    {
        return NextFile("save", settings);
    }
    void ShowModal(QDialog& dialog) override
    {
        shown.push_back({QStringLiteral("modal"), dialog.windowTitle()});
        dialog.show();
    }
    void OpenWebAddress(const QUrl& url) override { opened.push_back(url); }

    // The kinds shown so far, in order, and forgets them.
    QStringList Take()
    {
        QStringList kinds;
        for (const Shown& s : shown)
            kinds << s.kind + QLatin1Char(':') + s.text;
        shown.clear();
        return kinds;
    }

private:
    QString NextFile(const char* kind, const FileDialogSettings& settings)
    {
        shown.push_back({QString::fromLatin1(kind), settings.title});
        if (fileNames.empty())
            return {};
        const QString name = fileNames.front();
        fileNames.pop_front();
        return name;
    }
};

} // namespace quadrel::testing
