#pragma once
#include <QPointer>

// A window the program holds one instance of, loaded on first use and
// unloaded on demand. The window class derives from it (after its Qt base)
// and makes it a friend, so that only instance() constructs it.
template <class Window>
class LoadedOnFirstUse {
public:
    static Window &instance()
    {
        if (!s_window)
            s_window = new Window;
        return *s_window;
    }
    static bool isLoaded() { return !s_window.isNull(); }
    // Nothing when it is not loaded.
    static void Unload() { delete s_window.data(); }

private:
    static inline QPointer<Window> s_window;
};
