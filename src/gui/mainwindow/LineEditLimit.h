#pragma once

#include <QObject>
#include <QString>

class QLineEdit;

namespace ld::gui {

/// Holds what the operator types or pastes into a line edit to a number of characters, while a
/// text the program sets (a picker's path, a value loaded from the store) is kept whole: unlike
/// QLineEdit::maxLength, which cuts both. Lives as a child of its edit.
class LineEditLimit : public QObject
{
    Q_OBJECT

public:
    /// Puts a limit of `max` typed characters on `edit`.
    static void apply(QLineEdit *edit, int max);
    /// Lets `edit` hold a text of any length set by the program (no limit on typing either; for
    /// read-only fields).
    static void keepWhole(QLineEdit *edit);

private:
    LineEditLimit(QLineEdit *edit, int max);
    void changed();
    void edited(const QString &after);

    QLineEdit *m_edit;
    int m_max;
    QString m_text;     ///< the text as it stands
    QString m_previous; ///< the text before the last change
};

} // namespace ld::gui
