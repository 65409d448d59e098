/*
 * Presents a font picker built in code and returns the edit as a FontSpec. execute first asks the
 * file-scope seam: an intercepted call records the preset and applies the queued Answer; otherwise
 * the modal dialog runs and chosen() reads the widgets back into a copy of the preset. Every
 * widget change reruns updatePreview, which rebuilds the spec through chosen() and draws a sample
 * on a dark grey background. The colour is written back only after the operator picks one, so
 * otherwise the preset's colour value survives.
 */
#include "dialogs/FontDialog.h"

#include "dialogs/DialogSeam.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <optional>

namespace ld::gui {

namespace {

// A queued test answer: whether the dialog is confirmed and, optionally, the font it hands back.
struct Answer
{
    bool accept = false;
    // Left empty, a confirmed answer returns the preset unchanged.
    std::optional<FontSpec> font;
};

// One seam for all font dialogs; its history holds the preset each call was given.
DialogSeam<Answer, FontSpec> g_seam;

// A 28 by 14 block of solid colour, used as the colour button's icon.
QPixmap swatch(const QColor &c)
{
    QPixmap pm(28, 14);
    pm.fill(c);
    return pm;
}

} // namespace

bool FontDialog::execute(QWidget *parent, FontSpec &font)
{
    std::optional<Answer> answer;
    if (g_seam.intercept(font, answer)) {
        // No queued answer, or a queued cancel, leaves `font` untouched and gives false.
        if (!answer || !answer->accept)
            return false;
        if (answer->font)
            font = *answer->font;
        return true;
    }
    // The dialog lives on the stack and is destroyed when execute returns.
    FontDialog dlg(parent, font);
    if (dlg.exec() != QDialog::Accepted)
        return false;
    font = dlg.chosen();
    return true;
}

void FontDialog::setTestMode(bool on)
{
    g_seam.setTestMode(on);
}

void FontDialog::setNextCancel()
{
    g_seam.queue({false, std::nullopt});
}

void FontDialog::setNextAccept()
{
    g_seam.queue({true, std::nullopt});
}

void FontDialog::setNextAccept(const FontSpec &font)
{
    g_seam.queue({true, font});
}

QList<FontSpec> FontDialog::presets()
{
    return g_seam.history();
}

void FontDialog::clearHistory()
{
    g_seam.clear();
}

// m_color starts as the preset's display colour, resolved against the parent's palette, or against
// a default-constructed palette when there is no parent.
FontDialog::FontDialog(QWidget *parent, const FontSpec &font)
    : QDialog(parent)
    , m_font(font)
    , m_color(font.displayColor(parent ? parent->palette() : QPalette()))
{
    setObjectName(QStringLiteral("FontDialog1"));
    setWindowTitle(QStringLiteral("字体"));

    m_face = new QComboBox(this);
    m_face->setObjectName(QStringLiteral("cbFace"));
    // Editable without insertion: a typed face is returned as text but never added to the list.
    m_face->setEditable(true);
    m_face->setInsertPolicy(QComboBox::NoInsert);
    // The faces the Windows installations use come first, whether this system has them or not.
    QStringList faces = {QStringLiteral("宋体"), QStringLiteral("黑体"), QStringLiteral("幼圆"),
        QStringLiteral("微软雅黑"), QStringLiteral("楷体"), QStringLiteral("隶书"), QStringLiteral("仿宋")};
    // Installed families follow the fixed faces, each only once, so an installed 黑体 keeps its
    // place near the top.
    for (const QString &f : QFontDatabase::families()) {
        if (!faces.contains(f))
            faces << f;
    }
    m_face->addItems(faces);
    // setEditText shows the preset face even when it is not in the list.
    m_face->setEditText(font.face);
    m_face->setMinimumWidth(220);

    m_size = new QComboBox(this);
    m_size->setObjectName(QStringLiteral("cbSize"));
    m_size->setEditable(true);
    for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 32, 36, 40, 48, 60, 72, 96})
        m_size->addItem(QString::number(s));
    // Typed sizes outside 1 to 1638 are refused; chosen() still ignores any text that is not a
    // positive integer.
    m_size->setValidator(new QIntValidator(1, 1638, m_size));
    m_size->setEditText(QString::number(font.size));

    m_bold = new QCheckBox(QStringLiteral("粗体"), this);
    m_bold->setObjectName(QStringLiteral("cbBold"));
    m_bold->setChecked(font.bold);
    m_italic = new QCheckBox(QStringLiteral("斜体"), this);
    m_italic->setObjectName(QStringLiteral("cbItalic"));
    m_italic->setChecked(font.italic);
    m_underline = new QCheckBox(QStringLiteral("下划线"), this);
    m_underline->setObjectName(QStringLiteral("cbUnderline"));
    m_underline->setChecked(font.underline);
    m_strikeOut = new QCheckBox(QStringLiteral("删除线"), this);
    m_strikeOut->setObjectName(QStringLiteral("cbStrikeOut"));
    m_strikeOut->setChecked(font.strikeOut);

    m_colorButton = new QPushButton(QStringLiteral("选择颜色..."), this);
    m_colorButton->setObjectName(QStringLiteral("btnColor"));
    m_colorButton->setIcon(swatch(m_color));

    // A fixed 360 by 90 label, so large fonts do not resize the dialog.
    m_preview = new QLabel(QStringLiteral("恭喜发财 AaBbYyZz 123"), this);
    m_preview->setObjectName(QStringLiteral("lblPreview"));
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFixedSize(360, 90);
    m_preview->setAutoFillBackground(true);
    QPalette pal = m_preview->palette();
    // The draw screen is dark: white and yellow text must stay readable in the sample.
    pal.setColor(QPalette::Window, QColor(0x60, 0x60, 0x68));
    m_preview->setPalette(pal);

    auto *styles = new QHBoxLayout;
    for (QCheckBox *c : {m_bold, m_italic, m_underline, m_strikeOut})
        styles->addWidget(c);
    styles->addStretch();
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("字体："), m_face);
    form->addRow(QStringLiteral("大小："), m_size);
    form->addRow(QStringLiteral("效果："), styles);
    form->addRow(QStringLiteral("颜色："), m_colorButton);
    auto *sample = new QGroupBox(QStringLiteral("示例"), this);
    auto *sampleLayout = new QVBoxLayout(sample);
    sampleLayout->addWidget(m_preview);
    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole)->setObjectName(QStringLiteral("btnOk"));
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole)
        ->setObjectName(QStringLiteral("btnCancel"));
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(sample);
    layout->addWidget(buttons);

    // Accept and reject end the modal loop that execute waits on.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_colorButton, &QPushButton::clicked, this, &FontDialog::chooseColor);
    // Both boxes are editable, so currentTextChanged also fires while typing and the sample
    // follows each keystroke.
    connect(m_face, &QComboBox::currentTextChanged, this, &FontDialog::updatePreview);
    connect(m_size, &QComboBox::currentTextChanged, this, &FontDialog::updatePreview);
    for (QCheckBox *c : {m_bold, m_italic, m_underline, m_strikeOut})
        connect(c, &QCheckBox::toggled, this, &FontDialog::updatePreview);
    // Draws the sample once for the preset, before any change.
    updatePreview();
}

