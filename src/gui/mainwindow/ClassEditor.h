#pragma once

#include "activity/Activity.h"

#include <QGroupBox>

#include <functional>
#include <memory>

class QAbstractButton;
class QLineEdit;
class QTreeWidgetItem;
class QWidget;

namespace Ui {
class ClassEditor;
}

namespace ld::gui {

class FileDialog;

/// The prize class group of the main window: the list tvClass, whose rows carry the class
/// records, and the editor gb of the selected class. The list's Tag is the busy flag: while it
/// is 1 the program itself writes into the list or the editor and no change handler acts.
class ClassEditor : public QGroupBox
{
    Q_OBJECT

public:
    explicit ClassEditor(QWidget *parent = nullptr);
    ~ClassEditor() override;

    /// `pictureDialog` is the main window's picture dialog, shared with the background picture;
    /// `runState` tells whether a run is open.
    void attach(FileDialog *pictureDialog, std::function<RunState()> runState);
    /// This edition draws photos: the choice of showing photo names is offered.
    void showPhotoEdition();

    /// Rebuilds the list from a loaded activity, then shows its first class (or none).
    void setClasses(const QList<PrizeClass> &classes);
    /// The rows in list order: names and records.
    QList<PrizeClass> classes() const;

public slots:
    void tvClassChange(QTreeWidgetItem *node);
    void RzRapidFireButton6Click(); ///< add
    void RzRapidFireButton7Click(); ///< delete
    void RzRapidFireButton8Click(); ///< move up
    void RzRapidFireButton9Click(); ///< move down
    void RzRapidFireButton3Click(); ///< tips
    void edtClassnameChange();
    void edtPrizeChange();
    void edtPicChange();
    void MemoPrizeChange();
    void seTotalNumChange();
    void seScreenNumChange();
    void cbColsChange();
    void cbShowPicNameChange();
    void btnPicClick();
    void btnClassFontClick();
    void btnClassNameFontClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool busy() const;
    void setBusy(bool on);
    /// Ends the press of an auto-repeat button held down; called before any box or dialog opens.
    void haltRepeat();
    bool refuseDuringRun();
    ClassRec *selectedRecord() const;
    /// Applies an edit of a field to the selected class's record, unless the editor is filling its
    /// fields itself or no class is selected.
    void editSelected(const std::function<void(ClassRec &)> &edit);
    void chooseFont(QLineEdit *field, QString ClassRec::*target);

    std::unique_ptr<Ui::ClassEditor> ui;
    FileDialog *m_pictureDialog = nullptr;
    std::function<RunState()> m_runState;
    QList<QAbstractButton *> m_repeating; ///< the auto-repeat buttons
    QAbstractButton *m_halted = nullptr;  ///< its press ended by haltRepeat(), the mouse still held
};

} // namespace ld::gui
