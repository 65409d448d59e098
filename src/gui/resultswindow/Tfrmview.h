#pragma once

#include "results/ReportRenderer.h"
#include "results/RunResults.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <memory>

namespace Ui {
class Tfrmview;
}

class QProgressBar;

namespace ld {
class Store;
}

namespace ld::gui {

/// The results window: the recorded runs of the current activity, their winners grouped by
/// prize class, a winner's photo, deleting a run and exporting the run shown. The window that
/// opens it names the store and the activity first; deleting the activity's open run is told back
/// through openRunDeleted().
class Tfrmview : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrmview(QWidget *parent = nullptr);
    ~Tfrmview() override;

    /// The store and the activity whose runs the next opening lists; the activity's title and
    /// subtitle as the operator has them head the printed report.
    void setActivity(
        Store *store, int activityNo, const QString &title = QString(), const QString &subtitle = QString());

    /// The run ids of the chooser's entries, entry i belonging to id i.
    QList<int> runIds() const { return m_runIds; }
    /// The grid's data rows as the exports see them.
    QList<ResultRow> gridRows() const;

signals:
    /// The run deleted was the activity's open run: the activity has no open run any more.
    void openRunDeleted();

public slots:
    void FormActivate();
    void cbChange();
    void sgClick();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void RzBitBtn3Click();
    void RzBitBtn4Click();
    /// "生成报告": the printable report of the run shown, as a PDF file.
    void btnReportClick();
    /// "打印": the same pages on a printer chosen in the system's print dialog.
    void btnPrintClick();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// Empties the grid and sets the header of the class column.
    void clearGrid(const QString &classHeader);
    void placeFloatingControls();
    /// The run of the selected entry, or -1 when none is selected.
    int selectedRunId() const;
    /// The report of run `runId` with the current activity's title and subtitle.
    RunReportData selectedRunReport(int runId) const;
    /// Runs `paint` with a progress dialog the operator can cancel; its result.
    bool paintReport(const std::function<bool(const ReportRenderer::Progress &)> &paint, int winners);

    std::unique_ptr<Ui::Tfrmview> ui;
    QProgressBar *m_memory = nullptr;
    QList<int> m_runIds;
    Store *m_store = nullptr;
    int m_activityNo = 1;
    QString m_title;
    QString m_subtitle;
};

} // namespace ld::gui
