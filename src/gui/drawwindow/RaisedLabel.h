#pragma once

#include <QLabel>

namespace ld::gui {

/// A label of the draw screen: its text stands out from any background with a raised edge (a light
/// line above and to the left, a dark one below and to the right) and nothing is painted behind it.
class RaisedLabel : public QLabel
{
    Q_OBJECT

public:
    explicit RaisedLabel(QWidget *parent = nullptr);

    /// Room the raised edge takes beside the text, on each axis.
    static constexpr int kEdge = 2;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace ld::gui
