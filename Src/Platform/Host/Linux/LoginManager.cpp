/*
 * Asks the login manager over the system bus to power off or restart, and turns the outcome into a
 * Windows error code. The flags are first mapped to a method name, then the call blocks its thread
 * until a reply, an error or the timeout.
 */
#include "LoginManager.h"

#include <gio/gio.h>

#include <string_view>

#include "../../Api/Kernel.h"
#include "../../Api/User.h"

namespace vorn::host {

namespace {

// Long enough for the user to answer an authentication prompt.
constexpr int kCallTimeoutMs = 120000;

DWORD errorFromDBus(const GError* error) {
    // A remote error is one the bus or the service sent back; names not listed here become
    // ERROR_GEN_FAILURE.
    if (g_dbus_error_is_remote_error(error)) {
        gchar* name = g_dbus_error_get_remote_error(error);
        std::string_view remote = name ? name : "";
        DWORD code = ERROR_GEN_FAILURE;
        if (remote == "org.freedesktop.DBus.Error.AccessDenied" ||
            remote == "org.freedesktop.DBus.Error.InteractiveAuthorizationRequired" ||
            remote == "org.freedesktop.login1.OperationInProgress") {
            code = ERROR_ACCESS_DENIED;
        } else if (remote == "org.freedesktop.DBus.Error.ServiceUnknown" ||
                   remote == "org.freedesktop.DBus.Error.NameHasNoOwner") {
            code = ERROR_SERVICE_NOT_ACTIVE;
        }
        g_free(name);
        return code;
    }
    // Errors raised on this side land here, among them a call that timed out.
    return ERROR_SERVICE_NOT_ACTIVE;
}

}  // namespace

const char* sessionEndMethod(UINT flags) {
    // Tested first, so a restart wins when shutdown is set too. EWX_LOGOFF is 0 and has no bit to
    // test; alone it falls through to nullptr.
    if (flags & EWX_REBOOT) return "Reboot";
    if (flags & (EWX_SHUTDOWN | EWX_POWEROFF)) return "PowerOff";
    return nullptr;
}

DWORD requestSessionEnd(UINT flags) {
    const char* method = sessionEndMethod(flags);
    // Decided before connecting, so an unsupported request needs no bus.
    if (method == nullptr) return ERROR_NOT_SUPPORTED;
    GError* error = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SYSTEM, nullptr, &error);
    if (bus == nullptr) {
        g_clear_error(&error);
        return ERROR_SERVICE_NOT_ACTIVE;
    }
    // The argument is "interactive": the login manager may ask the user to authenticate.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, "org.freedesktop.login1", "/org/freedesktop/login1", "org.freedesktop.login1.Manager",
        method, g_variant_new("(b)", TRUE), nullptr,
        G_DBUS_CALL_FLAGS_ALLOW_INTERACTIVE_AUTHORIZATION, kCallTimeoutMs, nullptr, &error);
    DWORD result = ERROR_SUCCESS;
    if (reply == nullptr) {
        result = errorFromDBus(error);
        g_clear_error(&error);
    } else {
        g_variant_unref(reply);
    }
    // The bus connection is shared within the process; this gives up only the reference taken
    // above.
    g_object_unref(bus);
    return result;
}

}  // namespace vorn::host
