#pragma once

#include <QList>
#include <QString>

namespace ld {

/// One prize class of an activity (its name lives with the row of the class list).
struct ClassRec
{
    QString Prize;
    QString Pic;
    QString MemoPrize;
    int TotalNum = 0;
    int ScreenNum = 1;
    int Cols = 0;
    QString ClassFont;
    QString ClassNameFont;
    int ShowPicName = 1;

    /// The fields of a class the operator has just added.
    static ClassRec newClass();
    bool operator==(const ClassRec &o) const;
};

/// A prize class as the class list holds it: the row text and the row's record.
struct PrizeClass
{
    QString name;
    ClassRec rec;
    bool operator==(const PrizeClass &o) const { return name == o.name && rec == o.rec; }
};

/// The run state of an activity: the class being drawn in its open run and the winners drawn
/// in that class. No open run is curClass -1 and curBingoNum 0.
struct RunState
{
    int curClass = -1;
    int curBingoNum = 0;
    /// True when the activity has an open run (either value differs from "no run").
    bool isOpen() const { return curClass != -1 || curBingoNum != 0; }
};

/// The settings of one of the six activities, as they are stored in its w_bingo row and
/// its w_bingoclass rows.
struct Activity
{
    int id = 1; ///< 1 to 6
    QString title;
    QString subtitle;
    int speed = 20;
    int rebingo = 0;  ///< 0: a candidate wins at most once; 1: may win again
    QString maskFrom; ///< kept as the spin edit's text
    QString maskTo;
    QString bkimg;
    QString music1;
    QString music2;
    QString movie;
    QString personlist;
    QString titleFont;
    QString subtitleFont;
    QString listFont;
    int listWidth = 136;
    int photoSize = 0;
    int photoWidth = 100;
    int photoHeight = 100;
    bool hideBtn = false;
    bool hideBingoList = false;
    bool hideClass = false;
    bool hideClassName = false;
    int runId = -1;
    QList<PrizeClass> classes;
};

} // namespace ld
