// The console of ZeltoCon (the classes are in zelto/console.h): on a terminal it speaks ANSI
// and termios; otherwise it writes plain text and never waits.
#pragma once

#include "zelto/console.h"

namespace con {

// True when the locale names UTF-8 (LC_ALL, then LC_CTYPE, then LANG).
bool LocaleIsUtf8();

} // namespace con
