// Every question and message the layout manager puts to the user goes through here, so
// tests can answer them without a modal loop.
#pragma once

#include <QColor>
#include <QString>

#include <optional>

class QWidget;

namespace quadrel::builder {

struct FileDialogSettings
{
    QString title;
    QString filter;
    QString defaultSuffix;
    QString folder;
};

class Prompts
{
public:
    virtual ~Prompts() = default;
    // A confirmation with Yes and No; true for Yes.
    virtual bool Confirm(QWidget* parent, const QString& text) = 0;
    virtual void Warning(QWidget* parent, const QString& text) = 0;
    virtual void Message(QWidget* parent, const QString& text) = 0;
    // The chosen path, or empty on Cancel.
    virtual QString OpenFileName(QWidget* parent, const FileDialogSettings& settings) = 0;
    virtual QString SaveFileName(QWidget* parent, const FileDialogSettings& settings) = 0;
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
};

// The real dialogs.
class QtPrompts : public Prompts
{
public:
    bool Confirm(QWidget* parent, const QString& text) override;
    void Warning(QWidget* parent, const QString& text) override;
    void Message(QWidget* parent, const QString& text) override;
    QString OpenFileName(QWidget* parent, const FileDialogSettings& settings) override;
    QString SaveFileName(QWidget* parent, const FileDialogSettings& settings) override;
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override;
};

} // namespace quadrel::builder
