#pragma once

#include <QAbstractButton>
#include <QIcon>

namespace ld::gui {

/// The Start/Stop button of the draw screen: a picture face (normal, under the mouse, pressed) with
/// the caption written over it in large bold white letters. It never takes the keyboard focus: the
/// keys belong to the draw window.
class DrawButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit DrawButton(QWidget *parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QIcon m_normal;
    QIcon m_hoverFace;
    QIcon m_down;
    bool m_hover = false;
};

} // namespace ld::gui
