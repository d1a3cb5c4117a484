#include "qtsupport/Prompts.h"

#include <QApplication>
#include <QCheckBox>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QEventLoop>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QUrl>

#include <thread>

namespace quadrel {

namespace {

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

QString QtPrompts::caption(const char* kind) const
{
    return m_style.kindCaptions ? QString::fromLatin1(kind) : QApplication::applicationDisplayName();
}

bool QtPrompts::confirm(QWidget* parent, const QString& text)
{
    const auto defaultButton = m_style.confirmDefaultNo ? QMessageBox::No : QMessageBox::NoButton;
    return QMessageBox::question(parent, caption("Confirm"), text, QMessageBox::Yes | QMessageBox::No,
                                 defaultButton) == QMessageBox::Yes;
}

bool QtPrompts::confirmOrStopAsking(QWidget* parent, const QString& text, bool& stopAsking)
{
    QMessageBox box(QMessageBox::Question, caption("Confirm"), text, QMessageBox::Yes | QMessageBox::No,
                    parent);
    if (m_style.confirmDefaultNo)
        box.setDefaultButton(QMessageBox::No);
    auto* again = new QCheckBox(QStringLiteral("Do not ask again"), &box);
    box.setCheckBox(again);
    const bool yes = box.exec() == QMessageBox::Yes;
    stopAsking = again->isChecked();
    return yes;
}

SaveChoice QtPrompts::askToSave(QWidget* parent, const QString& text)
{
    const auto answer = QMessageBox::question(parent, caption("Confirm"), text,
                                              QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                                              QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return SaveChoice::Save;
    return answer == QMessageBox::Discard ? SaveChoice::Discard : SaveChoice::Cancel;
}

void QtPrompts::warning(QWidget* parent, const QString& text)
{
    QMessageBox::warning(parent, caption("Warning"), text);
}

void QtPrompts::information(QWidget* parent, const QString& text)
{
    QMessageBox::information(parent, caption("Information"), text);
}

void QtPrompts::plain(QWidget* parent, const QString& text)
{
    const QString title =
        m_style.kindCaptions ? QApplication::applicationName() : QApplication::applicationDisplayName();
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.exec();
}

QString QtPrompts::openFileName(QWidget* parent, const FileDialogSettings& settings)
{
    return RunFileDialog(parent, settings, QFileDialog::AcceptOpen);
}

QString QtPrompts::saveFileName(QWidget* parent, const FileDialogSettings& settings)
{
    return RunFileDialog(parent, settings, QFileDialog::AcceptSave);
}

std::optional<QColor> QtPrompts::chooseColor(QWidget* parent, const QColor& initial)
{
    const QColor chosen = QColorDialog::getColor(initial, parent);
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void QtPrompts::showModal(QDialog& dialog)
{
    dialog.exec();
}

bool QtPrompts::askDialog(QDialog& dialog)
{
    return dialog.exec() == QDialog::Accepted;
}

bool QtPrompts::runWithProgress(QWidget* parent, const QString& text, const ProgressWork& work)
{
    QProgressDialog progress(text, QStringLiteral("Cancel"), 0, 0, parent);
    progress.setWindowTitle(QApplication::applicationDisplayName());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(300);
    progress.setAutoClose(false);
    progress.setAutoReset(false);

    std::atomic<bool> cancel = false;
    QEventLoop loop;
    QObject::connect(&progress, &QProgressDialog::canceled, &progress, [&] {
        cancel = true;
        progress.setLabelText(QStringLiteral("Stopping..."));
        progress.setCancelButton(nullptr);
    });
    // The worker reaches the window only through queued calls, which Qt drops once the
    // receiver is gone.
    const ProgressReport report = [&progress](int done, int total) {
        QMetaObject::invokeMethod(&progress, [&progress, done, total] {
            progress.setMaximum(total);
            progress.setValue(done);
        });
    };
    std::atomic<bool> done = false;
    std::thread worker([&] {
        work(report, cancel);
        done = true;
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The loop also ends when the application quits; the work is then stopped, not waited
    // for to the end.
    if (!done)
        cancel = true;
    worker.join();
    QCoreApplication::removePostedEvents(&progress);
    return !cancel;
}

void QtPrompts::openWebAddress(const QUrl& url)
{
    QDesktopServices::openUrl(url);
}

bool QtPrompts::choosePrinter(QWidget* parent, QPrinter& printer)
{
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

void QtPrompts::previewPrint(QWidget* parent, QPrinter& printer, const std::function<void(QPrinter*)>& paint)
{
    QPrintPreviewDialog preview(&printer, parent);
    preview.setObjectName(QStringLiteral("PrintPreview"));
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview, paint);
    preview.exec();
}

} // namespace quadrel
