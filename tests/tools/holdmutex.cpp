// Holds a named mutex of the program for a while, as another process would.
//
//   holdmutex NAME MILLISECONDS
//
// Prints "held" once it holds the mutex (or "busy" and exits 3 when another process has it).

#include "platform/NamedMutex.h"

#include <QCoreApplication>
#include <QThread>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: holdmutex NAME MILLISECONDS\n");
        return 2;
    }
    ld::NamedMutex mutex(args.at(1));
    if (!mutex.create()) {
        std::printf("busy\n");
        return 3;
    }
    std::printf("held\n");
    std::fflush(stdout);
    QThread::msleep(args.at(2).toULong());
    return 0;
}
