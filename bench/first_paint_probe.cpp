// Preloaded into a Qt Widgets program (LD_PRELOAD) by bench/app-figures:
// when the program's first widget has painted, it prints its resident memory
// and ends the program at once, or FIRST_PAINT_IDLE_SECONDS later for the
// memory of the program left idle.
#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

namespace {

std::string memoryLine()
{
    std::ifstream status("/proc/self/status");
    std::string line, out;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0 || line.rfind("VmHWM:", 0) == 0)
            out += line + " ";
    return out;
}

class FirstPaint : public QObject {
protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && object->isWidgetType() && !seen_) {
            seen_ = true;
            const char* idle = std::getenv("FIRST_PAINT_IDLE_SECONDS");
            const int idleMilliseconds = idle ? static_cast<int>(std::atof(idle) * 1000.0) : 0;
            // After this event: the first picture is painted and flushed.
            QTimer::singleShot(idleMilliseconds, [] {
                std::fprintf(stderr, "first-paint-probe: %s\n", memoryLine().c_str());
                std::fflush(stderr);
                _exit(0);
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

// QApplication::QApplication(int&, char**, int), the program's own made first.
extern "C" void _ZN12QApplicationC1ERiPPci(QApplication* self, int& argc, char** argv, int flags)
{
    using Constructor = void (*)(QApplication*, int&, char**, int);
    static const auto real = reinterpret_cast<Constructor>(dlsym(RTLD_NEXT, "_ZN12QApplicationC1ERiPPci"));
    real(self, argc, argv, flags);
    self->installEventFilter(new FirstPaint);
}
