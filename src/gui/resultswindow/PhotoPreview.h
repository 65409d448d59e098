#pragma once

#include <QLabel>
#include <QPixmap>

namespace ld::gui {

/// The winner's photo in the results window: as large as the panel allows, centred, never
/// stretched out of its proportions. pixmap() is the photo as it was loaded.
class PhotoPreview : public QLabel
{
    Q_OBJECT

public:
    explicit PhotoPreview(QWidget *parent = nullptr);

    /// Where the photo is drawn inside the label.
    QRect photoRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPixmap m_scaled; ///< the photo at the size it was last drawn at
    qint64 m_scaledFrom = 0;
};

} // namespace ld::gui
