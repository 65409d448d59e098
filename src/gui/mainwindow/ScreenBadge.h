#pragma once

#include <QWidget>

class QScreen;

namespace ld::gui {

/// The number of a display, shown large in the middle of that display for a few seconds, so the
/// operator can tell which display is which before choosing the one the draw is shown on. A click
/// closes it at once.
class ScreenBadge : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kShowMs = 3000;

    ScreenBadge(int number, QScreen *screen);

    int number() const { return m_number; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    int m_number;
    QString m_caption;
};

} // namespace ld::gui
