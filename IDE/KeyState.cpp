#include "KeyState.h"

#ifdef ZELTO_HAVE_X11
#include <QGuiApplication>
#include <X11/XKBlib.h>
#endif

namespace ide {

LockKeyState QueryLockKeys() {
    LockKeyState s;
#ifdef ZELTO_HAVE_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display) return s;
    unsigned int bits = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &bits) != Success) return s;
    // The core keyboard's usual indicator order: Caps Lock, Num Lock, Scroll Lock.
    s.caps = (bits & 1u) != 0;
    s.num = (bits & 2u) != 0;
    s.scroll = (bits & 4u) != 0;
#endif
    return s;
}

} // namespace ide
