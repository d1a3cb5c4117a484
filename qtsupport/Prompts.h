// Every message box, file dialog, colour dialog, modal window and web link of both
// programs goes through this one interface, so the windows can be driven by tests
// without a nested event loop.
#pragma once

#include <QColor>
#include <QString>

#include <atomic>
#include <functional>
#include <optional>

class QDialog;
class QPrinter;
class QUrl;
class QWidget;

namespace quadrel {

struct FileDialogSettings
{
    QString title;
    QString filter;        // Qt form, "Quadrel File (*.qd2)"
    QString defaultSuffix; // without the dot
    QString folder;        // where the dialog opens
};

// Long work run behind a progress window: it reports done of total steps (from its own
// thread) and stops early once cancel is set.
using ProgressReport = std::function<void(int done, int total)>;
using ProgressWork = std::function<void(const ProgressReport& report, const std::atomic<bool>& cancel)>;

// The answer to "save the changes first?".
enum class SaveChoice
{
    Save,
    Discard,
    Cancel
};

class Prompts
{
public:
    virtual ~Prompts() = default;

    // Yes/No confirmation; true for Yes.
    virtual bool confirm(QWidget* parent, const QString& text) = 0;
    // Yes/No with a "Do not ask again" box; true for Yes. stopAsking says whether the box
    // was ticked, whatever the answer.
    virtual bool confirmOrStopAsking(QWidget* parent, const QString& text, bool& stopAsking) = 0;
    // Save, Discard or Cancel before unsaved changes would be lost.
    virtual SaveChoice askToSave(QWidget* parent, const QString& text) = 0;
    virtual void warning(QWidget* parent, const QString& text) = 0;
    virtual void information(QWidget* parent, const QString& text) = 0;
    // A message box with the application's title and only OK.
    virtual void plain(QWidget* parent, const QString& text) = 0;
    // The chosen path, or empty when the dialog was cancelled.
    virtual QString openFileName(QWidget* parent, const FileDialogSettings& settings) = 0;
    // Asks before overwriting an existing file.
    virtual QString saveFileName(QWidget* parent, const FileDialogSettings& settings) = 0;
    // The chosen colour, or nothing when the dialog was cancelled.
    virtual std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) = 0;
    // Shows a window modally; the real program returns when it closes.
    virtual void showModal(QDialog& dialog) = 0;
    // Asks through a dialog (OK or Cancel); true when it was accepted.
    virtual bool askDialog(QDialog& dialog) = 0;
    // Runs work off the window thread while a progress window with Cancel shows text;
    // returns when the work has ended, false when the user cancelled it.
    virtual bool runWithProgress(QWidget* parent, const QString& text, const ProgressWork& work) = 0;
    // Hands a web address (already checked to be http or https) to the desktop.
    virtual void openWebAddress(const QUrl& url) = 0;
    // The print dialog, which sets up printer; true when the user chose to print.
    virtual bool choosePrinter(QWidget* parent, QPrinter& printer) = 0;
    // A print preview whose pages paint draws on the printer it is given; returns when it closes.
    virtual void previewPrint(QWidget* parent, QPrinter& printer,
                              const std::function<void(QPrinter*)>& paint) = 0;
};

// How the real message boxes are captioned: the player names the kind of message, the
// layout manager shows its own name on every box.
struct MessageBoxStyle
{
    bool kindCaptions = true; // "Confirm", "Warning", "Information"; else the program's name
    bool confirmDefaultNo = false;
};

// Message boxes, file dialogs and exec() of the widget library.
class QtPrompts : public Prompts
{
public:
    explicit QtPrompts(MessageBoxStyle style = {}) : m_style(style) {}

    bool confirm(QWidget* parent, const QString& text) override;
    bool confirmOrStopAsking(QWidget* parent, const QString& text, bool& stopAsking) override;
    SaveChoice askToSave(QWidget* parent, const QString& text) override;
    void warning(QWidget* parent, const QString& text) override;
    void information(QWidget* parent, const QString& text) override;
    void plain(QWidget* parent, const QString& text) override;
    QString openFileName(QWidget* parent, const FileDialogSettings& settings) override;
    QString saveFileName(QWidget* parent, const FileDialogSettings& settings) override;
    std::optional<QColor> chooseColor(QWidget* parent, const QColor& initial) override;
    void showModal(QDialog& dialog) override;
    bool askDialog(QDialog& dialog) override;
    bool runWithProgress(QWidget* parent, const QString& text, const ProgressWork& work) override;
    void openWebAddress(const QUrl& url) override;
    bool choosePrinter(QWidget* parent, QPrinter& printer) override;
    void previewPrint(QWidget* parent, QPrinter& printer,
                      const std::function<void(QPrinter*)>& paint) override;

private:
    QString caption(const char* kind) const;

    MessageBoxStyle m_style;
};

} // namespace quadrel
