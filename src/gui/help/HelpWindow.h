#pragma once

#include <QHash>
#include <QImage>
#include <QWidget>

#include <memory>

namespace Ui {
class HelpWindow;
}

class QTreeWidgetItem;

namespace ld::gui {

/// The operator's guide in a window of its own: the rendered Markdown file with its pictures,
/// and its chapters as a table of contents on the left. It stays open beside the main window.
class HelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit HelpWindow(QWidget *parent = nullptr);
    ~HelpWindow() override;

    /// Brings the guide on screen, read afresh from its file unless the window is showing it
    /// already. When the file is missing or unreadable, a message box says where it was expected,
    /// and the result is false.
    bool open();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool load();
    void polishDocument();
    void fitPictures();
    void place();
    void fillContents();
    void showHeading(QTreeWidgetItem *item);

    std::unique_ptr<Ui::HelpWindow> ui;
    int m_fittedWidth = -1;
    bool m_placed = false;
    QHash<QString, QImage> m_pictures; ///< each picture as its file holds it
};

} // namespace ld::gui
