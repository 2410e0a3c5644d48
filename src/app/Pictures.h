#pragma once
// The program's own pictures, drawn rather than shipped: the window icon (the same design as
// data/flowmere.svg) and the three instruments of the file-selection dialog.
#include <QIcon>
#include <QPixmap>

#include "core/workspace/PageLayout.h"

namespace fm::app {

QIcon AppIcon();
QPixmap InstrumentPicture(Instrument instrument);

} // namespace fm::app
