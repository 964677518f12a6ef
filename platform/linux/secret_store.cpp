#include "platform/secret_store.h"

#include <libsecret/secret.h>

#include <memory>
#include <mutex>

#include "platform/linux/glib_handles.h"
#include "platform/linux/session_bus.h"

namespace tx {
namespace {

constexpr const char* kSecretServiceName = "org.freedesktop.secrets";
constexpr gint kBusTimeoutMs = 3000;

struct PasswordFree {
    void operator()(gchar* password) const { secret_password_free(password); }
};
using PasswordPtr = std::unique_ptr<gchar, PasswordFree>;

// Every secret of this program: one per kind and account.
SecretSchema MakeSchema() {
    SecretSchema schema{};
    schema.name = "org.tembrix.Client";
    schema.flags = SECRET_SCHEMA_NONE;
    schema.attributes[0] = {"kind", SECRET_SCHEMA_ATTRIBUTE_STRING};
    schema.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return schema;
}

// The attributes naming one secret; the texts are borrowed, so they must outlive the table.
GHashTablePtr Attributes(const std::string& kind, const std::string& account) {
    GHashTablePtr table(g_hash_table_new(g_str_hash, g_str_equal));
    g_hash_table_insert(table.get(), const_cast<char*>("kind"), const_cast<char*>(kind.c_str()));
    g_hash_table_insert(table.get(), const_cast<char*>("account"),
                        const_cast<char*>(account.c_str()));
    return table;
}

// One call to the bus daemon itself; null on any error or a reply of another type.
GVariantPtr CallBusDaemon(GDBusConnection* bus, const char* method, GVariant* parameters,
                          const char* replyType) {
    GErrorOut error;
    return GVariantPtr(g_dbus_connection_call_sync(
        bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", method,
        parameters, G_VARIANT_TYPE(replyType), G_DBUS_CALL_FLAGS_NO_AUTO_START, kBusTimeoutMs,
        nullptr, &error.raw));
}

bool NameHasOwner(GDBusConnection* bus, const char* name) {
    GVariantPtr reply(CallBusDaemon(bus, "NameHasOwner", g_variant_new("(s)", name), "(b)"));
    gboolean owned = FALSE;
    if (reply) {
        g_variant_get(reply.get(), "(b)", &owned);
    }
    return owned != FALSE;
}

// True when the bus starts `name` on its first use.
bool NameIsActivatable(GDBusConnection* bus, const char* name) {
    GVariantPtr reply(CallBusDaemon(bus, "ListActivatableNames", nullptr, "(as)"));
    if (!reply) {
        return false;
    }
    GVariantPtr names(g_variant_get_child_value(reply.get(), 0));
    GVariantIter iter;
    g_variant_iter_init(&iter, names.get());
    const gchar* entry = nullptr;
    while (g_variant_iter_next(&iter, "&s", &entry) != FALSE) {
        if (g_strcmp0(entry, name) == 0) {
            return true;
        }
    }
    return false;
}

bool SecretServiceReachable() {
    GErrorOut error;
    GDBusConnectionPtr bus = SessionBus(error);
    if (!bus) {
        return false;
    }
    return NameHasOwner(bus.get(), kSecretServiceName) ||
           NameIsActivatable(bus.get(), kSecretServiceName);
}

class LibsecretStore final : public SecretStore {
  public:
    LibsecretStore() : schema_(MakeSchema()) {}

    // Asks the bus once, on first use: the answer holds for the life of the store.
    bool available() const override {
        std::call_once(availableChecked_, [this] { available_ = SecretServiceReachable(); });
        return available_;
    }

    Status store(const std::string& kind, const std::string& account,
                 const std::string& secret) override {
        if (g_utf8_validate(secret.data(), static_cast<gssize>(secret.size()), nullptr) == FALSE) {
            return Status::fail("The " + kind + " password for " + account +
                                " is not valid UTF-8 text and was not stored");
        }
        KeepProcessWhenBusCloses();
        const std::string label = "Tembrix Client " + kind + " password for " + account;
        GErrorOut error;
        const gboolean stored = secret_password_storev_sync(
            &schema_, Attributes(kind, account).get(), SECRET_COLLECTION_DEFAULT, label.c_str(),
            secret.c_str(), nullptr, &error.raw);
        if (stored == FALSE) {
            return Status::fail("Cannot store the " + kind + " password for " + account + ": " +
                                Reason(error));
        }
        return Status::ok();
    }

    Result<std::optional<std::string>> lookup(const std::string& kind,
                                              const std::string& account) const override {
        KeepProcessWhenBusCloses();
        GErrorOut error;
        PasswordPtr password(secret_password_lookupv_sync(&schema_, Attributes(kind, account).get(),
                                                          nullptr, &error.raw));
        if (error) {
            return Result<std::optional<std::string>>::fail(
                "Cannot read the " + kind + " password for " + account + ": " + Reason(error));
        }
        if (!password) {
            return std::optional<std::string>();
        }
        return std::optional<std::string>(password.get());
    }

    Status erase(const std::string& kind, const std::string& account) override {
        KeepProcessWhenBusCloses();
        GErrorOut error;
        secret_password_clearv_sync(&schema_, Attributes(kind, account).get(), nullptr, &error.raw);
        if (error) {
            return Status::fail("Cannot erase the " + kind + " password for " + account + ": " +
                                Reason(error));
        }
        return Status::ok();
    }

  private:
    // libsecret talks through GLib's shared session bus connection; this sets it up first.
    static void KeepProcessWhenBusCloses() {
        GErrorOut ignored;
        SessionBus(ignored);
    }

    static std::string Reason(const GErrorOut& error) {
        return error ? error->message : "the secret service gave no reason";
    }

    SecretSchema schema_;
    mutable std::once_flag availableChecked_;
    mutable bool available_ = false;
};

}  // namespace

std::unique_ptr<SecretStore> MakeSystemSecretStore() {
    return std::make_unique<LibsecretStore>();
}

}  // namespace tx
