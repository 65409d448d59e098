#pragma once

#include <QString>

namespace ld {

/// Qt's own Simplified Chinese texts: the file, folder, colour and font dialogs and the standard
/// buttons ("确定", "取消") speak the operator's language whatever the system's is.
namespace QtTranslations {

/// Installs Qt's Chinese translations into the application (call it once the application object
/// exists). They come from the folder "translations" beside the program when the program ships
/// them there, else from Qt's own translations folder. Returns the folder they came from, empty
/// when neither has them (the dialogs then speak English).
QString install();

} // namespace QtTranslations

} // namespace ld
