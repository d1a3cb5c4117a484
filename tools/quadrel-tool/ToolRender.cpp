#include "ToolRender.h"

#include "BoardRenderer.h"
#include "LayoutFile.h"

#include <QBuffer>
#include <QGuiApplication>

#include <memory>

namespace quadrel::tool {

namespace {

// Fonts need a QGuiApplication; a script has no display, so use the offscreen platform.
void ensureGuiApplication()
{
    if (QGuiApplication::instance())
        return;
    static int argc = 1;
    static char name[] = "quadrel-tool";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static std::unique_ptr<QGuiApplication> app = std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

bool RenderToPng(const Layout& layout, int board, const std::string& path, std::string& message)
{
    ensureGuiApplication();
    const QImage image = board < 0 ? ComposeSurface(layout) : RedrawBoard(layout, board);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    if (image.isNull() || !image.save(&buffer, "PNG")) {
        message = "Cannot draw the picture for \"" + path + "\".";
        return false;
    }
    const WriteResult written = WriteFileAtomically(path, png.toStdString());
    message = written.message;
    return written.ok;
}

} // namespace quadrel::tool
