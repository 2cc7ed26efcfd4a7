// first_frame_watch: starts a program and reports, as seen from outside on the X server, how long
// after its start the program first drew into one of its windows (its first presented frame).
// Every new top-level window is watched with the DAMAGE extension; the first damage to a window
// whose _NET_WM_PID is the program's is reported; then it waits for the program to end (kill it
// by the reported pid) and ends with its exit code.
//   first_frame_watch PROGRAM [ARG ...]   ->  "pid PID first_frame_ms MS" on stdout
// Exit code 1 when there is no X server or no DAMAGE; "no frame" when none came within 20 s.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>
#include <poll.h>
#include <sys/wait.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>

namespace {

constexpr double give_up_ms = 20'000;

double now_ms() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

long window_pid(Display* display, Window window) {
  const Atom pid_atom = XInternAtom(display, "_NET_WM_PID", True);
  if (pid_atom == None) return -1;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  long pid = -1;
  if (XGetWindowProperty(display, window, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format,
                         &count, &after, &data) == Success &&
      data != nullptr && format == 32 && count == 1)
    pid = static_cast<long>(*reinterpret_cast<unsigned long*>(data));
  if (data != nullptr) XFree(data);
  return pid;
}

int ignore_errors(Display*, XErrorEvent*) { return 0; }  // a window may vanish while watched

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame_watch PROGRAM [ARG ...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_frame_watch: cannot open the display\n");
    return 1;
  }
  int damage_event = 0, damage_error = 0;
  if (!XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "first_frame_watch: the X server has no DAMAGE extension\n");
    return 1;
  }
  XSetErrorHandler(ignore_errors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);

  const double start = now_ms();
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    close(ConnectionNumber(display));
    execvp(argv[1], argv + 1);
    std::fprintf(stderr, "first_frame_watch: cannot run %s\n", argv[1]);
    _exit(127);
  }

  pollfd connection{ConnectionNumber(display), POLLIN, 0};
  bool seen = false;
  while (!seen && now_ms() - start < give_up_ms) {
    if (XPending(display) == 0) {
      poll(&connection, 1, 100);
      continue;
    }
    XEvent event;
    XNextEvent(display, &event);
    if (event.type == CreateNotify) {
      XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
      XFlush(display);
    } else if (event.type == damage_event + XDamageNotify) {
      const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
      seen = window_pid(display, damage.drawable) == child;
      if (seen)
        std::printf("pid %ld first_frame_ms %.1f\n", static_cast<long>(child), now_ms() - start);
      XDamageSubtract(display, damage.damage, None, None);
    }
  }
  if (!seen) std::printf("pid %ld no frame\n", static_cast<long>(child));
  std::fflush(stdout);
  XCloseDisplay(display);
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}
