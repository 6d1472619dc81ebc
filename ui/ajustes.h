#pragma once
#include <QSettings>

namespace picaro {

// What the window remembers between runs: the folder last used by a file
// dialog and the zoom.
inline QSettings ajustes() { return QSettings(QStringLiteral("Picaro"), QStringLiteral("picaro")); }

}  // namespace picaro
