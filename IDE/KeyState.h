// Lock-key state for the status bar: read from the window system's keyboard indicators
// where it offers them; elsewhere every key reads "off".
#pragma once

namespace ide {

struct LockKeyState {
    bool caps = false;
    bool num = false;
    bool scroll = false;
};

LockKeyState QueryLockKeys();

} // namespace ide
