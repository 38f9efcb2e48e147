/*
 * Wraps the clipboard and the opening of things by the desktop; an opener that was set takes over
 * OpenWithDesktop entirely, even headless.
 */
#include "platform/ui/Desktop.h"

#include "platform/ui/Application.h"
#include "platform/ui/qt/Bridge.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace Kelm {
namespace {

std::function<bool(const std::string&)> Opener;

} // namespace

std::string ClipboardText()
{
    return FromQt(QApplication::clipboard()->text());
}

void SetClipboardText(const std::string& AText)
{
    QApplication::clipboard()->setText(ToQt(AText));
}

bool OpenWithDesktop(const std::string& ATarget)
{
    if (Opener)
        return Opener(ATarget);
    const QFileInfo file(ToQt(ATarget));
    // An existing path wins over reading the text as a URL. Text that is neither a path nor has a
    // scheme gives a relative URL, and so false.
    const auto url = file.exists() ? QUrl::fromLocalFile(file.absoluteFilePath()) : QUrl(ToQt(ATarget));
    return !Application().Headless() && !url.isRelative() && QDesktopServices::openUrl(url);
}

void SetDesktopOpener(std::function<bool(const std::string&)> AOpener)
{
    Opener = std::move(AOpener);
}

} // namespace Kelm
