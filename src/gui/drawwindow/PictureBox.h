#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace ld::gui {

/// A picture of the draw screen: brought to the box's own size, nothing painted around it, so
/// whatever lies behind shows through transparent parts. The sized copy is made once per size,
/// so repainting (behind a rolling photo, say) only copies pixels.
class PictureBox : public QWidget
{
    Q_OBJECT

public:
    enum class Fit {
        Stretch, ///< the whole picture, stretched to the box (the background)
        Cover    ///< the box filled with the picture's middle, its proportions kept (the photos)
    };

    explicit PictureBox(QWidget *parent = nullptr);

    void setFit(Fit fit);
    Fit fit() const { return m_fit; }

    void setImage(const QImage &image);
    /// Loads a picture file; false (and the picture kept) when it cannot be read.
    bool load(const QString &path);
    void clear();
    const QImage &image() const { return m_image; }
    bool hasImage() const { return !m_image.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QPixmap m_scaled; ///< m_image brought to the size it was last painted at
    Fit m_fit = Fit::Stretch;
};

} // namespace ld::gui
