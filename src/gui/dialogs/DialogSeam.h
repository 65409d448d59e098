#pragma once

#include <QList>
#include <QQueue>

#include <functional>
#include <optional>

namespace ld::gui {

/// What every dialog seam runs while a dialog it answers would be on screen (tests only). A real
/// modal dialog runs an event loop until it is answered, during which timers keep firing and held
/// buttons keep repeating; a test makes the seam as faithful by running such a loop here.
struct DialogSeamShowing
{
    static inline std::function<void()> whileShown;
};

/// The test seam that every dialog of the program shares: answers queued in advance and a record
/// of each time the dialog was asked for. While answers are queued or test mode is on, the dialog
/// is never shown: intercept() records what was asked and hands over the next queued answer
/// (none when the queue is empty, which each dialog takes as its safe answer: cancelled, never
/// destroying anything).
template <typename Answer, typename Asked>
class DialogSeam
{
public:
    void setTestMode(bool on) { m_testMode = on; }
    void queue(const Answer &answer) { m_answers.enqueue(answer); }
    QList<Asked> history() const { return m_history; }
    void clear()
    {
        m_history.clear();
        m_answers.clear();
    }

    /// False when the real dialog is to be shown. Otherwise records `asked` and sets `answer` to the
    /// next queued answer, or to none.
    bool intercept(const Asked &asked, std::optional<Answer> &answer)
    {
        if (!m_testMode && m_answers.isEmpty())
            return false;
        m_history.append(asked);
        answer = m_answers.isEmpty() ? std::nullopt : std::optional<Answer>(m_answers.dequeue());
        if (DialogSeamShowing::whileShown)
            DialogSeamShowing::whileShown();
        return true;
    }

private:
    bool m_testMode = false;
    QQueue<Answer> m_answers;
    QList<Asked> m_history;
};

} // namespace ld::gui
