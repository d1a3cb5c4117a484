/*
 * Implements the QtPrompts calls with standard Qt dialogs. Confirmations, warnings, information
 * and plain messages go through QMessageBox. File names come from one shared QFileDialog helper,
 * modal dialogs run with exec, and web addresses are handed to the desktop's handler.
 */
#include "Prompts.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QUrl>

namespace quadrel {

namespace {

// Open mode accepts only an existing file, and save mode accepts any name; the default suffix is
// added to a typed name that has none. Returns an empty string when the dialog is cancelled or
// nothing is selected, so callers read empty as no choice.
QString RunFileDialog(QWidget* parent, const FileDialogSettings& settings, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(parent, settings.title, settings.folder, settings.filter);
    dialog.setAcceptMode(mode);
    dialog.setDefaultSuffix(settings.defaultSuffix);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace

bool QtPrompts::Confirm(QWidget* parent, const QString& text)
{
    // True only for Yes; No or closing the box counts as a refusal.
    return QMessageBox::question(parent, QStringLiteral("Confirm"), text,
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtPrompts::Warning(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, QStringLiteral("Warning"), text);
}

void QtPrompts::Information(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, QStringLiteral("Information"), text);
}

void QtPrompts::Plain(QWidget* parent, const QString& text)
{
    // Titled with the application name and without an icon, unlike the titled Warning and
    // Information boxes.
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationName(), text, QMessageBox::Ok, parent);
    box.exec();
}

QString QtPrompts::OpenFileName(QWidget* parent, const FileDialogSettings& settings)
{
    return RunFileDialog(parent, settings, QFileDialog::AcceptOpen);
}

QString QtPrompts::SaveFileName(QWidget* parent, const FileDialogSettings& settings)
{
    return RunFileDialog(parent, settings, QFileDialog::AcceptSave);
}

void QtPrompts::ShowModal(QDialog& dialog)
{
    dialog.exec();
}

void QtPrompts::OpenWebAddress(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

} // namespace quadrel
