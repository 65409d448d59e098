#include "mainwindow/LineEditLimit.h"

#include "activity/TypingLimit.h"

#include <QLineEdit>

#include <limits>

namespace ld::gui {

void LineEditLimit::keepWhole(QLineEdit *edit)
{
    edit->setMaxLength(std::numeric_limits<int>::max());
}

void LineEditLimit::apply(QLineEdit *edit, int max)
{
    keepWhole(edit);
    new LineEditLimit(edit, max);
}

LineEditLimit::LineEditLimit(QLineEdit *edit, int max)
    : QObject(edit)
    , m_edit(edit)
    , m_max(max)
    , m_text(edit->text())
{
    connect(edit, &QLineEdit::textChanged, this, &LineEditLimit::changed);
    connect(edit, &QLineEdit::textEdited, this, &LineEditLimit::edited);
}

void LineEditLimit::changed()
{
    m_previous = m_text;
    m_text = m_edit->text();
}

void LineEditLimit::edited(const QString &after)
{
    // The edit tells of a change by both signals; whichever came first, the text before the
    // operator's edit is the one before `after`.
    const QString before = m_text == after ? m_previous : m_text;
    const TypingLimit::Typed typed = TypingLimit::limitTyped(before, after, m_edit->cursorPosition(), m_max);
    if (!typed.cut)
        return;
    m_edit->setText(typed.text);
    m_edit->setCursorPosition(typed.cursor);
}

} // namespace ld::gui
