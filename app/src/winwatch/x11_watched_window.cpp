#include "winwatch/x11_watched_window.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <mutex>
#include <vector>

namespace korvan::app {

namespace {

constexpr long kIconicState = 3;  // ICCCM WM_STATE
constexpr long kNetWmStateRemove = 0, kNetWmStateAdd = 1;
constexpr long kSourceApplication = 1;

// The watchdog's own connections (tests open more than one); a few slots, no locks.
std::array<std::atomic<Display*>, 4> g_watch_displays{};

bool is_watch_display(Display* d) {
  for (const auto& slot : g_watch_displays)
    if (slot.load() == d) return true;
  return false;
}

void remember_display(Display* d) {
  for (auto& slot : g_watch_displays) {
    Display* empty = nullptr;
    if (slot.compare_exchange_strong(empty, d)) return;
  }
}

void forget_display(Display* d) {
  for (auto& slot : g_watch_displays) {
    Display* mine = d;
    slot.compare_exchange_strong(mine, nullptr);
  }
}
XErrorHandler g_previous_handler = nullptr;
XIOErrorHandler g_previous_io_handler = nullptr;

// Requests on the watchdog's connection may name a window that has just gone away; nothing is to be
// done about that, and Xlib's default reaction would end the process.
int watch_error_handler(Display* d, XErrorEvent* e) {
  if (is_watch_display(d)) return 0;
  return g_previous_handler ? g_previous_handler(d, e) : 0;
}

// The same for a server that goes away: the watchdog's connection is given up (see on_io_error), any
// other one goes to the previous handler, which ends the process as before.
int watch_io_error_handler(Display* d) {
  if (is_watch_display(d)) return 0;
  return g_previous_io_handler ? g_previous_io_handler(d) : 0;
}

Display* dpy(const X11Connection& c) { return static_cast<Display*>(c.display()); }

// A property of 32-bit items (atoms, cardinals, window ids), empty when absent.
std::vector<unsigned long> read_longs(Display* d, Window w, Atom property, Atom type) {
  Atom actual = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> out;
  if (XGetWindowProperty(d, w, property, 0, 64, False, type, &actual, &format, &count, &after, &data) == Success &&
      data && format == 32) {
    const auto* items = reinterpret_cast<const unsigned long*>(data);  // Xlib hands 32-bit items as longs
    out.assign(items, items + count);
  }
  if (data) XFree(data);
  return out;
}

bool contains(const std::vector<unsigned long>& list, unsigned long v) {
  return std::find(list.begin(), list.end(), v) != list.end();
}

// Asks a window manager, if there is one, to add or remove states of a mapped window.
void send_net_wm_state(Display* d, Window w, Atom net_wm_state, long action, Atom first, Atom second) {
  XEvent ev{};
  ev.xclient.type = ClientMessage;
  ev.xclient.window = w;
  ev.xclient.message_type = net_wm_state;
  ev.xclient.format = 32;
  ev.xclient.data.l[0] = action;
  ev.xclient.data.l[1] = static_cast<long>(first);
  ev.xclient.data.l[2] = static_cast<long>(second);
  ev.xclient.data.l[3] = kSourceApplication;
  XSendEvent(d, DefaultRootWindow(d), False, SubstructureRedirectMask | SubstructureNotifyMask, &ev);
}

}  // namespace

std::unique_ptr<X11Connection> X11Connection::open() {
  Display* d = XOpenDisplay(nullptr);
  if (!d) return nullptr;
  std::unique_ptr<X11Connection> c(new X11Connection());
  c->display_ = d;
  static std::once_flag handler_once;
  remember_display(d);
  std::call_once(handler_once, [] {
    g_previous_handler = XSetErrorHandler(watch_error_handler);
    g_previous_io_handler = XSetIOErrorHandler(watch_io_error_handler);
  });
  XSetIOErrorExitHandler(d, reinterpret_cast<XIOErrorExitHandler>(&X11Connection::on_io_error), c.get());
  auto atom = [d](const char* name) { return XInternAtom(d, name, False); };
  c->atoms_ = Atoms{atom("WM_STATE"),
                    atom("_NET_WM_STATE"),
                    atom("_NET_WM_STATE_SKIP_TASKBAR"),
                    atom("_NET_WM_STATE_SKIP_PAGER"),
                    atom("_NET_WM_STATE_HIDDEN"),
                    atom("_NET_ACTIVE_WINDOW"),
                    atom("_NET_WM_USER_TIME"),
                    XA_CARDINAL,
                    XA_ATOM};
  return c;
}

void X11Connection::sync() {
  if (!broken_) XSync(static_cast<Display*>(display_), False);
}

void X11Connection::on_io_error(void*, void* self) { static_cast<X11Connection*>(self)->broken_ = true; }

X11Connection::~X11Connection() {
  if (!display_) return;
  // A broken connection is left as it is (and stays known): closing it would talk to a server that is gone.
  if (broken_) return;
  Display* d = static_cast<Display*>(display_);
  XSync(d, False);  // errors still pending arrive while the connection is known as the watchdog's
  forget_display(d);
  XCloseDisplay(d);
}

WatchStyle X11WatchedWindow::style() {
  Display* d = dpy(c_);
  const auto& a = c_.atoms();
  const std::vector<unsigned long> states = read_longs(d, window_, a.net_wm_state, a.atom);
  WatchStyle s;
  s.skip_taskbar = contains(states, a.skip_taskbar);
  s.skip_pager = contains(states, a.skip_pager);
  if (XWMHints* hints = XGetWMHints(d, window_)) {
    s.takes_focus = !((hints->flags & InputHint) && !hints->input);
    XFree(hints);
  }
  return s;
}

void X11WatchedWindow::set_style(const WatchStyle& style) {
  Display* d = dpy(c_);
  const auto& a = c_.atoms();
  // The property itself, for a bare server and for a window manager that reads it at the next map ...
  std::vector<unsigned long> states = read_longs(d, window_, a.net_wm_state, a.atom);
  auto set = [&states](unsigned long atom, bool on) {
    const bool has = contains(states, atom);
    if (on && !has) states.push_back(atom);
    if (!on && has) states.erase(std::find(states.begin(), states.end(), atom));
  };
  set(a.skip_taskbar, style.skip_taskbar);
  set(a.skip_pager, style.skip_pager);
  std::vector<long> items(states.begin(), states.end());
  XChangeProperty(d, window_, a.net_wm_state, XA_ATOM, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(items.data()), static_cast<int>(items.size()));
  // ... and the request a running window manager acts on for a mapped window.
  send_net_wm_state(d, window_, a.net_wm_state, style.skip_taskbar ? kNetWmStateAdd : kNetWmStateRemove, a.skip_taskbar,
                    a.skip_pager);
  XWMHints* hints = XGetWMHints(d, window_);
  XWMHints fresh{};
  XWMHints* h = hints ? hints : &fresh;
  h->flags |= InputHint;
  h->input = style.takes_focus ? True : False;
  XSetWMHints(d, window_, h);
  if (hints) XFree(hints);
  XFlush(d);
}

void X11WatchedWindow::move_to(int x, int y) {
  Display* d = dpy(c_);
  XMoveWindow(d, window_, x, y);
  XFlush(d);
}

void X11WatchedWindow::show_without_activation() {
  Display* d = dpy(c_);
  const auto& a = c_.atoms();
  // A user time of 0 tells a window manager not to focus the window when it is mapped.
  const long zero = 0;
  XChangeProperty(d, window_, a.user_time, XA_CARDINAL, 32, PropModeReplace,
                  reinterpret_cast<const unsigned char*>(&zero), 1);
  send_net_wm_state(d, window_, a.net_wm_state, kNetWmStateRemove, a.hidden, None);
  XMapWindow(d, window_);
  XFlush(d);
}

bool X11WatchedWindow::iconic() {
  Display* d = dpy(c_);
  const auto& a = c_.atoms();
  const std::vector<unsigned long> wm_state = read_longs(d, window_, a.wm_state, a.wm_state);
  if (!wm_state.empty() && static_cast<long>(wm_state[0]) == kIconicState) return true;
  return contains(read_longs(d, window_, a.net_wm_state, a.atom), a.hidden);
}

bool X11WatchedWindow::visible() {
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(dpy(c_), window_, &attrs)) return false;
  return attrs.map_state == IsViewable;
}

bool X11WatchedWindow::is_foreground() {
  Display* d = dpy(c_);
  const std::vector<unsigned long> active = read_longs(d, DefaultRootWindow(d), c_.atoms().active_window, XA_WINDOW);
  return !active.empty() && active[0] == window_;
}

std::optional<ScreenRect> X11WatchedWindow::rect() {
  Display* d = dpy(c_);
  XWindowAttributes attrs{};
  if (!XGetWindowAttributes(d, window_, &attrs)) return std::nullopt;
  int x = 0, y = 0;
  Window child = None;
  if (!XTranslateCoordinates(d, window_, DefaultRootWindow(d), 0, 0, &x, &y, &child)) return std::nullopt;
  return ScreenRect{x, y, x + attrs.width, y + attrs.height};
}

std::pair<int, int> X11WatchedWindow::screen_size() {
  Display* d = dpy(c_);
  const int screen = DefaultScreen(d);
  return {DisplayWidth(d, screen), DisplayHeight(d, screen)};
}

}  // namespace korvan::app
