#pragma once

#include "activity/Activity.h"
#include "dialogs/FileDialog.h"

#include <QWidget>

#include <memory>

namespace Ui {
class ActivityForm;
}

class QLineEdit;

namespace ld::gui {

/// The settings of the current activity on the main window's page: titles and their fonts, the
/// photo folder, background picture, music, animation, speed, winning rule, display options and the
/// winners list. It binds them to an Activity and runs their pickers. The photo folder chooser and
/// the animation chooser are windows of their own: the form asks for them by signal, and the main
/// window, which opens them, puts the choice back. Prize classes and the run state have their own
/// holders (ClassEditor, the main window's hidden run labels).
class ActivityForm : public QWidget
{
    Q_OBJECT

public:
    explicit ActivityForm(QWidget *parent = nullptr);
    ~ActivityForm() override;

    /// The picture dialog the background picture shares with the prize pictures: each starts where
    /// the other left off.
    void setPictureDialog(FileDialog *dialog) { m_pictureDialog = dialog; }
    /// This edition draws photos: the photo folder takes the place of the name list, with the photo
    /// size beside it, and the number mask of the name edition stays hidden.
    void showPhotoEdition();

    /// Puts the settings of `activity` into the controls, in the order the load has always filled
    /// them (the hidden mask box reacts to the mask values it follows).
    void setActivity(const Activity &activity);
    /// The settings as the controls hold them now, for activity `id`; texts and paths exactly as
    /// in the edits.
    Activity activity(int id) const;

    /// The photo folder as the edit holds it (after a save it ends in a separator).
    QString personListFolder() const;
    void setPersonListFolder(const QString &folder);
    void setMovie(const QString &caption);

signals:
    /// The operator asked for the photo folder chooser (its button or a double click on the edit).
    void photoFolderRequested();
    /// The operator asked for the animation chooser.
    void movieRequested();

public slots:
    void btnTitleFontClick();
    void btnSubTitleFontClick();
    void btnListFontClick();
    void RzRapidFireButton4Click(); ///< background picture
    void RzRapidFireButton1Click(); ///< background music
    void RzRapidFireButton2Click(); ///< winning music
    void cbPhotoSizeChange();
    void cbMaskClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseMusic(QLineEdit *field);
    bool chooseFontText(QString &descriptor);

    std::unique_ptr<Ui::ActivityForm> ui;
    FileDialog *m_pictureDialog = nullptr;
    FileDialog m_soundDialog;
};

} // namespace ld::gui
