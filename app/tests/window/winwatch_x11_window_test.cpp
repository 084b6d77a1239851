// The watchdog's X11 calls on a plain window of a private Xvfb (no window manager): the first pass
// writes the tool style and parks the window; a hidden window is mapped again; a window moved onto the
// screen is parked again unless it is the active window.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "window/testing/xvfb.h"
#include "winwatch/x11_watched_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace korvan::app {
namespace {

struct Probe {
  Display* d = XOpenDisplay(nullptr);
  ~Probe() {
    if (d) XCloseDisplay(d);
  }
  Window make_window() {
    const Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 50, 60, 640, 480, 0, 0, 0);
    XMapWindow(d, w);
    XSync(d, False);
    return w;
  }
  std::pair<int, int> position(Window w) {
    XSync(d, False);
    int x = 0, y = 0;
    Window child;
    XTranslateCoordinates(d, w, DefaultRootWindow(d), 0, 0, &x, &y, &child);
    return {x, y};
  }
  std::vector<Atom> states(Window w) {
    XSync(d, False);
    Atom type;
    int format;
    unsigned long n, after;
    unsigned char* data = nullptr;
    std::vector<Atom> out;
    if (XGetWindowProperty(d, w, XInternAtom(d, "_NET_WM_STATE", False), 0, 32, False, XA_ATOM, &type, &format, &n,
                           &after, &data) == Success &&
        data)
      out.assign(reinterpret_cast<Atom*>(data), reinterpret_cast<Atom*>(data) + n);
    if (data) XFree(data);
    return out;
  }
  bool has_state(Window w, const char* name) {
    const auto s = states(w);
    return std::find(s.begin(), s.end(), XInternAtom(d, name, False)) != s.end();
  }
  int map_state(Window w) {
    XSync(d, False);
    XWindowAttributes a{};
    XGetWindowAttributes(d, w, &a);
    return a.map_state;
  }
};

TEST(WinwatchX11, ParksStylesRestoresAndReparks) {
  korvan::testing::Xvfb x(1600, 1000);
  ASSERT_TRUE(x.ok()) << x.error();
  Probe probe;
  ASSERT_TRUE(probe.d);
  const Window w = probe.make_window();
  std::unique_ptr<X11Connection> c = X11Connection::open();
  ASSERT_TRUE(c);
  X11WatchedWindow watched(*c, w);
  EXPECT_EQ(watched.screen_size(), (std::pair<int, int>{1600, 1000}));
  EXPECT_EQ(watched.style(), (WatchStyle{false, false, true}));
  EXPECT_TRUE(watched.visible());
  EXPECT_FALSE(watched.iconic());

  WatchLoopState st;
  std::vector<std::string> lines;
  const WatchLog log = [&](const std::string& l) { lines.push_back(l); };
  watch_pass(watched, st, log);
  EXPECT_EQ(probe.position(w), (std::pair<int, int>{-4000, 80}));
  EXPECT_TRUE(probe.has_state(w, "_NET_WM_STATE_SKIP_TASKBAR"));
  EXPECT_TRUE(probe.has_state(w, "_NET_WM_STATE_SKIP_PAGER"));
  XWMHints* hints = XGetWMHints(probe.d, w);
  ASSERT_TRUE(hints);
  EXPECT_TRUE(hints->flags & InputHint);
  EXPECT_FALSE(hints->input) << "never takes the focus";
  XFree(hints);
  EXPECT_EQ(watched.style(), (WatchStyle{true, true, false}));
  const auto rect = watched.rect();
  ASSERT_TRUE(rect);
  EXPECT_EQ(rect->left, -4000);
  EXPECT_EQ(rect->right, -4000 + 640);

  // Hidden: mapped again, without being moved back on screen.
  XUnmapWindow(probe.d, w);
  XSync(probe.d, False);
  EXPECT_FALSE(watched.visible());
  watch_pass(watched, st, log);
  EXPECT_EQ(probe.map_state(w), IsViewable);
  EXPECT_EQ(st.restores, 1u);
  EXPECT_EQ(probe.position(w), (std::pair<int, int>{-4000, 80}));

  // Minimised as a window manager records it.
  const Atom wm_state = XInternAtom(probe.d, "WM_STATE", False);
  const long iconic[2] = {3, 0};
  XChangeProperty(probe.d, w, wm_state, wm_state, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(iconic),
                  2);
  XSync(probe.d, False);
  EXPECT_TRUE(watched.iconic());
  const long normal[2] = {1, 0};
  XChangeProperty(probe.d, w, wm_state, wm_state, 32, PropModeReplace, reinterpret_cast<const unsigned char*>(normal),
                  2);
  XSync(probe.d, False);
  EXPECT_FALSE(watched.iconic());

  // Dragged onto the screen while something else has the focus: parked again.
  XMoveWindow(probe.d, w, 100, 100);
  XSync(probe.d, False);
  watch_pass(watched, st, log);
  EXPECT_EQ(probe.position(w), (std::pair<int, int>{-4000, 80}));
  EXPECT_EQ(st.reparks, 1u);

  // The active window stays where the user put it.
  XMoveWindow(probe.d, w, 100, 100);
  const Atom active = XInternAtom(probe.d, "_NET_ACTIVE_WINDOW", False);
  XChangeProperty(probe.d, DefaultRootWindow(probe.d), active, XA_WINDOW, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&w), 1);
  XSync(probe.d, False);
  EXPECT_TRUE(watched.is_foreground());
  watch_pass(watched, st, log);
  EXPECT_EQ(probe.position(w), (std::pair<int, int>{100, 100}));
  EXPECT_EQ(lines.size(), 3u);

  // A window that has gone: the calls fail quietly instead of ending the process.
  XDestroyWindow(probe.d, w);
  XSync(probe.d, False);
  EXPECT_FALSE(watched.rect());
  EXPECT_FALSE(watched.visible());
  watch_pass(watched, st, log);
}

}  // namespace
}  // namespace korvan::app