FontSpec FontDialog::chosen() const
{
    // Starting from the preset keeps every field not set below, such as the character set.
    FontSpec f = m_font;
    f.face = m_face->currentText();
    bool ok = false;
    // "12" sets size 12; an empty text or "0" keeps the preset size.
    const int size = m_size->currentText().toInt(&ok);
    if (ok && size > 0)
        f.size = size;
    f.bold = m_bold->isChecked();
    f.italic = m_italic->isChecked();
    f.underline = m_underline->isChecked();
    f.strikeOut = m_strikeOut->isChecked();
    // Without a new pick the preset's colour value passes through, not the resolved colour the
    // sample shows.
    if (m_colorChanged)
        f.color = ColorToWindows(m_color);
    return f;
}

void FontDialog::updatePreview()
{
    const FontSpec f = chosen();
    QFont font = f.toFont();
    // Capped for the sample only: a size of 72 is drawn at 48 points, but chosen() still returns
    // 72.
    if (font.pointSize() > 48)
        font.setPointSize(48);
    m_preview->setFont(font);
    QPalette pal = m_preview->palette();
    // The sample text uses m_color, the resolved colour, even while the spec keeps the preset's
    // value.
    pal.setColor(QPalette::WindowText, m_color);
    m_preview->setPalette(pal);
}

void FontDialog::chooseColor()
{
    const QColor c = QColorDialog::getColor(m_color, this, QStringLiteral("颜色"));
    // An invalid colour means the colour dialog was cancelled, so nothing changes.
    if (!c.isValid())
        return;
    m_color = c;
    // From here on chosen() writes the colour into the spec.
    m_colorChanged = true;
    m_colorButton->setIcon(swatch(m_color));
    updatePreview();
}

} // namespace ld::gui
