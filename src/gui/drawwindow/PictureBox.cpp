/*
 * Shows one image scaled to the widget's size, either stretched whole (Stretch) or cut by
 * DrawLayout::coverCrop and then stretched (Cover), and keeps the scaled pixmap in m_scaled.
 * setFit and setImage drop that pixmap and ask for a repaint, and paintEvent builds a new one only
 * when its size differs from the widget's.
 */
#include "drawwindow/PictureBox.h"

#include "draw/DrawLayout.h"

#include <QImageReader>
#include <QPaintEvent>
#include <QPainter>

namespace ld::gui {

PictureBox::PictureBox(QWidget *parent)
    : QWidget(parent)
{
    // Nothing is filled behind the picture, so areas it leaves unpainted show the parent.
    setAttribute(Qt::WA_TranslucentBackground);
    setAutoFillBackground(false);
}

void PictureBox::setFit(Fit fit)
{
    if (fit == m_fit)
        return;
    m_fit = fit;
    // A null pixmap has size 0x0, which never matches a painted size, so the next paint rebuilds
    // it.
    m_scaled = QPixmap();
    update();
}

void PictureBox::setImage(const QImage &image)
{
    m_image = image;
    m_scaled = QPixmap();
    update();
}

bool PictureBox::load(const QString &path)
{
    QImageReader reader(path);
    // Applies the orientation stored in the file, so a rotated photo shows upright.
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    setImage(image);
    return true;
}

void PictureBox::clear()
{
    setImage(QImage());
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    if (m_image.isNull() || width() <= 0 || height() <= 0)
        return;
    QPainter p(this);
    // At exactly the box's size, no scaled copy is needed: only the exposed rectangle is copied.
    if (m_image.size() == size()) {
        p.drawImage(event->rect(), m_image, event->rect());
        return;
    }
    // A resize from 800x600 to 1024x768 rebuilds the copy once; later repaints at 1024x768 reuse
    // it.
    if (m_scaled.size() != size()) {
        const QImage part = m_fit == Fit::Cover ? m_image.copy(DrawLayout::coverCrop(m_image.size(), size())) : m_image;
        m_scaled = QPixmap::fromImage(part.scaled(size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    }
    p.drawPixmap(event->rect(), m_scaled, event->rect());
}

} // namespace ld::gui
