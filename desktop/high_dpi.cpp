/*
 * Sets how Qt rounds screen scale factors, and gathers a screen's figures for the shared fit rule.
 */
#include "desktop/high_dpi.h"

#include <QGuiApplication>
#include <QScreen>

namespace desktop {

void useScreenScaleFactors()
{
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
}

scene::ScreenFit windowFit(const QScreen& screen, QSize client, QSize fixed)
{
    // Qt reports the available area in logical pixels: 1280 wide at factor 1.5 becomes 1920 device
    // pixels.
    const double factor = screen.devicePixelRatio();
    const QSize available = screen.availableGeometry().size();
    return scene::fitToScreen({double(client.width()), double(client.height())},
                              {double(fixed.width()), double(fixed.height())},
                              {available.width() * factor, available.height() * factor}, factor);
}

} // namespace desktop
