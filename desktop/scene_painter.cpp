#include "desktop/scene_painter.h"

#include "desktop/picture_store.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPalette>

namespace desktop {

QSize nominalClientSize(const scene::Form& form)
{
    return {
        std::max(0, form.Width() - 2 * NominalFrame::border),
        std::max(0, form.Height() - NominalFrame::border - NominalFrame::caption - NominalFrame::menuBar)};
}

QFont formFont()
{
    QFont font;
    font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                      QFontDatabase::systemFont(QFontDatabase::GeneralFont).family()});
    font.setStyleHint(QFont::SansSerif);
    // Eight points on the 96 pixels per inch the layout is drawn for.
    font.setPixelSize(11);
    return font;
}

QColor toQColor(scene::Color color)
{
    if (color.isBtnFace())
        return QGuiApplication::palette().color(QPalette::Active, QPalette::Button);
    return QColor(color.red(), color.green(), color.blue());
}

namespace {

QRect toQRect(const scene::Rect& rect) { return {rect.left, rect.top, rect.width, rect.height}; }

void paintImage(QPainter& painter, const scene::Image& image, const PictureStore& pictures)
{
    const QPixmap& pixmap = pictures.pixmap(image.Picture());
    if (pixmap.isNull())
        return;
    // Natural size from the top-left corner, cut off at the control's bounds.
    const int width = std::min(image.Width(), image.Picture().width());
    const int height = std::min(image.Height(), image.Picture().height());
    if (width > 0 && height > 0)
        painter.drawPixmap(QPoint(image.Left(), image.Top()), pixmap, QRect(0, 0, width, height));
}

void paintShape(QPainter& painter, const scene::Shape& shape)
{
    const QRect bounds = toQRect(shape.bounds());
    if (bounds.isEmpty())
        return;
    // Filled rectangles, not a stroked pen, so that the outline stays one
    // pixel of the layout at every device pixel ratio.
    painter.fillRect(bounds, toQColor(shape.Brush()));
    const QColor pen = toQColor(shape.Pen());
    painter.fillRect(QRect(bounds.left(), bounds.top(), bounds.width(), 1), pen);
    painter.fillRect(QRect(bounds.left(), bounds.bottom(), bounds.width(), 1), pen);
    painter.fillRect(QRect(bounds.left(), bounds.top(), 1, bounds.height()), pen);
    painter.fillRect(QRect(bounds.right(), bounds.top(), 1, bounds.height()), pen);
}

void paintLabel(QPainter& painter, const scene::Label& label, const scene::Form& form)
{
    const QRect bounds = toQRect(label.paintedRect());
    painter.fillRect(bounds, toQColor(form.Color()));
    painter.setPen(Qt::black);
    painter.drawText(bounds, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     QString::fromStdString(label.Caption()));
}

} // namespace

void paintScene(QPainter& painter, const scene::Form& form, const PictureStore& pictures, const QRect& area)
{
    painter.save();
    painter.setClipRect(area);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.fillRect(area, toQColor(form.Color()));
    painter.setFont(formFont());
    const scene::Rect sceneArea{area.x(), area.y(), area.width(), area.height()};
    for (const scene::Control* control : form.drawOrder()) {
        if (!control->Visible() || !control->paintedRect().intersects(sceneArea))
            continue;
        switch (control->kind()) {
        case scene::ControlKind::Image:
            paintImage(painter, static_cast<const scene::Image&>(*control), pictures);
            break;
        case scene::ControlKind::Shape:
            paintShape(painter, static_cast<const scene::Shape&>(*control));
            break;
        case scene::ControlKind::Label:
            paintLabel(painter, static_cast<const scene::Label&>(*control), form);
            break;
        }
    }
    painter.restore();
}

QImage renderScene(const scene::Form& form, const PictureStore& pictures, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    paintScene(painter, form, pictures, QRect(QPoint(0, 0), size));
    return image;
}

} // namespace desktop

#include <QFontMetrics>

namespace desktop {

int captionWidth(std::string_view caption)
{
    return QFontMetrics(formFont())
        .horizontalAdvance(QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())));
}

} // namespace desktop
