// Holds a lock on a database file, as another program that has it open for writing would.
//
//   holddb FILE immediate|exclusive
//
// Prints "held" once it holds the lock and keeps it until its standard input closes.

#include <sqlite3.h>

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[2], "immediate") != 0 && std::strcmp(argv[2], "exclusive") != 0)) {
        std::fprintf(stderr, "usage: holddb FILE immediate|exclusive\n");
        return 2;
    }
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
        return 3;
    const char *begin = std::strcmp(argv[2], "immediate") == 0 ? "begin immediate" : "begin exclusive";
    // An exclusive lock is taken for real only by a write: touch the first page.
    if (sqlite3_exec(db, begin, nullptr, nullptr, nullptr) != SQLITE_OK
        || sqlite3_exec(db, "pragma user_version=7", nullptr, nullptr, nullptr) != SQLITE_OK)
        return 4;
    std::printf("held\n");
    std::fflush(stdout);
    char line[64];
    while (std::fgets(line, sizeof line, stdin)) { }
    sqlite3_exec(db, "rollback", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return 0;
}
