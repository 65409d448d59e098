/*
 * Edits the prize classes as rows of a single-selection tree, together with one set of fields for
 * the current row; each row is a ClassItem that owns its ClassRec. tvClassChange copies the
 * current record into the fields, and each field's change handler writes back through
 * editSelected. A busy flag kept in the tree's Tag property stops these two paths from feeding
 * each other while code sets fields or rearranges rows. Adding, deleting and moving rows is
 * refused while the run state from attach locks the structure. Auto-repeating buttons are released
 * before a box or dialog opens.
 */
#include "mainwindow/ClassEditor.h"
#include "ui_ClassEditor.h"

#include "activity/FontDescriptor.h"
#include "activity/PrizeClasses.h"
#include "activity/TypingLimit.h"
#include "dialogs/FileDialog.h"
#include "dialogs/FontDialog.h"
#include "dialogs/MessageBox.h"
#include "mainwindow/LineEditLimit.h"

#include <QMouseEvent>

namespace ld::gui {

namespace {

// A row of the list; it owns its record.
class ClassItem : public QTreeWidgetItem
{
public:
    ClassItem(const QString &name, const ClassRec &record)
        : rec(record)
    {
        setText(0, name);
        setIcon(0, QIcon(QStringLiteral(":/images/class_row.png")));
    }
    // Field handlers change this copy in place through selectedRecord, and classes() reads it back
    // with the row text as the name.
    ClassRec rec;
};

// Unchecked cast: every top-level row is created as a ClassItem, in setClasses or by the add
// button, and moves reuse the same item.
ClassItem *asClass(QTreeWidgetItem *item)
{
    return static_cast<ClassItem *>(item);
}

// The description keeps the Windows line breaks it is stored with; the editor shows plain lines.
QString memoToRecord(const QString &plain)
{
    QString s = plain;
    // Existing CRLF pairs are turned into LF first so they are not doubled; for example a CRLF b
    // LF c becomes a CRLF b CRLF c.
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

QString recordToMemo(const QString &stored)
{
    QString s = stored;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Lone carriage returns also become line feeds, so CR, LF and CRLF each show as one line
    // break.
    s.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return s;
}

QString verticalText(const QString &name)
{
    // Any carriage return in the caption becomes a line feed so the plain-text label breaks its
    // lines there.
    return PrizeClasses::VerticalCaption(name).replace(QLatin1Char('\r'), QLatin1Char('\n'));
}

void selectIndex(QComboBox *box, int index)
{
    box->setCurrentIndex(index >= 0 && index < box->count() ? index : -1);
}

} // namespace

ClassEditor::ClassEditor(QWidget *parent)
    : QGroupBox(parent)
    , ui(std::make_unique<Ui::ClassEditor>())
{
    ui->setupUi(this);
    ui->tvClass->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->tvClass->setSelectionMode(QAbstractItemView::SingleSelection);
    QPalette pal = ui->tvClass->palette();
    // The inactive highlight copies the active one, so the selected row stays marked while focus
    // is in the fields.
    pal.setColor(QPalette::Inactive, QPalette::Highlight, pal.color(QPalette::Active, QPalette::Highlight));
    pal.setColor(QPalette::Inactive, QPalette::HighlightedText, pal.color(QPalette::Active, QPalette::HighlightedText));
    ui->tvClass->setPalette(pal);

    const struct
    {
        QToolButton *button;
        const char *icon;
    } buttons[] = {
        {ui->RzRapidFireButton6, "class_add"},
        {ui->RzRapidFireButton7, "class_delete"},
        {ui->RzRapidFireButton8, "class_up"},
        {ui->RzRapidFireButton9, "class_down"},
        {ui->RzRapidFireButton3, "class_tips"},
        {ui->btnPic, "pick_picture"},
        {ui->btnClassFont, "pick_font"},
        {ui->btnClassNameFont, "pick_font"},
    };
    // All eight buttons, pickers included, start repeating after 400 ms and then fire every 100 ms
    // while held; each is filtered and listed for haltRepeat.
    for (const auto &b : buttons) {
        b.button->setIcon(QIcon(QStringLiteral(":/images/") + QLatin1String(b.icon) + QStringLiteral(".png")));
        b.button->setAutoRaise(true);
        b.button->setAutoRepeat(true);
        b.button->setAutoRepeatDelay(400);
        b.button->setAutoRepeatInterval(100);
        b.button->installEventFilter(this);
        m_repeating << b.button;
    }

    // Names are typed up to their limit; what the store or a picker gives is kept whole.
    LineEditLimit::apply(ui->edtClassname, TypingLimit::kNameMax);
    LineEditLimit::apply(ui->edtPrize, TypingLimit::kNameMax);
    for (QLineEdit *e : {ui->edtPic, ui->edtClassFont, ui->edtClassNameFont})
        LineEditLimit::keepWhole(e);

    // A bold 21-pixel face for the caption label, which shows the class name broken into lines by
    // verticalText.
    QFont vertical(QStringLiteral("微软雅黑"));
    vertical.setPixelSize(21);
    vertical.setBold(true);
    ui->lblClassName->setFont(vertical);
    ui->lblClassName->setStyleSheet(QStringLiteral("color: #008080;"));
    ui->lblClassName->setTextFormat(Qt::PlainText);

    connect(ui->tvClass, &QTreeWidget::currentItemChanged, this,
        [this](QTreeWidgetItem *current) { tvClassChange(current); });
    connect(ui->RzRapidFireButton6, &QToolButton::clicked, this, &ClassEditor::RzRapidFireButton6Click);
    connect(ui->RzRapidFireButton7, &QToolButton::clicked, this, &ClassEditor::RzRapidFireButton7Click);
    connect(ui->RzRapidFireButton8, &QToolButton::clicked, this, &ClassEditor::RzRapidFireButton8Click);
    connect(ui->RzRapidFireButton9, &QToolButton::clicked, this, &ClassEditor::RzRapidFireButton9Click);
    connect(ui->RzRapidFireButton3, &QToolButton::clicked, this, &ClassEditor::RzRapidFireButton3Click);
    connect(ui->edtClassname, &QLineEdit::textChanged, this, &ClassEditor::edtClassnameChange);
    connect(ui->edtPrize, &QLineEdit::textChanged, this, &ClassEditor::edtPrizeChange);
    connect(ui->edtPic, &QLineEdit::textChanged, this, &ClassEditor::edtPicChange);
    connect(ui->MemoPrize, &QPlainTextEdit::textChanged, this, &ClassEditor::MemoPrizeChange);
    connect(ui->seTotalNum, &QSpinBox::valueChanged, this, &ClassEditor::seTotalNumChange);
    connect(ui->seScreenNum, &QSpinBox::valueChanged, this, &ClassEditor::seScreenNumChange);
    connect(ui->cbCols, &QComboBox::currentIndexChanged, this, &ClassEditor::cbColsChange);
    connect(ui->cbShowPicName, &QComboBox::currentIndexChanged, this, &ClassEditor::cbShowPicNameChange);
    connect(ui->btnPic, &QToolButton::clicked, this, &ClassEditor::btnPicClick);
    connect(ui->btnClassFont, &QToolButton::clicked, this, &ClassEditor::btnClassFontClick);
    connect(ui->btnClassNameFont, &QToolButton::clicked, this, &ClassEditor::btnClassNameFontClick);
    for (QWidget *w : {static_cast<QWidget *>(ui->edtPic), static_cast<QWidget *>(ui->edtClassFont),
             static_cast<QWidget *>(ui->edtClassNameFont)})
        w->installEventFilter(this);

    // Starts with no row, so the fields are cleared just as for an empty list.
    tvClassChange(nullptr);
}

ClassEditor::~ClassEditor() = default;

void ClassEditor::attach(FileDialog *pictureDialog, std::function<RunState()> runState)
{
    m_pictureDialog = pictureDialog;
    m_runState = std::move(runState);
}

void ClassEditor::showPhotoEdition()
{
    ui->Label25->show();
    ui->cbShowPicName->show();
}

bool ClassEditor::busy() const
{
    // Kept as a property on the tree rather than as a member: 1 means busy, and any other value,
    // including unset, means not busy.
    return ui->tvClass->property("Tag").toInt() == 1;
}

void ClassEditor::setBusy(bool on)
{
    ui->tvClass->setProperty("Tag", on ? 1 : 0);
}

void ClassEditor::haltRepeat()
{
    // Held down, the buttons fire again and again; a box or dialog runs an event loop of its own,
    // in which they would go on firing behind it and open box over box. The press ends here, and
    // the mouse still held cannot take it up again (eventFilter).
    for (QAbstractButton *b : qAsConst(m_repeating)) {
        if (b->isDown()) {
            b->setDown(false);
            // Remembered so eventFilter can swallow mouse moves until the next press, release or
            // double click.
            m_halted = b;
        }
    }
}

bool ClassEditor::refuseDuringRun()
{
    // When no runState function is attached, a default RunState is checked instead.
    if (!PrizeClasses::StructureLocked((m_runState ? m_runState() : RunState())))
        return false;
    haltRepeat();
    MessageBox::error(window(), QStringLiteral("警告"), PrizeClasses::RunOpenWarning());
    return true;
}

void ClassEditor::editSelected(const std::function<void(ClassRec &)> &edit)
{
    ClassRec *r = selectedRecord();
    // Ignores changes while code is filling the fields, and also when no row is current.
    if (busy() || !r)
        return;
    // Busy during the edit, so fields the edit sets itself do not re-enter their handlers.
    setBusy(true);
    edit(*r);
    setBusy(false);
}

ClassRec *ClassEditor::selectedRecord() const
{
    QTreeWidgetItem *item = ui->tvClass->currentItem();
    // Points into the item, so it stays valid only while that row exists.
    return item ? &asClass(item)->rec : nullptr;
}

void ClassEditor::setClasses(const QList<PrizeClass> &classes)
{
    // Busy while the rows are replaced and the first is made current, so the signal's
    // tvClassChange returns early; the explicit call afterwards fills the fields once, with null
    // when the list is empty.
    setBusy(true);
    ui->tvClass->clear();
    for (const PrizeClass &c : classes)
        ui->tvClass->addTopLevelItem(new ClassItem(c.name, c.rec));
    QTreeWidgetItem *first = ui->tvClass->topLevelItem(0);
    ui->tvClass->setCurrentItem(first);
    setBusy(false);
    tvClassChange(first);
}

QList<PrizeClass> ClassEditor::classes() const
{
    QList<PrizeClass> out;
    for (int i = 0; i < ui->tvClass->topLevelItemCount(); ++i) {
        auto *item = asClass(ui->tvClass->topLevelItem(i));
        out << PrizeClass{item->text(0), item->rec};
    }
    return out;
}

void ClassEditor::tvClassChange(QTreeWidgetItem *node)
{
    if (busy())
        return;
    // Every field is reset before filling, so with no node they stay cleared; busy stops these
    // resets from being written into any record.
    setBusy(true);
    ui->edtClassname->clear();
    ui->lblClassName->clear();
    ui->edtPrize->clear();
    ui->edtPic->clear();
    ui->MemoPrize->clear();
    ui->seTotalNum->setValue(0);
    ui->seScreenNum->setValue(0);
    ui->cbCols->setCurrentIndex(0);
    ui->gb->setEnabled(node != nullptr);
    if (node) {
        const ClassRec &r = asClass(node)->rec;
        ui->edtClassname->setText(node->text(0));
        ui->lblClassName->setText(verticalText(node->text(0)));
        ui->edtPrize->setText(r.Prize);
        ui->edtPic->setText(r.Pic);
        ui->MemoPrize->setPlainText(recordToMemo(r.MemoPrize));
        ui->seTotalNum->setValue(r.TotalNum);
        ui->seScreenNum->setValue(r.ScreenNum);
        // A stored index outside the list leaves the box empty, through selectIndex.
        selectIndex(ui->cbCols, r.Cols);
        ui->edtClassFont->setText(r.ClassFont);
        ui->edtClassNameFont->setText(r.ClassNameFont);
        selectIndex(ui->cbShowPicName, r.ShowPicName);
    }
    setBusy(false);
}

void ClassEditor::RzRapidFireButton6Click()
{
    if (refuseDuringRun())
        return;
    setBusy(true);
    // The current names go to NewClassName so the new row's name is chosen against them.
    QStringList names;
    for (int i = 0; i < ui->tvClass->topLevelItemCount(); ++i)
        names << ui->tvClass->topLevelItem(i)->text(0);
    auto *item = new ClassItem(PrizeClasses::NewClassName(names), ClassRec::newClass());
    ui->tvClass->addTopLevelItem(item);
    setBusy(false);
    // Made current only after busy ends, so tvClassChange runs from the signal and shows the new
    // record.
    ui->tvClass->setCurrentItem(item);
}

void ClassEditor::RzRapidFireButton7Click()
{
    QTreeWidgetItem *item = ui->tvClass->currentItem();
    if (!item)
        return;
    // The refusal is checked after the early return for no selection, so pressing delete with no
    // row current shows no warning.
    if (refuseDuringRun())
        return;
    // Released before confirming, so a held button does not fire again behind the box.
    haltRepeat();
    if (!MessageBox::confirm(window(), QStringLiteral("确认"), QStringLiteral("确定要删除此奖项吗？删除后不能恢复！")))
        return;
    const int i = ui->tvClass->indexOfTopLevelItem(item);
    setBusy(true);
    // Deleting the item removes it from the tree. RowAfterDelete then picks the row to select from
    // the old index i and the new count, and -1 means no row.
    delete item;
    const int row = PrizeClasses::RowAfterDelete(i, ui->tvClass->topLevelItemCount());
    ui->tvClass->setCurrentItem(row >= 0 ? ui->tvClass->topLevelItem(row) : nullptr);
    setBusy(false);
    tvClassChange(ui->tvClass->currentItem());
}

void ClassEditor::RzRapidFireButton8Click()
{
    QTreeWidgetItem *item = ui->tvClass->currentItem();
    if (!item)
        return;
    if (refuseDuringRun())
        return;
    const int i = ui->tvClass->indexOfTopLevelItem(item);
    // The first row, at index 0, cannot move up; for example, row 2 is taken out and reinserted at
    // 1.
    if (i <= 0)
        return;
    setBusy(true);
    ui->tvClass->takeTopLevelItem(i);
    ui->tvClass->insertTopLevelItem(i - 1, item);
    // Taking the item out clears it as current, so it is selected again; busy stops tvClassChange
    // from refilling the fields with the same record.
    ui->tvClass->setCurrentItem(item);
    setBusy(false);
}

void ClassEditor::RzRapidFireButton9Click()
{
    QTreeWidgetItem *item = ui->tvClass->currentItem();
    if (!item)
        return;
    if (refuseDuringRun())
        return;
    const int i = ui->tvClass->indexOfTopLevelItem(item);
    if (i < 0 || i + 1 >= ui->tvClass->topLevelItemCount())
        return;
    setBusy(true);
    // The row below is moved up rather than the current item moved down, so the current item stays
    // in the tree; for example, with i = 1 of 3, row 2 moves to 1 and the item ends at 2.
    QTreeWidgetItem *below = ui->tvClass->takeTopLevelItem(i + 1);
    ui->tvClass->insertTopLevelItem(i, below);
    ui->tvClass->setCurrentItem(item);
    setBusy(false);
}

void ClassEditor::RzRapidFireButton3Click()
{
    haltRepeat();
    MessageBox::information(window(), QStringLiteral("小技巧"), PrizeClasses::Tips());
}

void ClassEditor::edtClassnameChange()
{
    QTreeWidgetItem *item = ui->tvClass->currentItem();
    if (busy() || !item)
        return;
    setBusy(true);
    // The row text carries the name that classes() returns for this class.
    item->setText(0, ui->edtClassname->text());
    ui->lblClassName->setText(verticalText(ui->edtClassname->text()));
    setBusy(false);
}

void ClassEditor::edtPrizeChange()
{
    editSelected([this](ClassRec &r) { r.Prize = ui->edtPrize->text(); });
}

void ClassEditor::edtPicChange()
{
    editSelected([this](ClassRec &r) {
        // The field takes no typing: it always shows what the picture dialog returned last.
        ui->edtPic->setText((m_pictureDialog ? m_pictureDialog->fileName() : QString()));
        r.Pic = ui->edtPic->text();
    });
}

void ClassEditor::MemoPrizeChange()
{
    editSelected([this](ClassRec &r) {
        // What was typed or pasted beyond the limit is taken out again, in one go and where it went
        // in, so the cursor stays behind what was kept. A text loaded longer keeps its length.
        const QString before = recordToMemo(r.MemoPrize);
        const QString after = ui->MemoPrize->toPlainText();
        const int cursor = ui->MemoPrize->textCursor().position();
        const TypingLimit::Typed typed = TypingLimit::limitTyped(before, after, cursor, TypingLimit::kMemoMax, true);
        if (typed.cut) {
            // Only text was inserted at `typed.cursor`: the refused part follows it up to the cursor.
            QTextCursor refused(ui->MemoPrize->document());
            // Joined to the previous edit block, so a single undo takes back both the insertion
            // and this removal.
            refused.joinPreviousEditBlock();
            refused.setPosition(typed.cursor);
            // The removed length is how much longer the box's text is than the limited text; for
            // example, 205 characters shown against 200 kept removes 5, starting at typed.cursor.
            refused.setPosition(typed.cursor + int(after.size() - typed.text.size()), QTextCursor::KeepAnchor);
            // The removal fires textChanged again, and busy turns that nested call away.
            refused.removeSelectedText();
            refused.endEditBlock();
            QTextCursor shown = ui->MemoPrize->textCursor();
            shown.setPosition(typed.cursor);
            ui->MemoPrize->setTextCursor(shown);
        }
        // Stored from the box after any cut, with CRLF line breaks.
        r.MemoPrize = memoToRecord(ui->MemoPrize->toPlainText());
    });
}

void ClassEditor::seTotalNumChange()
{
    // The spin box, list and edit handlers all go through editSelected, so each acts only on a
    // current row and never while busy.
    editSelected([this](ClassRec &r) { r.TotalNum = ui->seTotalNum->value(); });
}

void ClassEditor::seScreenNumChange()
{
    editSelected([this](ClassRec &r) { r.ScreenNum = ui->seScreenNum->value(); });
}

void ClassEditor::cbColsChange()
{
    editSelected([this](ClassRec &r) { r.Cols = ui->cbCols->currentIndex(); });
}

void ClassEditor::cbShowPicNameChange()
{
    editSelected([this](ClassRec &r) { r.ShowPicName = ui->cbShowPicName->currentIndex(); });
}

void ClassEditor::btnPicClick()
{
    haltRepeat();
    // Without a current row there is no record to hold a picture, so a plain box says so instead.
    if (!selectedRecord()) {
        MessageBox::plain(window(), QStringLiteral("请选择奖项"));
        return;
    }
    if (m_pictureDialog && m_pictureDialog->execute(window()))
        ui->edtPic->setText((m_pictureDialog ? m_pictureDialog->fileName() : QString()));
}

void ClassEditor::btnClassFontClick()
{
    chooseFont(ui->edtClassFont, &ClassRec::ClassFont);
}

void ClassEditor::btnClassNameFontClick()
{
    chooseFont(ui->edtClassNameFont, &ClassRec::ClassNameFont);
}

void ClassEditor::chooseFont(QLineEdit *field, QString ClassRec::*target)
{
    haltRepeat();
    if (!selectedRecord()) {
        MessageBox::plain(window(), QStringLiteral("请选择奖项"));
        return;
    }
    // The field's descriptor text sets the dialog's starting font.
    FontSpec font = TextToFont(field->text());
    if (!FontDialog::execute(window(), font))
        return;
    // Looked up again after the dialog's own event loop instead of reusing a pointer taken before
    // it.
    ClassRec *r = selectedRecord();
    if (!r)
        return;
    // Busy while the field is set; the record then takes the text exactly as the field holds it.
    setBusy(true);
    field->setText(FontToText(font));
    r->*target = field->text();
    setBusy(false);
}

bool ClassEditor::eventFilter(QObject *watched, QEvent *event)
{
    // Affects only the button that haltRepeat released, and only until it is pressed, released or
    // double-clicked again; that event clears m_halted and is passed on.
    if (m_halted && watched == m_halted) {
        switch (event->type()) {
        case QEvent::MouseMove:
            // Still held after its box: moving over the button would press it again.
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            m_halted = nullptr;
            break;
        default:
            break;
        }
    }
    // Double clicks on the three picker edits open the same pickers as their buttons and are
    // consumed; double clicks anywhere else pass on.
    if (event->type() == QEvent::MouseButtonDblClick) {
        if (watched == ui->edtPic)
            btnPicClick();
        else if (watched == ui->edtClassFont)
            btnClassFontClick();
        else if (watched == ui->edtClassNameFont)
            btnClassNameFontClick();
        else
            return QObject::eventFilter(watched, event);
        return true;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace ld::gui
