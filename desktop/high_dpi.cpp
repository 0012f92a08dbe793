#include "desktop/high_dpi.h"

#include <QGuiApplication>

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {

QByteArray wholeFactor(const QByteArray& factor)
{
    bool ok = false;
    const double value = factor.toDouble(&ok);
    if (!ok || !std::isfinite(value) || value <= 0)
        return factor;
    return QByteArray::number(std::max(1L, std::lround(value)));
}

} // namespace

QByteArray wholeScaleFactors(const QByteArray& factors)
{
    QList<QByteArray> parts = factors.split(';');
    for (QByteArray& part : parts) {
        // Either "factor" or "screen=factor".
        const qsizetype equals = part.lastIndexOf('=');
        part = part.left(equals + 1) + wholeFactor(part.mid(equals + 1));
    }
    return parts.join(';');
}

void useWholeScaleFactors()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    for (const char* name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS"}) {
        if (qEnvironmentVariableIsSet(name))
            qputenv(name, wholeScaleFactors(qgetenv(name)));
    }
}

} // namespace desktop
