#include "Unit2.h"

#include <QApplication>
#include <QDesktopServices>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

#ifndef QUADREL_BUILDER_WEBSITE
#define QUADREL_BUILDER_WEBSITE "https://quadrel.example.org/"
#endif

namespace quadrel::builder {

QUrl WebsiteUrl(const QString& address)
{
    const QString text = address.trimmed();
    QUrl url(text, QUrl::StrictMode);
    if (url.scheme().isEmpty() && !text.isEmpty() && !text.contains(QLatin1Char(':')))
        url = QUrl(QStringLiteral("https://") + text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() ||
        (scheme != QLatin1String("http") && scheme != QLatin1String("https")))
        return {};
    return url;
}

namespace {

// Four small boards in a cross: the program's picture.
QPixmap ProgramPicture()
{
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setPen(QPen(Qt::black, 1));
    const QColor fills[] = {QColor(255, 255, 255), QColor(0, 128, 128)};
    const QPoint corners[] = {{2, 2}, {34, 2}, {18, 18}, {2, 34}, {34, 34}};
    int k = 0;
    for (const QPoint& c : corners) {
        p.setBrush(fills[k++ == 2 ? 1 : 0]);
        p.drawRect(c.x(), c.y(), 27, 27);
    }
    return pixmap;
}

} // namespace

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint)
{
    setObjectName("AboutBox");
    setWindowTitle(tr("About"));
    setModal(true);

    auto* picture = new QLabel(this);
    picture->setObjectName("ProgramIcon");
    picture->setPixmap(ProgramPicture());
    auto* product = new QLabel(tr("Quadrel Layout Manager/Builder"), this);
    product->setObjectName("ProductName");
    auto* help = new QLabel(tr("Operational Help Available Online"), this);
    help->setObjectName("Label1");
    Label2 = new QLabel(QStringLiteral(QUADREL_BUILDER_WEBSITE), this);
    Label2->setObjectName("Label2");
    Label2->setStyleSheet("color: blue");
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture, 0, Qt::AlignHCenter);
    layout->addWidget(product, 0, Qt::AlignHCenter);
    layout->addWidget(help, 0, Qt::AlignHCenter);
    layout->addWidget(Label2, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TAboutBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Label2Click();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void TAboutBox::Label2Click()
{
    const QUrl url = WebsiteUrl(QStringLiteral(QUADREL_BUILDER_WEBSITE));
    if (!url.isValid())
        return;
    QApplication::processEvents();
    QDesktopServices::openUrl(url);
    QApplication::processEvents();
}

} // namespace quadrel::builder
