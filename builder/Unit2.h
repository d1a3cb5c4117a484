// The About window with the link to the product's website.
#pragma once

#include <QDialog>
#include <QUrl>

class QLabel;

namespace quadrel::builder {

// The address the link opens when it is a web address (http or https), else nothing:
// a bare host name becomes https://host.
QUrl WebsiteUrl(const QString& address);

class TAboutBox : public QDialog
{
    Q_OBJECT

public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QLabel* Label2 = nullptr; // the link
    void Label2Click();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace quadrel::builder
