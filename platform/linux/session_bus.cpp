#include "platform/linux/session_bus.h"

namespace tx {

GDBusConnectionPtr SessionBus(GErrorOut& error) {
    GDBusConnectionPtr bus(g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error.raw));
    if (bus) {
        g_dbus_connection_set_exit_on_close(bus.get(), FALSE);
    }
    return bus;
}

}  // namespace tx
