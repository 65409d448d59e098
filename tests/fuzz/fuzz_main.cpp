// One libFuzzer program per reader of FuzzTargets.h; FUZZ_TARGET names the reader.

#include "FuzzTargets.h"

#include <QGuiApplication>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Fonts are looked up through the application's font database.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    return ld::fuzz::FUZZ_TARGET(data, size);
}
