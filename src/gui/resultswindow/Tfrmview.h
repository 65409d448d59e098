#pragma once

#include "results/RunResults.h"

#include <QDialog>
#include <QList>

#include <memory>

namespace Ui {
class Tfrmview;
}

class QProgressBar;

namespace ld::gui {

/// The results window: the recorded runs of the current activity, their winners grouped by
/// prize class, a winner's photo, deleting a run and exporting the run shown.
class Tfrmview : public QDialog
{
    Q_OBJECT

public:
    explicit Tfrmview(QWidget *parent = nullptr);
    ~Tfrmview() override;

    /// The run ids of the chooser's entries, entry i belonging to id i.
    QList<int> runIds() const { return m_runIds; }
    /// The grid's data rows as the exports see them.
    QList<ResultRow> gridRows() const;

public slots:
    void FormActivate();
    void cbChange();
    void sgClick();
    void RzBitBtn1Click();
    void RzBitBtn2Click();
    void RzBitBtn3Click();
    void RzBitBtn4Click();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    /// Empties the grid and sets the header of the class column.
    void clearGrid(const QString &classHeader);
    void placeFloatingControls();
    /// The run of the selected entry, or -1 when none is selected.
    int selectedRunId() const;

    std::unique_ptr<Ui::Tfrmview> ui;
    QProgressBar *m_memory = nullptr;
    QList<int> m_runIds;
};

} // namespace ld::gui
