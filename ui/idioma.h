#pragma once

namespace picaro {

// The window speaks Spanish whatever the system's locale: numbers and dates,
// and the toolkit's own words in its dialogs. Run once, before the window is
// built.
void espanol();

}  // namespace picaro
