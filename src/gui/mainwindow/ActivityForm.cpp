/*
 * Edits one activity's settings and converts them to and from an Activity value: setActivity fills
 * the controls, and activity() reads them back field by field. The font pickers keep each chosen
 * font as descriptor text, in two hidden labels and one edit. The file pickers write paths into
 * edits. The photo folder and the animation are only requested by signal, and another window fills
 * them in through setPersonListFolder and setMovie. Double clicks on the edits are filtered so
 * they open the same pickers, and the mask check box and photo size list drive the state of their
 * dependent controls.
 */
#include "mainwindow/ActivityForm.h"
#include "ui_ActivityForm.h"

#include "activity/ActivityStore.h"
#include "activity/FontDescriptor.h"
#include "activity/MusicFile.h"
#include "activity/TypingLimit.h"
#include "dialogs/FontDialog.h"
#include "mainwindow/LineEditLimit.h"
#include "platform/AppDir.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>

namespace ld::gui {

namespace {

// The form sits on the page below the state band; the places the photo edition gives its controls
// are page places.
constexpr int kFormTop = 62;

// A list choice outside the list selects nothing, as the stored value names no item.
void selectIndex(QComboBox *box, int index)
{
    // Example: a stored 5 on a three-item list gives -1, so the box shows no choice rather than
    // keeping its previous one.
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

QIcon picture(const char *name)
{
    // Builds a resource path such as :/images/pick_font.png from the bare name.
    return QIcon(QStringLiteral(":/images/") + QLatin1String(name) + QStringLiteral(".png"));
}

} // namespace

ActivityForm::ActivityForm(QWidget *parent)
    : QWidget(parent)
    , ui(std::make_unique<Ui::ActivityForm>())
    , m_soundDialog(QStringLiteral("打开声音文件"), MusicFile::pickerFilter())
{
    ui->setupUi(this);
    const struct
    {
        QToolButton *button;
        const char *icon;
    } pickers[] = {{ui->btnTitleFont, "pick_font"}, {ui->btnSubTitleFont, "pick_font"}, {ui->btnListFont, "pick_font"},
        {ui->btnPersonList, "pick_folder"}, {ui->RzRapidFireButton4, "pick_picture"},
        {ui->RzRapidFireButton1, "pick_music"}, {ui->RzRapidFireButton2, "pick_music"},
        {ui->RzRapidFireButton5, "pick_movie"}};
    // Every picker button gets its icon and stays flat until hovered.
    for (const auto &p : pickers) {
        p.button->setIcon(picture(p.icon));
        p.button->setAutoRaise(true);
    }
    ui->lblKeysNote->setStyleSheet(QStringLiteral("color: #008080;"));
    ui->lblMediaNote->setText(MusicFile::formatsNote());
    // Limits hold for typing; titles loaded from the store and paths from the pickers are kept whole.
    for (QLineEdit *e : {ui->edtTitle, ui->edtSubTitle})
        LineEditLimit::apply(e, TypingLimit::kNameMax);
    for (QLineEdit *e : {ui->edtBkImg, ui->edtmusic1, ui->edtmusic2, ui->edtMovie})
        LineEditLimit::apply(e, TypingLimit::kPathMax);
    for (QLineEdit *e : {ui->edtPersonList, ui->edtListFont})
        LineEditLimit::keepWhole(e);
    // The title fonts are held by two hidden labels.
    ui->lblTitle->setTextFormat(Qt::PlainText);
    ui->lblSubTitle->setTextFormat(Qt::PlainText);
    ui->lblTitle->hide();
    ui->lblSubTitle->hide();
    // Called directly before the signals are connected below, so the mask spin boxes and the photo
    // size panel start out matching the form file's initial states.
    cbMaskClick();
    cbPhotoSizeChange();

    connect(ui->btnPersonList, &QToolButton::clicked, this, &ActivityForm::photoFolderRequested);
    connect(ui->RzRapidFireButton4, &QToolButton::clicked, this, &ActivityForm::RzRapidFireButton4Click);
    connect(ui->RzRapidFireButton1, &QToolButton::clicked, this, &ActivityForm::RzRapidFireButton1Click);
    connect(ui->RzRapidFireButton2, &QToolButton::clicked, this, &ActivityForm::RzRapidFireButton2Click);
    connect(ui->RzRapidFireButton5, &QToolButton::clicked, this, &ActivityForm::movieRequested);
    connect(ui->btnTitleFont, &QToolButton::clicked, this, &ActivityForm::btnTitleFontClick);
    connect(ui->btnSubTitleFont, &QToolButton::clicked, this, &ActivityForm::btnSubTitleFontClick);
    connect(ui->btnListFont, &QToolButton::clicked, this, &ActivityForm::btnListFontClick);
    connect(ui->cbPhotoSize, &QComboBox::currentIndexChanged, this, &ActivityForm::cbPhotoSizeChange);
    connect(ui->cbMask, &QCheckBox::toggled, this, &ActivityForm::cbMaskClick);

    // All eight edits send their double clicks through eventFilter, which maps each one to its
    // picker.
    for (QWidget *w : std::initializer_list<QWidget *>{ui->edtTitle, ui->edtSubTitle, ui->edtListFont, ui->edtBkImg,
             ui->edtmusic1, ui->edtmusic2, ui->edtMovie, ui->edtPersonList})
        w->installEventFilter(this);
}

ActivityForm::~ActivityForm() = default;

void ActivityForm::showPhotoEdition()
{
    ui->Label5->setText(QStringLiteral("抽奖照片选择："));
    ui->btnPersonList->setToolTip(QStringLiteral("选择抽奖人的照片"));
    // The photo edition's positions are page coordinates; subtracting kFormTop turns them into
    // form coordinates, for example 108 - 62 = 46 for the size label.
    ui->lblPhotoSize->move(ui->lblPhotoSize->x(), 108 - kFormTop);
    ui->cbPhotoSize->move(ui->cbPhotoSize->x(), 103 - kFormTop);
    ui->pnlphotosize->move(ui->pnlphotosize->x(), 98 - kFormTop);
    ui->lblPhotoSize->show();
    ui->cbPhotoSize->show();
    for (QWidget *w : std::initializer_list<QWidget *>{
             ui->cbMask, ui->Label4, ui->Label16, ui->Label17, ui->seMaskFrom, ui->seMaskTo})
        w->hide();
}

void ActivityForm::setActivity(const Activity &a)
{
    ui->edtTitle->setText(a.title);
    ui->edtSubTitle->setText(a.subtitle);
    ui->sespeed->setValue(a.speed);
    selectIndex(ui->cbRebingo, a.rebingo);
    ui->seMaskFrom->setValue(a.maskFrom.toInt());
    ui->seMaskTo->setValue(a.maskTo.toInt());
    ui->edtBkImg->setText(a.bkimg);
    ui->edtmusic1->setText(a.music1);
    ui->edtmusic2->setText(a.music2);
    ui->edtMovie->setText(a.movie);
    ui->edtPersonList->setText(a.personlist);
    // Only the two mask texts decide the check box, taken as the spin boxes show them after the
    // stored values are set; every other field of this Activity stays at its default.
    Activity mask;
    mask.maskFrom = ui->seMaskFrom->text();
    mask.maskTo = ui->seMaskTo->text();
    // Setting the box emits toggled only when its state changes; turning it off runs cbMaskClick,
    // which disables both mask spin boxes and sets them to zero.
    ui->cbMask->setChecked(ActivityStore::maskChecked(mask));
    ui->lblTitle->setText(a.titleFont);
    ui->lblSubTitle->setText(a.subtitleFont);
    ui->edtListFont->setText(a.listFont);
    ui->seListWidth->setValue(a.listWidth);
    selectIndex(ui->cbPhotoSize, a.photoSize);
    ui->sePhotoHeight->setValue(a.photoHeight);
    ui->sePhotoWidth->setValue(a.photoWidth);
    ui->cbHidebtn->setChecked(a.hideBtn);
    ui->cbHidebingolist->setChecked(a.hideBingoList);
    ui->cbHideClass->setChecked(a.hideClass);
    ui->cbHideClassName->setChecked(a.hideClassName);
    // Called directly because selecting the stored index emits no change signal when it equals the
    // current index.
    cbPhotoSizeChange();
}

Activity ActivityForm::activity(int id) const
{
    Activity a;
    a.id = id;
    a.title = ui->edtTitle->text();
    a.subtitle = ui->edtSubTitle->text();
    a.speed = ui->sespeed->value();
    a.rebingo = ui->cbRebingo->currentIndex();
    // Uses the spin box text(), so the mask is stored as shown, including any prefix or suffix the
    // form gives the boxes.
    a.maskFrom = ui->seMaskFrom->text();
    a.maskTo = ui->seMaskTo->text();
    a.bkimg = ui->edtBkImg->text();
    a.music1 = ui->edtmusic1->text();
    a.music2 = ui->edtmusic2->text();
    a.movie = ui->edtMovie->text();
    a.personlist = ui->edtPersonList->text();
    a.titleFont = ui->lblTitle->text();
    a.subtitleFont = ui->lblSubTitle->text();
    a.listFont = ui->edtListFont->text();
    a.listWidth = ui->seListWidth->value();
    a.photoSize = ui->cbPhotoSize->currentIndex();
    a.photoWidth = ui->sePhotoWidth->value();
    a.photoHeight = ui->sePhotoHeight->value();
    a.hideBtn = ui->cbHidebtn->isChecked();
    a.hideBingoList = ui->cbHidebingolist->isChecked();
    a.hideClass = ui->cbHideClass->isChecked();
    a.hideClassName = ui->cbHideClassName->isChecked();
    return a;
}

QString ActivityForm::personListFolder() const
{
    return ui->edtPersonList->text();
}

void ActivityForm::setPersonListFolder(const QString &folder)
{
    ui->edtPersonList->setText(folder);
}

void ActivityForm::setMovie(const QString &caption)
{
    ui->edtMovie->setText(caption);
}

void ActivityForm::RzRapidFireButton4Click()
{
    // Without a shared picture dialog the button does nothing.
    if (!m_pictureDialog)
        return;
    // The pictures' own folder where there is one; a folder that is not there would be typed into
    // the dialog's file name box, so the program's folder serves instead.
    const QString pictures = AppDir::findEntryNoCase(AppDir::path(), QStringLiteral("bkimg"));
    // The entry counts only if it exists and is a folder; a plain file of that name, for example,
    // leaves the dialog starting in the program's folder.
    const bool hasFolder = !pictures.isEmpty() && QFileInfo(AppDir::path() + pictures).isDir();
    m_pictureDialog->setInitialDir(QDir::toNativeSeparators(AppDir::path() + (hasFolder ? pictures : QString())));
    if (m_pictureDialog->execute(this))
        ui->edtBkImg->setText(m_pictureDialog->fileName());
}

void ActivityForm::chooseMusic(QLineEdit *field)
{
    // Both music fields share one dialog, which always starts in the program's folder.
    m_soundDialog.setInitialDir(QDir::toNativeSeparators(AppDir::path()));
    if (m_soundDialog.execute(this))
        field->setText(m_soundDialog.fileName());
}

void ActivityForm::RzRapidFireButton1Click()
{
    chooseMusic(ui->edtmusic1);
}

void ActivityForm::RzRapidFireButton2Click()
{
    chooseMusic(ui->edtmusic2);
}

bool ActivityForm::chooseFontText(QString &descriptor)
{
    // The descriptor is parsed into a font for the dialog and replaced only when the dialog is
    // accepted, so cancelling leaves the caller's text untouched.
    FontSpec font = TextToFont(descriptor);
    if (!FontDialog::execute(this, font))
        return false;
    descriptor = FontToText(font);
    return true;
}

void ActivityForm::btnTitleFontClick()
{
    QString text = ui->lblTitle->text();
    if (chooseFontText(text))
        ui->lblTitle->setText(text);
}

void ActivityForm::btnSubTitleFontClick()
{
    QString text = ui->lblSubTitle->text();
    if (chooseFontText(text))
        ui->lblSubTitle->setText(text);
}

void ActivityForm::btnListFontClick()
{
    QString text = ui->edtListFont->text();
    if (chooseFontText(text))
        ui->edtListFont->setText(text);
}

void ActivityForm::cbPhotoSizeChange()
{
    // The list offers only 0 and 1, so the size panel of the fixed-size choice stays hidden.
    ui->pnlphotosize->setVisible(ui->cbPhotoSize->currentIndex() == 2);
}

void ActivityForm::cbMaskClick()
{
    // Turning the mask off resets both bounds to 0, so a later activity() stores 0 to 0 instead of
    // the old range.
    const bool on = ui->cbMask->isChecked();
    ui->seMaskFrom->setEnabled(on);
    ui->seMaskTo->setEnabled(on);
    if (!on) {
        ui->seMaskFrom->setValue(0);
        ui->seMaskTo->setValue(0);
    }
}

bool ActivityForm::eventFilter(QObject *watched, QEvent *event)
{
    // Only double clicks are handled here; every other event goes on to the base filter.
    if (event->type() != QEvent::MouseButtonDblClick)
        return QWidget::eventFilter(watched, event);
    // A double click on a setting's edit opens its picker.
    if (watched == ui->edtTitle)
        btnTitleFontClick();
    else if (watched == ui->edtSubTitle)
        btnSubTitleFontClick();
    else if (watched == ui->edtListFont)
        btnListFontClick();
    else if (watched == ui->edtBkImg)
        RzRapidFireButton4Click();
    else if (watched == ui->edtmusic1)
        RzRapidFireButton1Click();
    else if (watched == ui->edtmusic2)
        RzRapidFireButton2Click();
    else if (watched == ui->edtMovie)
        emit movieRequested();
    else if (watched == ui->edtPersonList)
        emit photoFolderRequested();
    else
        return QWidget::eventFilter(watched, event);
    // Consumed, so the edit does not also act on the double click, for example by selecting a
    // word.
    return true;
}

} // namespace ld::gui
