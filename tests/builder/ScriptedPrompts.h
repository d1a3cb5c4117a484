// Prompts answered from a script: records what was shown, returns queued answers, never
// opens a window. An unscripted question is answered No / Cancel.
#pragma once

#include "Prompts.h"

#include <QStringList>

#include <deque>

namespace quadrel::builder::testing {

class ScriptedPrompts : public Prompts
{
public:
    std::deque<bool> confirmAnswers;
    std::deque<QString> fileAnswers;
    std::deque<std::optional<QColor>> colorAnswers;

    QStringList confirmations;
    QStringList warnings;
    QStringList messages;
    QStringList fileDialogs; // titles

    bool Confirm(QWidget*, const QString& text) override
    {
        confirmations << text;
        return take(confirmAnswers, false);
    }
    void Warning(QWidget*, const QString& text) override { warnings << text; }
    void Message(QWidget*, const QString& text) override { messages << text; }
    QString OpenFileName(QWidget*, const FileDialogSettings& settings) override
    {
        fileDialogs << settings.title;
        return take(fileAnswers, QString());
    }
    QString SaveFileName(QWidget*, const FileDialogSettings& settings) override
    {
        fileDialogs << settings.title;
        return take(fileAnswers, QString());
    }
    std::optional<QColor> ChooseColor(QWidget*, const QColor&) override
    {
        return take(colorAnswers, std::optional<QColor>());
    }

private:
    template <class T> static T take(std::deque<T>& queue, T fallback)
    {
        if (queue.empty())
            return fallback;
        T answer = queue.front();
        queue.pop_front();
        return answer;
    }
};

} // namespace quadrel::builder::testing
