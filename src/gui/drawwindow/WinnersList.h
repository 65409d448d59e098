#pragma once

#include <QStringList>
#include <QWidget>

namespace ld::gui {

/// The winners list of the draw screen (lblBingo): one line per class heading and winner, in the
/// font and colour of the activity's list setting, on a transparent background, without wrapping.
/// While the lines fit they stand from the top; once they do not, the newest line keeps to the
/// bottom edge and the oldest move out of sight above. Adding a line costs the same however long
/// the list is, and a paint draws only the lines in sight.
class WinnersList : public QWidget
{
    Q_OBJECT

public:
    explicit WinnersList(QWidget *parent = nullptr);

    void addLine(const QString &line);
    /// Replaces line `i` (a winner marked absent, say).
    void setLine(int i, const QString &line);
    void clear();
    const QStringList &lines() const { return m_lines; }
    /// Where line `i` stands in the widget (above or below it when out of sight).
    QRect lineRect(int i) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QStringList m_lines;
};

} // namespace ld::gui
