// The prompt layer for tests: records every prompt and answers from queues, so no test
// ever waits in a dialog. An unscripted question is answered No (Cancel when it offers to
// save), an unscripted file or colour dialog is cancelled, and modal windows are shown
// without a nested event loop.
#pragma once

#include "qtsupport/ChoiceDialog.h"
#include "qtsupport/Prompts.h"

#include <QDialog>
#include <QDir>
#include <QPrinter>
#include <QStringList>
#include <QUrl>

#include <deque>
#include <functional>
#include <vector>

namespace quadrel::testing {

struct Shown
{
    QString kind; // "confirm", "save?", "warning", "information", "plain", "open", "save", "color", "modal",
                  // "dialog", "progress", "print", "preview"
    QString text;
};

class ScriptedPrompts : public Prompts
{
public:
    // An answer for dialogAnswers: picks the entry called name in a ChoiceDialog.
    static std::function<bool(QDialog&)> choose(const QString& name)
    {
        return [name](QDialog& dialog) {
            auto* choice = qobject_cast<ChoiceDialog*>(&dialog);
            return choice != nullptr && choice->choose(name);
        };
    }

    // An answer for dialogAnswers: gives a dialog of class D the choice and accepts it; a
    // dialog of another class is rejected.
    template <class D, class Choice> static std::function<bool(QDialog&)> fill(Choice choice)
    {
        return [choice](QDialog& dialog) {
            auto* asked = qobject_cast<D*>(&dialog);
            if (asked != nullptr)
                asked->setChoice(choice);
            return asked != nullptr;
        };
    }

    std::deque<bool> confirmAnswers;
    // The "Do not ask again" box of confirmOrStopAsking, ticked or not with each answer.
    bool tickStopAsking = false;
    std::deque<SaveChoice> saveAnswers;
    std::deque<QString> fileNames;
    std::deque<std::optional<QColor>> colorAnswers;
    // Each fills in a dialog of AskDialog and says whether it is accepted; none: rejected.
    std::deque<std::function<bool(QDialog&)>> dialogAnswers;
    // RunWithProgress runs the work at once on the calling thread; with this set the
    // work finds cancel set, as after a press on Cancel.
    bool cancelProgress = false;
    // With n > 0, Cancel is pressed once the work has reported n steps.
    int cancelAfterSteps = 0;
    int reportedSteps = 0; // by the last work run

    // Everything shown, in order, and the same by kind.
    std::vector<Shown> shown;
    QStringList confirmations;
    QStringList warnings;
    QStringList messages;    // plain and information boxes
    QStringList fileDialogs; // titles
    std::vector<QUrl> opened;

    bool confirm(QWidget*, const QString& text) override
    {
        record("confirm", text, confirmations);
        return take(confirmAnswers, false);
    }
    bool confirmOrStopAsking(QWidget*, const QString& text, bool& stopAsking) override
    {
        record("confirm", text, confirmations);
        stopAsking = tickStopAsking;
        return take(confirmAnswers, false);
    }
    SaveChoice askToSave(QWidget*, const QString& text) override
    {
        record("save?", text, confirmations);
        return take(saveAnswers, SaveChoice::Cancel);
    }
    void warning(QWidget*, const QString& text) override { record("warning", text, warnings); }
    void information(QWidget*, const QString& text) override { record("information", text, messages); }
    void plain(QWidget*, const QString& text) override { record("plain", text, messages); }
    QString openFileName(QWidget*, const FileDialogSettings& settings) override
    {
        record("open", settings.title, fileDialogs);
        lastFolder = settings.folder;
        return take(fileNames, QString());
    }
    QString saveFileName(QWidget*, const FileDialogSettings& settings) override
    {
        record("save", settings.title, fileDialogs);
        lastFolder = settings.folder;
        return take(fileNames, QString());
    }
    std::optional<QColor> chooseColor(QWidget*, const QColor& initial) override
    {
        shown.push_back({QStringLiteral("color"), initial.name()});
        return take(colorAnswers, std::optional<QColor>());
    }
    void showModal(QDialog& dialog) override
    {
        shown.push_back({QStringLiteral("modal"), dialog.windowTitle()});
        dialog.show();
    }
    bool askDialog(QDialog& dialog) override
    {
        shown.push_back({QStringLiteral("dialog"), dialog.windowTitle()});
        const auto answer = take(dialogAnswers, std::function<bool(QDialog&)>());
        return answer && answer(dialog);
    }
    bool runWithProgress(QWidget*, const QString& text, const ProgressWork& work) override
    {
        shown.push_back({QStringLiteral("progress"), text});
        std::atomic<bool> cancel = cancelProgress;
        reportedSteps = 0;
        work(
            [this, &cancel](int, int) {
                if (++reportedSteps == cancelAfterSteps)
                    cancel = true;
            },
            cancel);
        return !cancel;
    }
    void openWebAddress(const QUrl& url) override { opened.push_back(url); }
    // Printing goes into printFile as a PDF; the print dialog answers from printAnswers (none:
    // cancelled), and the preview draws its pages there at once.
    bool choosePrinter(QWidget*, QPrinter& printer) override
    {
        shown.push_back({QStringLiteral("print"), QString()});
        toFile(printer);
        return take(printAnswers, false);
    }
    void previewPrint(QWidget*, QPrinter& printer, const std::function<void(QPrinter*)>& paint) override
    {
        shown.push_back({QStringLiteral("preview"), QString()});
        toFile(printer);
        paint(&printer);
    }

    // "kind:text" of everything shown so far, in order; forgets them.
    QStringList take()
    {
        QStringList kinds;
        for (const Shown& s : shown)
            kinds << s.kind + QLatin1Char(':') + s.text;
        shown.clear();
        return kinds;
    }

    QString lastFolder; // where the last file dialog opened
    std::deque<bool> printAnswers;
    QString printFile = QDir::temp().filePath(QStringLiteral("quadrel-scripted-print.pdf"));

private:
    void toFile(QPrinter& printer) const
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printFile);
    }
    void record(const char* kind, const QString& text, QStringList& list)
    {
        shown.push_back({QString::fromLatin1(kind), text});
        list << text;
    }
    template <class T> static T take(std::deque<T>& queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

} // namespace quadrel::testing
