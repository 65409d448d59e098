#pragma once

#include <QMainWindow>

#include <memory>

namespace Ui {
class TfrmWin;
}

#include "Activity.h"

namespace ld {
class Store;
}

namespace ld::gui {

/// The main window: the six activities, their prize classes and the commands of the program.
/// It owns the store that every window works through.
class TfrmWin : public QMainWindow
{
    Q_OBJECT

public:
    explicit TfrmWin(QWidget *parent = nullptr);
    ~TfrmWin() override;

    /// Creation as the program needs it: folders beside the program, the database, the first
    /// activity. False when the database could not be opened; the program must then end.
    bool FormCreate();

    Store &store() { return *m_store; }

    /// The activity on the selected tab, 1 to 6.
    int activityNo() const;
    /// The run state held by the hidden labels lblCurClass and lblCurBingoNum (their "Tag").
    RunState runState() const;
    void setRunState(const RunState &state);
    /// The state line lblState and the caption of btnStart.
    void setStateLine(const QString &state, const QString &startCaption);
    /// Ends the open run in the window: run state -1 and 0, "当前尚未开始新抽奖", "开始当前抽奖".
    void showNoOpenRun();

    static TfrmWin *instance();

public slots:
    void btnAboutClick();
    void RzBitBtn4Click();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void FormClose();

    std::unique_ptr<Ui::TfrmWin> ui;
    std::unique_ptr<Store> m_store;
    bool m_closed = false;
};

} // namespace ld::gui
