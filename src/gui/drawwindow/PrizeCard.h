#pragma once

#include <QWidget>

namespace ld::gui {

/// The prize panel of the draw window: a light card framed in gold behind the prize texts, so
/// the navy and blue texts stay readable on any background, at any screen size.
class PrizeCard : public QWidget
{
    Q_OBJECT

public:
    explicit PrizeCard(QWidget *parent = nullptr);

    /// The card's frame and ornaments grow with the screen, as the panel does.
    void setScale(double scale);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_scale = 1.0;
};

} // namespace ld::gui
