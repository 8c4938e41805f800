#include "ui/qt/taskbar.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace yanzhou::ui {
namespace {

struct FreeReply {
  void operator()(void* reply) const { std::free(reply); }
};

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  const std::unique_ptr<xcb_intern_atom_reply_t, FreeReply> reply(xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
      nullptr));
  return reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::vector<xcb_atom_t> WindowStates(xcb_connection_t* connection, xcb_window_t window,
                                     xcb_atom_t netWmState) {
  const std::unique_ptr<xcb_get_property_reply_t, FreeReply> reply(xcb_get_property_reply(
      connection, xcb_get_property(connection, 0, window, netWmState, XCB_ATOM_ATOM, 0, 64),
      nullptr));
  if (reply == nullptr || reply->type != XCB_ATOM_ATOM || reply->format != 32) return {};
  const auto* first = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
  return {first, first + xcb_get_property_value_length(reply.get()) / sizeof(xcb_atom_t)};
}

}  // namespace

// On a window that is not yet mapped the client sets the state itself (from a show event too,
// which comes before the mapping); Qt adds its own states to what it finds there.
void KeepOutOfTaskbar(QWidget& window) {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  // The offscreen platform answers for X11 too, without a connection.
  if (x11 == nullptr || x11->connection() == nullptr) return;
  if (window.windowHandle() != nullptr && window.windowHandle()->isVisible()) return;
  xcb_connection_t* connection = x11->connection();
  const auto id = static_cast<xcb_window_t>(window.winId());
  const xcb_atom_t netWmState = Atom(connection, "_NET_WM_STATE");
  std::vector<xcb_atom_t> states = WindowStates(connection, id, netWmState);
  for (const char* name : {"_NET_WM_STATE_SKIP_TASKBAR", "_NET_WM_STATE_SKIP_PAGER"}) {
    const xcb_atom_t state = Atom(connection, name);
    if (std::find(states.begin(), states.end(), state) == states.end()) states.push_back(state);
  }
  xcb_change_property(connection, XCB_PROP_MODE_REPLACE, id, netWmState, XCB_ATOM_ATOM, 32,
                      static_cast<uint32_t>(states.size()), states.data());
  xcb_flush(connection);
}

}  // namespace yanzhou::ui
