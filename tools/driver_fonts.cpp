#include "tools/driver_fonts.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace tools {

#ifdef Q_OS_WIN
namespace {

// The files Qt's own FreeType font database reads.
bool holdsFonts(const QString& folder)
{
    return !QDir(folder).entryList({"*.ttf", "*.ttc", "*.otf", "*.pfa", "*.pfb"}, QDir::Files).isEmpty();
}

// The host's DejaVu Sans under Wine, alone in a folder of the driver's own
// that lives as long as the driver (Qt's offscreen fonts fall back to the
// first family of the folder, so the host's folder, with DejaVu Sans Mono
// and Serif beside it, would not do). Empty when it is not there.
std::optional<QTemporaryDir> hostFonts;

QString wineHostDejaVu()
{
    // Wine gives ntdll this function; the host's own files are on Z:.
    if (!GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version"))
        return {};
    const QString host = QStringLiteral("Z:/usr/share/fonts/truetype/dejavu/");
    if (!QFile::exists(host + "DejaVuSans.ttf"))
        return {};
    hostFonts.emplace();
    if (!hostFonts->isValid())
        return {};
    for (const QString& name : {QStringLiteral("DejaVuSans.ttf"), QStringLiteral("DejaVuSans-Bold.ttf")})
        QFile::copy(host + name, hostFonts->filePath(name));
    return hostFonts->path();
}

} // namespace
#endif

void findDriverFonts()
{
#ifdef Q_OS_WIN
    const QString named = qEnvironmentVariable("QT_QPA_FONTDIR");
    if (!named.isEmpty()) {
        if (!holdsFonts(named))
            std::fprintf(stderr,
                         "suslik-script: no font in QT_QPA_FONTDIR (%s): captions are drawn as boxes and "
                         "measured wrong\n",
                         QDir::toNativeSeparators(named).toLocal8Bit().constData());
        return;
    }
    QString folder = qEnvironmentVariable("WINDIR") + QStringLiteral("\\Fonts");
    if (!holdsFonts(folder))
        folder = wineHostDejaVu();
    if (!folder.isEmpty() && holdsFonts(folder)) {
        qputenv("QT_QPA_FONTDIR", QDir::toNativeSeparators(folder).toLocal8Bit());
        return;
    }
    std::fprintf(stderr, "suslik-script: no font found (set QT_QPA_FONTDIR to a folder of TrueType fonts): "
                         "captions are drawn as boxes and measured wrong\n");
#endif
}

} // namespace tools
